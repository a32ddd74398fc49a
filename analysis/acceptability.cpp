#include "analysis/acceptability.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <new>
#include <numeric>

#include "analysis/extreme_ranks.h"
#include "analysis/parallel.h"

namespace {

// The models whose ranks are counted together: their ranks are found side by
// side, then counted alternative by alternative.
constexpr int kBatch = 64;
// The alternatives one thread counts at a time.
constexpr int kBlock = 256;
// A batch of fewer ranks than this (alternatives times models) is counted on one thread.
constexpr long long kThreadedWork = 1LL << 17;

// The ranks of one model: each alternative's tie group, by the rank the group
// starts at (from 0) and its size. Utilities within kSampleTie of the next
// one's tie.
class Ranker {
 public:
  explicit Ranker(size_t n) : utility_(n), order_(n) {}

  void Rank(const AnalysisProblem& p, const double* w, int* first, int* size) {
    const int n = static_cast<int>(utility_.size());
    const int inc = p.increments;
    for (int a = 0; a < n; ++a) {
      const double* c = p.alternatives[a].coef.data();
      double u = 0;
      for (int t = 0; t < inc; ++t) u += c[t] * w[t];
      utility_[a] = u;
    }
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(), [this](int a, int b) {
      return utility_[a] != utility_[b] ? utility_[a] > utility_[b] : a < b;
    });
    for (int start = 0; start < n;) {
      int end = start + 1;
      while (end < n && utility_[order_[end - 1]] - utility_[order_[end]] <= kSampleTie) ++end;
      for (int k = start; k < end; ++k) {
        first[order_[k]] = start;
        size[order_[k]] = end - start;
      }
      start = end;
    }
  }

 private:
  std::vector<double> utility_;
  std::vector<int> order_;
};

// What one chain keeps while it walks: its models, and the ranks they reach.
struct ChainKeep {
  std::vector<double> models;  // increments, one model after another
  std::vector<int> best, worst, first, size;
  Ranker ranker;

  ChainKeep(size_t n, size_t expected, int increments)
      : best(n, INT_MAX), worst(n, -1), first(n), size(n), ranker(n) {
    models.reserve(expected * static_cast<size_t>(increments));
  }

  void Add(const AnalysisProblem& p, const std::vector<double>& w) {
    models.insert(models.end(), w.begin(), w.begin() + p.increments);
    ranker.Rank(p, w.data(), first.data(), size.data());
    for (size_t a = 0; a < best.size(); ++a) {
      best[a] = std::min(best[a], first[a]);
      worst[a] = std::max(worst[a], first[a] + size[a] - 1);
    }
  }
};

// The pairs whose ranks meet: for each alternative, the others whose bands overlap its own.
struct Overlaps {
  std::vector<long long> start;  // per alternative, where its partners begin
  std::vector<int> partner;
};

// The ordered pairs whose bands overlap (each pair twice), and with out the pairs themselves.
long long CountOverlaps(const std::vector<int>& best, const std::vector<int>& worst, Overlaps* out) {
  const int n = static_cast<int>(best.size());
  std::vector<int> byBest(n);
  std::iota(byBest.begin(), byBest.end(), 0);
  std::stable_sort(byBest.begin(), byBest.end(), [&](int a, int b) { return best[a] < best[b]; });
  // The alternatives that start within a band, after its own start, meet it.
  auto visit = [&](auto&& pair) {
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n && best[byBest[j]] <= worst[byBest[i]]; ++j) pair(byBest[i], byBest[j]);
  };
  long long pairs = 0;
  if (!out) {
    visit([&](int, int) { ++pairs; });
    return 2 * pairs;
  }
  out->start.assign(static_cast<size_t>(n) + 1, 0);
  visit([&](int a, int b) {
    ++out->start[static_cast<size_t>(a) + 1];
    ++out->start[static_cast<size_t>(b) + 1];
  });
  for (int a = 0; a < n; ++a) out->start[a + 1] += out->start[a];
  out->partner.assign(static_cast<size_t>(out->start[n]), 0);
  std::vector<long long> next(out->start.begin(), out->start.end() - 1);
  visit([&](int a, int b) {
    out->partner[static_cast<size_t>(next[a]++)] = b;
    out->partner[static_cast<size_t>(next[b]++)] = a;
  });
  return out->start[n];
}

}  // namespace

double AcceptabilityReport::RankShare(int a, int rank) const {
  const RankBand& band = ranks[static_cast<size_t>(a)];
  const int k = rank - band.first;
  return k >= 0 && k < static_cast<int>(band.shares.size()) ? band.shares[static_cast<size_t>(k)] : 0.0;
}

std::vector<double> AcceptabilityReport::RankShareTable() const {
  const size_t n = static_cast<size_t>(alternatives);
  std::vector<double> table(n * n, 0.0);
  for (size_t a = 0; a < ranks.size() && a < n; ++a)
    for (size_t k = 0; k < ranks[a].shares.size(); ++k) table[a * n + ranks[a].first + k] = ranks[a].shares[k];
  return table;
}

long long SampleCountingBytes(long long alternatives, long long samples, long long increments, int chains) {
  const long long n = alternatives;
  // The models kept; per chain its ranker and the ranks reached; the batch
  // and its rankers; the bands at their nominal width and the report.
  return 8 * samples * increments + chains * n * 28 + kBatch * n * 20 + NominalBandBytes(n) + n * 56;
}

long long NominalBandBytes(long long alternatives) {
  return 8 * alternatives * std::min<long long>(alternatives, kNominalBand);
}

AcceptabilityReport SampleAcceptability(const AnalysisProblem& p, const AnalysisControl& control, bool pairwise) {
  AcceptabilityReport report;
  const int n = static_cast<int>(p.alternatives.size());
  report.alternatives = n;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Acceptability, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  report.winningAsked = pairwise;
  CompatibleModels set(p, control);
  if (!set.Open()) return report;
  report.compatible = set.Summary();
  if (control.Cancelled()) {
    report.status = AnalysisStatus::Cancelled;
    return report;
  }
  if (p.increments <= 0) return report;
  ModelSampler sampler(p, report.compatible, control);
  report.status = sampler.Prepare();
  if (report.status != AnalysisStatus::Done) return report;
  const int samples = std::max(1, control.samples);
  const int chains = sampler.Chains();
  std::vector<ChainKeep> keep;
  keep.reserve(chains);
  for (int c = 0; c < chains; ++c) keep.emplace_back(n, samples / chains + 1, p.increments);
  report.status = sampler.Draw(
      samples, [&](int chain, const std::vector<double>& w) { keep[chain].Add(p, w); }, report.sampling);
  if (report.status != AnalysisStatus::Done) return report;

  // The ranks each alternative reached, over every chain.
  std::vector<int> best(n, INT_MAX), worst(n, -1);
  std::vector<const double*> models;
  for (ChainKeep& k : keep) {
    for (int a = 0; a < n; ++a) {
      best[a] = std::min(best[a], k.best[a]);
      worst[a] = std::max(worst[a], k.worst[a]);
    }
    for (size_t m = 0; m + p.increments <= k.models.size() && p.increments > 0; m += p.increments)
      models.push_back(k.models.data() + m);
    std::vector<int>().swap(k.first);
    std::vector<int>().swap(k.size);
    k.ranker = Ranker(0);
  }
  const int total = static_cast<int>(models.size());
  report.samples = total;
  if (total == 0) {
    report.status = AnalysisStatus::Failed;
    return report;
  }

  // The bands, and the pairs whose bands meet, now that their size is known.
  long long cells = 0;
  for (int a = 0; a < n; ++a) cells += worst[a] - best[a] + 1;
  const long long bandBytes = 8 * cells + 32LL * n;
  const long long nominal = NominalBandBytes(n);
  // Against a limit of its own the whole is weighed; against what the machine
  // has, the bands are weighed against what is left of it now.
  const long long left = AnalysisMemoryBudget(control);
  const long long whole = report.memory.needed - nominal + bandBytes;
  const bool bandsFit = left <= 0 || (control.memoryLimit > 0 ? whole <= left : bandBytes <= left);
  if (!bandsFit) {
    report.memory.needed = whole;
    report.memory.fits = static_cast<int>(std::max<long long>(
        2, static_cast<long long>(n * std::sqrt(static_cast<double>(report.memory.available) / report.memory.needed))));
    report.status = AnalysisStatus::Refused;
    return report;
  }
  // The walk's threads have taken address space of their own since the
  // estimate: the pairs are weighed against what is left now.
  if (pairwise) report.winningMemory = EstimateAnalysisMemory(AnalysisKind::Winning, p, control);
  bool winning = pairwise && report.winningMemory.Fits();
  Overlaps overlaps;
  if (winning) {
    const long long pairs = CountOverlaps(best, worst, nullptr);
    report.winningMemory.needed += 4 * pairs;
    winning = report.winningMemory.Fits();
    try {
      if (winning) {
        report.winning.assign(static_cast<size_t>(n) * n, 0.0);
        CountOverlaps(best, worst, &overlaps);
      }
    } catch (const std::bad_alloc&) {
      // Less could be had than was left, as other threads took some: refused all the same.
      winning = false;
      std::vector<double>().swap(report.winning);
      overlaps = Overlaps{};
      report.winningMemory.available = std::min(report.winningMemory.available, report.winningMemory.needed - 1);
    }
  }
  if (pairwise) report.winningStatus = winning ? AnalysisStatus::Done : AnalysisStatus::Refused;
  report.ranks.resize(n);
  for (int a = 0; a < n; ++a) {
    report.ranks[a].first = best[a];
    report.ranks[a].shares.assign(static_cast<size_t>(worst[a] - best[a] + 1), 0.0);
  }

  // Every model again, kBatch at a time: their ranks side by side, then
  // counted alternative by alternative, each block of them by one thread,
  // the ranks of an alternative in the batch next to each other. The pairs
  // are counted while the sampler's time allows; when it runs out they are
  // left out, the ranks counted to the end.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(kSamplingTimeFactor * std::max(0.0, control.timeLimit)));
  std::vector<int> first(static_cast<size_t>(kBatch) * n), size(static_cast<size_t>(kBatch) * n);
  std::vector<std::vector<int>> ownFirst(kBatch, std::vector<int>(n)), ownSize(kBatch, std::vector<int>(n));
  std::vector<Ranker> rankers;
  for (int k = 0; k < kBatch; ++k) rankers.emplace_back(n);
  const int blocks = (n + kBlock - 1) / kBlock;
  // Threads for a batch only where its ranks take longer than starting them.
  const int threads = static_cast<long long>(n) * kBatch < kThreadedWork ? 1 : control.threads;
  for (int start = 0; start < total; start += kBatch) {
    if (control.Cancelled()) {
      report.status = AnalysisStatus::Cancelled;
      return report;
    }
    if (winning && std::chrono::steady_clock::now() > deadline) {
      winning = false;
      report.winningStatus = AnalysisStatus::Failed;
      report.winningTimedOut = true;
      std::vector<double>().swap(report.winning);
      Overlaps().start.swap(overlaps.start);
      std::vector<int>().swap(overlaps.partner);
    }
    const int batch = std::min(kBatch, total - start);
    ParallelFor(batch, threads,
                [&](int k) { rankers[k].Rank(p, models[start + k], ownFirst[k].data(), ownSize[k].data()); });
    ParallelFor(blocks, threads, [&](int block) {
      const int end = std::min(n, (block + 1) * kBlock);
      for (int a = block * kBlock; a < end; ++a)
        for (int k = 0; k < batch; ++k) {
          first[static_cast<size_t>(a) * kBatch + k] = ownFirst[k][a];
          size[static_cast<size_t>(a) * kBatch + k] = ownSize[k][a];
        }
    });
    ParallelFor(blocks, threads, [&](int block) {
      const int end = std::min(n, (block + 1) * kBlock);
      for (int a = block * kBlock; a < end; ++a) {
        RankBand& band = report.ranks[a];
        const int* fa = first.data() + static_cast<size_t>(a) * kBatch;
        const int* sa = size.data() + static_cast<size_t>(a) * kBatch;
        for (int k = 0; k < batch; ++k) {
          const double share = 1.0 / sa[k];
          for (int r = fa[k]; r < fa[k] + sa[k]; ++r) band.shares[static_cast<size_t>(r - band.first)] += share;
        }
        if (!winning) continue;
        double* row = report.winning.data() + static_cast<size_t>(a) * n;
        for (long long q = overlaps.start[a]; q < overlaps.start[a + 1]; ++q) {
          const int b = overlaps.partner[static_cast<size_t>(q)];
          const int* fb = first.data() + static_cast<size_t>(b) * kBatch;
          // In half models: a before b counts two, a tie one.
          int halves = 0;
          for (int k = 0; k < batch; ++k) halves += (fa[k] < fb[k]) * 2 + (fa[k] == fb[k]);
          row[b] += 0.5 * halves;
        }
      }
    });
  }
  const double scale = 1.0 / total;
  for (RankBand& band : report.ranks)
    for (double& v : band.shares) v *= scale;
  if (winning)
    for (int a = 0; a < n; ++a) {
      double* row = report.winning.data() + static_cast<size_t>(a) * n;
      for (int b = 0; b < n; ++b) row[b] *= scale;
      // Pairs whose ranks never meet: one always comes first.
      for (int b = 0; b < n; ++b)
        if (b != a && (worst[a] < best[b] || worst[b] < best[a])) row[b] = worst[a] < best[b] ? 1.0 : 0.0;
    }
  return report;
}

std::vector<Suggestion> SuggestNextToRank(const AnalysisProblem& p, const AcceptabilityReport& sample,
                                          const ExtremeRankReport* ranks, int count) {
  std::vector<Suggestion> out;
  if (sample.status != AnalysisStatus::Done || count <= 0) return out;
  std::vector<bool> ranked(p.alternatives.size(), false);
  for (size_t a = 0; a < p.alternatives.size(); ++a)
    for (const auto& e : p.entries)
      if (e.alternative == p.alternatives[a].alternative) ranked[a] = true;
  const bool exact = ranks && ranks->status == AnalysisStatus::Done && ranks->ranks.size() == p.alternatives.size();
  const int n = sample.alternatives;
  for (int a = 0; a < n; ++a) {
    if (ranked[a]) continue;
    Suggestion s;
    s.alternative = a;
    s.best = n;
    s.worst = 1;
    const RankBand& band = sample.ranks[static_cast<size_t>(a)];
    for (size_t k = 0; k < band.shares.size(); ++k) {
      const double share = band.shares[k];
      if (share <= 0) continue;
      const int rank = band.first + static_cast<int>(k) + 1;
      s.entropy -= share * std::log2(share);
      s.best = std::min(s.best, rank);
      s.worst = std::max(s.worst, rank);
    }
    if (exact) {
      s.best = ranks->ranks[a].best;
      s.worst = ranks->ranks[a].worst;
    }
    s.entropy = std::max(0.0, s.entropy);
    out.push_back(s);
  }
  std::stable_sort(out.begin(), out.end(), [](const Suggestion& x, const Suggestion& y) { return x.entropy > y.entropy; });
  if (static_cast<int>(out.size()) > count) out.resize(count);
  return out;
}

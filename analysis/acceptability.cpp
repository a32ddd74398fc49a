#include "analysis/acceptability.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/extreme_ranks.h"

namespace {

// One chain's counts: ranks and pairs, a tie counting half.
struct ChainCounts {
  std::vector<double> ranks, winning;
  std::vector<double> utility;
  std::vector<int> order, group;

  explicit ChainCounts(size_t n) : ranks(n * n, 0.0), winning(n * n, 0.0), utility(n), order(n), group(n) {}

  void Add(const AnalysisProblem& p, const std::vector<double>& w) {
    const int n = static_cast<int>(utility.size());
    for (int a = 0; a < n; ++a) utility[a] = AnalysisProblem::Utility(p.alternatives[a].coef, w);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
      return utility[a] != utility[b] ? utility[a] > utility[b] : a < b;
    });
    // Runs of utilities each within the tie of the next share their ranks.
    for (int first = 0; first < n;) {
      int last = first + 1;
      while (last < n && utility[order[last - 1]] - utility[order[last]] <= kSampleTie) ++last;
      const double share = 1.0 / (last - first);
      for (int k = first; k < last; ++k) {
        group[k] = first;
        double* row = ranks.data() + static_cast<size_t>(order[k]) * n;
        for (int r = first; r < last; ++r) row[r] += share;
      }
      first = last;
    }
    for (int i = 0; i < n; ++i) {
      double* row = winning.data() + static_cast<size_t>(order[i]) * n;
      for (int j = i + 1; j < n; ++j) {
        const int b = order[j];
        if (group[j] != group[i]) {
          row[b] += 1.0;
        } else {
          row[b] += 0.5;
          winning[static_cast<size_t>(b) * n + order[i]] += 0.5;
        }
      }
    }
  }
};

}  // namespace

AcceptabilityReport SampleAcceptability(const AnalysisProblem& p, const AnalysisControl& control) {
  AcceptabilityReport report;
  const int n = static_cast<int>(p.alternatives.size());
  report.alternatives = n;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Acceptability, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  CompatibleModels set(p, control);
  if (!set.Open()) return report;
  report.compatible = set.Summary();
  if (control.Cancelled()) {
    report.status = AnalysisStatus::Cancelled;
    return report;
  }
  ModelSampler sampler(p, report.compatible, control);
  report.status = sampler.Prepare();
  if (report.status != AnalysisStatus::Done) return report;
  std::vector<ChainCounts> counts;
  counts.reserve(sampler.Chains());
  for (int c = 0; c < sampler.Chains(); ++c) counts.emplace_back(n);
  const int samples = std::max(1, control.samples);
  report.status = sampler.Draw(
      samples, [&](int chain, const std::vector<double>& w) { counts[chain].Add(p, w); }, report.sampling);
  if (report.status != AnalysisStatus::Done) return report;
  report.samples = report.sampling.samples;
  const size_t cells = static_cast<size_t>(n) * n;
  report.rankShares.assign(cells, 0.0);
  report.winning.assign(cells, 0.0);
  const double total = std::max(1, report.samples);
  for (const ChainCounts& c : counts)
    for (size_t i = 0; i < cells; ++i) {
      report.rankShares[i] += c.ranks[i] / total;
      report.winning[i] += c.winning[i] / total;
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
    for (int r = 0; r < n; ++r) {
      const double share = sample.RankShare(a, r);
      if (share <= 0) continue;
      s.entropy -= share * std::log2(share);
      s.best = std::min(s.best, r + 1);
      s.worst = std::max(s.worst, r + 1);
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

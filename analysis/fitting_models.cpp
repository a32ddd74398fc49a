#include "analysis/fitting_models.h"

#include <algorithm>
#include <memory>

#include "analysis/compatible_models.h"
#include "analysis/parallel.h"
#include "analysis/ranking_lp.h"

namespace {

double CriterionWeight(const AnalysisCriterion& c, const std::vector<double>& x) {
  double sum = 0;
  for (int t = 0; t < c.increments; ++t) sum += x[c.firstIncrement + t];
  return sum;
}

// What is known of min (U(a) - U(b)) over the compatible models, per ordered
// pair: a lower and an upper bound. It decides whether a is necessarily at
// least as good as b (the minimum at least -tolerance) and whether b is
// possibly at least as good as a (the minimum at most +tolerance). Every model
// seen lowers the upper bounds; dominance of the coefficients and sums along
// chains of pairs raise the lower ones; an LP gives the minimum itself.
class PairLedger {
 public:
  PairLedger(const AnalysisProblem& p, PreferenceReport& report)
      : p_(p), r_(report), n_(report.alternatives), lower_(n_ * n_), upper_(n_ * n_, kUnknownHigh) {
    // Over the models, U(a) - U(b) = d · w with w >= 0 adding up to 1 (the
    // other rows only narrow the set): at least the least coefficient of d.
    for (int a = 0; a < n_; ++a)
      for (int b = 0; b < n_; ++b) {
        const auto& ca = p_.alternatives[a].coef;
        const auto& cb = p_.alternatives[b].coef;
        double least = ca.empty() ? 0.0 : ca[0] - cb[0];
        for (size_t t = 1; t < ca.size(); ++t) least = std::min(least, ca[t] - cb[t]);
        lower_[a * n_ + b] = a == b ? 0.0 : least;
        if (a == b) upper_[a * n_ + b] = 0.0;
      }
  }

  bool IsDecided(int a, int b) const { return NecessaryKnown(a, b) && PossibleKnown(a, b); }

  // Raises the lower bound of (a, b) by the chains a, c, b; true when that decides the pair.
  bool SettleByChains(int a, int b) {
    double& low = lower_[a * n_ + b];
    for (int c = 0; c < n_; ++c)
      if (c != a && c != b) low = std::max(low, lower_[a * n_ + c] + lower_[c * n_ + b]);
    return IsDecided(a, b);
  }

  // The LP's answer for (a, b).
  void Solved(int a, int b, double minimum) {
    lower_[a * n_ + b] = upper_[a * n_ + b] = minimum;
  }

  void Witness(const std::vector<double>& x) {
    std::vector<double> u(n_);
    for (int a = 0; a < n_; ++a) u[a] = AnalysisProblem::Utility(p_.alternatives[a].coef, x);
    for (int a = 0; a < n_; ++a)
      for (int b = 0; b < n_; ++b) upper_[a * n_ + b] = std::min(upper_[a * n_ + b], u[a] - u[b]);
  }

  int Decided() const {
    int count = 0;
    for (int a = 0; a < n_; ++a)
      for (int b = 0; b < n_; ++b) count += IsDecided(a, b);
    return count;
  }

  // Writes what the bounds decide into the report: an undecided pair counts as neither.
  void Fill() const {
    for (int a = 0; a < n_; ++a)
      for (int b = 0; b < n_; ++b) {
        r_.necessary[a * n_ + b] = lower_[a * n_ + b] >= -kPreferenceTolerance;
        r_.possible[b * n_ + a] = upper_[a * n_ + b] <= kPreferenceTolerance;
      }
  }

 private:
  static constexpr double kUnknownHigh = 2.0;  // above any utility difference
  bool NecessaryKnown(int a, int b) const {
    return lower_[a * n_ + b] >= -kPreferenceTolerance || upper_[a * n_ + b] < -kPreferenceTolerance;
  }
  bool PossibleKnown(int a, int b) const {
    return upper_[a * n_ + b] <= kPreferenceTolerance || lower_[a * n_ + b] > kPreferenceTolerance;
  }

  const AnalysisProblem& p_;
  PreferenceReport& r_;
  int n_;
  std::vector<double> lower_, upper_;
};

}  // namespace

WeightReport FindWeightRanges(const AnalysisProblem& p, const AnalysisControl& control) {
  WeightReport report;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Weights, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  CompatibleModels set(p, control);
  if (!set.Open()) return report;
  report.compatible = set.Summary();
  report.optimum = report.compatible.bestError;
  report.bound = report.compatible.bound;
  report.average.assign(p.increments, 0.0);
  const int m = static_cast<int>(p.criteria.size());
  for (int i = 0; i < m; ++i) {
    const AnalysisCriterion& c = p.criteria[i];
    WeightRange range;
    range.criterion = i;
    range.name = c.name;
    range.current = c.Weight();
    for (double sign : {1.0, -1.0}) {
      if (control.Cancelled()) {
        report.status = AnalysisStatus::Cancelled;
        return report;
      }
      std::vector<double> cost(p.increments, 0.0), x;
      for (int t = 0; t < c.increments; ++t) cost[c.firstIncrement + t] = sign;
      if (!set.Minimise(cost, x)) return report;
      (sign > 0 ? range.min : range.max) = CriterionWeight(c, x);
      for (int t = 0; t < p.increments; ++t) report.average[t] += x[t] / (2.0 * m);
      control.Report(2 * i + (sign > 0 ? 1 : 2), 2 * m);
    }
    report.ranges.push_back(range);
  }
  report.status = AnalysisStatus::Done;
  return report;
}

// The pairs are taken nearest first in the current model's order, so that the
// far ones mostly follow from chains of near ones without an LP.
PreferenceReport FindPreferences(const AnalysisProblem& p, const AnalysisControl& control) {
  PreferenceReport report;
  const int n = static_cast<int>(p.alternatives.size());
  report.alternatives = n;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Preferences, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  report.necessary.assign(n * n, 0);
  report.possible.assign(n * n, 0);
  CompatibleModels set(p, control);
  if (!set.Open()) return report;
  report.compatible = set.Summary();
  PairLedger ledger(p, report);
  if (report.compatible.currentInside) ledger.Witness(CurrentModel(p));
  std::vector<int> order(n);
  for (int a = 0; a < n; ++a) order[a] = a;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return p.alternatives[a].utility > p.alternatives[b].utility; });
  const int total = n * (n - 1);
  int visited = 0;
  // The pairs a level leaves open are solved a batch at a time, one LP per
  // thread, each thread with compatible models of its own; what a batch
  // finds may settle pairs of the next.
  const int workers = std::max(1, std::min(ThreadCount(control.threads), 8));
  std::vector<std::unique_ptr<CompatibleModels>> sets(workers);
  std::vector<std::pair<int, int>> open, batch;
  std::vector<std::vector<double>> found(workers);
  std::vector<char> solved(workers);
  auto cost = [&](int a, int b) {
    std::vector<double> c(p.increments);
    for (int t = 0; t < p.increments; ++t) c[t] = p.alternatives[a].coef[t] - p.alternatives[b].coef[t];
    return c;
  };
  for (int distance = 1; distance < n; ++distance) {
    open.clear();
    for (int i = 0; i + distance < n; ++i)
      for (const auto& [a, b] : {std::pair{order[i], order[i + distance]}, std::pair{order[i + distance], order[i]}}) {
        ++visited;
        if (!ledger.IsDecided(a, b) && !ledger.SettleByChains(a, b)) open.push_back({a, b});
      }
    for (size_t next = 0; next < open.size();) {
      if (control.Cancelled()) {
        report.status = AnalysisStatus::Cancelled;
        return report;
      }
      batch.clear();
      for (; next < open.size() && static_cast<int>(batch.size()) < workers; ++next)
        if (!ledger.IsDecided(open[next].first, open[next].second)) batch.push_back(open[next]);
      ParallelFor(static_cast<int>(batch.size()), workers, [&](int w) {
        if (!sets[w]) {
          sets[w] = std::make_unique<CompatibleModels>(p, control);
          if (!sets[w]->Open()) {
            solved[w] = 0;
            return;
          }
        }
        solved[w] = sets[w]->Minimise(cost(batch[w].first, batch[w].second), found[w]);
      });
      for (size_t w = 0; w < batch.size(); ++w) {
        if (!solved[w]) return report;
        const auto [a, b] = batch[w];
        ++report.lpsSolved;
        ledger.Solved(a, b, AnalysisProblem::Utility(cost(a, b), found[w]));
        ledger.Witness(found[w]);
      }
      control.Report(std::min(visited, total), total);
    }
  }
  ledger.Fill();
  report.status = AnalysisStatus::Done;
  return report;
}

std::vector<double> SolveWithout(const AnalysisProblem& p, const std::vector<bool>& dropped, EngineKind engine) {
  RankingLpOptions options;
  options.dropped = dropped;
  const RankingLp lp = BuildRankingLp(p, options);
  std::vector<double> x;
  if (LeastErrorSum(lp, static_cast<int>(p.entries.size()), engine, &x) < 0) return {};
  return lp.Increments(x);
}

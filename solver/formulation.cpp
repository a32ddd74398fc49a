#include "solver/formulation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

#include "model/problem.h"

namespace {

// Coefficients accumulate as the row's two entries add their utilities, each
// sum rounded to float as it is stored: a coefficient b taken from a.
float Less(float a, float b) { return static_cast<float>(static_cast<long double>(a) - b); }

// A multiset of numbers with its lower median, merged into another whole.
class MedianSet {
 public:
  void Add(double v) {
    if (low_.empty() || v <= low_.top())
      low_.push(v);
    else
      high_.push(v);
    Balance();
  }
  // Takes every number of other (the smaller set is poured into the larger one).
  void Absorb(MedianSet& other) {
    if (other.Size() > Size()) std::swap(*this, other);
    while (!other.low_.empty()) {
      Add(other.low_.top());
      other.low_.pop();
    }
    while (!other.high_.empty()) {
      Add(other.high_.top());
      other.high_.pop();
    }
  }
  double Median() const { return low_.top(); }
  size_t Size() const { return low_.size() + high_.size(); }

 private:
  // The lower half holds the median: it is as large as the upper half or one larger.
  void Balance() {
    if (low_.size() > high_.size() + 1) {
      high_.push(low_.top());
      low_.pop();
    } else if (high_.size() > low_.size()) {
      low_.push(high_.top());
      high_.pop();
    }
  }
  std::priority_queue<double> low_;
  std::priority_queue<double, std::vector<double>, std::greater<double>> high_;
};

}  // namespace

RankingFormulation::RankingFormulation(Problem& problem, std::vector<Alternative>& extremes, bool concave) {
  auto table = std::make_shared<Table>();
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  const int m = problem.criteriaInUse;
  const ReferenceRanking& ranking = problem.ranking;
  const int n = ranking.entryCount;
  table->concave = concave;
  table->intensitiesOn = ranking.intensitiesOn != 0;
  RankingLayout& layout = table->layout;
  layout.incrementStart.assign(static_cast<size_t>(std::max(m, 0)), 0);
  for (int i = 0; i < m; ++i) {
    const int breaks = problem.criteria[i].Breaks;
    table->breaks.push_back(breaks);
    if (i > 0) layout.incrementStart[i] = layout.incrementStart[i - 1] + problem.criteria[i - 1].Breaks - 1;
    layout.increments += breaks - 1;
  }
  layout.firstSurplusColumn = layout.increments;
  // A ranking without entries or a problem without criteria in use has no LP,
  // and neither has a ranking that names an alternative the problem lacks.
  bool canForm = n >= 1 && m >= 1;
  for (int k = 0; canForm && k < n; ++k) {
    const int alt = ranking.alternativeIndex.Row[k];
    const bool extreme = alt == kIdealIndex || alt == kAntiIdealIndex;
    canForm = extreme ? extremes.size() == 2 : alt >= 0 && alt < problem.alternativeCount;
  }
  std::vector<int> entries;
  if (canForm) {
    table->firstTerm.reserve(static_cast<size_t>(n) + 1);
    for (int k = 0; k < n; ++k) {
      table->firstTerm.push_back(static_cast<int>(table->terms.size()));
      const int alt = ranking.alternativeIndex.Row[k];
      Alternative& a = alt < 0 ? extremes[alt == kAntiIdealIndex ? 1 : 0] : problem.alternatives[static_cast<size_t>(alt)];
      // The increments below the evaluation's segment count whole, its own
      // segment by the share the evaluation covers.
      for (int i = 0; i < m; ++i) {
        Criterion& c = problem.criteria[i];
        const float x = a[i];
        const int j = c.LeftBreakpointOf(x);
        const float q = c.LeftShare(j, x);
        for (int t = 0; t < j; ++t) table->terms.push_back({layout.IncrementColumn(i, t), 1.0f});
        table->terms.push_back({layout.IncrementColumn(i, j), static_cast<float>(1.0L - q)});
      }
      table->intensity.push_back(k < ranking.intensity.VarNumber ? ranking.intensity.Row[k] : 0.0f);
      const int klass = k == 0 ? 0 : table->classOf.back() + (ranking.classFlag.Row[k] != ranking.classFlag.Row[k - 1] ? 1 : 0);
      table->classOf.push_back(klass);
      entries.push_back(k);
    }
    table->firstTerm.push_back(static_cast<int>(table->terms.size()));
  }
  table_ = std::move(table);
  entries_ = std::move(entries);
  canForm_ = canForm;
}

RankingFormulation::RankingFormulation(std::shared_ptr<const Table> table, std::vector<int> entries, bool canForm)
    : table_(std::move(table)), entries_(std::move(entries)), canForm_(canForm) {}

RankingFormulation RankingFormulation::Coarser() const {
  std::vector<int> coarse;
  for (size_t k = 0; k < entries_.size(); k += 2) coarse.push_back(entries_[k]);
  if (!entries_.empty() && coarse.back() != entries_.back()) coarse.push_back(entries_.back());
  return RankingFormulation(table_, std::move(coarse), canForm_);
}

int RankingFormulation::ConcavityRows() const {
  int C = 0;
  if (table_->concave)
    for (int breaks : table_->breaks)
      if (breaks > 2) C += breaks - 2;
  return C;
}

RankingLayout RankingFormulation::LayoutOf(const FormulationParameters& parameters) const {
  RankingLayout layout = table_->layout;
  layout.alternatives = Entries();
  int P = 0;
  if (!parameters.intensities)
    for (int k = 0; k + 1 < Entries(); ++k) P += Preferred(k);
  layout.firstErrorColumn = layout.firstSurplusColumn + P;
  return layout;
}

void RankingFormulation::SetRankingRows(FormedLp& out, const FormulationParameters& parameters) const {
  const RankingLayout& layout = out.layout;
  LpData& lp = out.lp;
  const int n = layout.alternatives;
  const Table& table = *table_;
  // Where this row holds each increment column, while the row is written.
  std::vector<int> at(static_cast<size_t>(layout.increments), -1);
  std::vector<int> touched;
  int surplus = layout.firstSurplusColumn;
  for (int k = 0; k + 1 < n; ++k) {
    touched.clear();
    // V(k) - V(k+1): entry k's utility and errors, then entry k+1's taken away.
    const int upper = entries_[k], lower = entries_[k + 1];
    for (int t = table.firstTerm[upper]; t < table.firstTerm[upper + 1]; ++t) {
      const Term& term = table.terms[t];
      at[term.column] = static_cast<int>(lp.entries.size());
      touched.push_back(term.column);
      lp.Add(k, term.column, term.value);
    }
    lp.Add(k, layout.ErrorColumn(k, 1), 1.0f);
    lp.Add(k, layout.ErrorColumn(k, 0), -1.0f);
    for (int t = table.firstTerm[lower]; t < table.firstTerm[lower + 1]; ++t) {
      const Term& term = table.terms[t];
      if (at[term.column] >= 0) {
        double& v = lp.entries[static_cast<size_t>(at[term.column])].value;
        v = Less(static_cast<float>(v), term.value);
      } else {
        at[term.column] = static_cast<int>(lp.entries.size());
        touched.push_back(term.column);
        lp.Add(k, term.column, Less(0.0f, term.value));
      }
    }
    lp.Add(k, layout.ErrorColumn(k + 1, 1), -1.0f);
    lp.Add(k, layout.ErrorColumn(k + 1, 0), 1.0f);
    for (int column : touched) at[column] = -1;
    const bool preferred = Preferred(k);
    lp.rhs[k] = preferred ? parameters.threshold : 0.0f;
    if (!parameters.intensities && preferred) lp.Add(k, surplus++, -1.0f);
  }
  for (int j = 0; j < layout.increments; ++j) lp.Add(n - 1, j, 1.0f);
  lp.rhs[n - 1] = 1.0f;
}

void RankingFormulation::SetConcavityRows(FormedLp& out, int firstRow, int firstColumn) const {
  if (!table_->concave) return;
  int c = 0;
  const RankingLayout& layout = out.layout;
  for (size_t i = 0; i < table_->breaks.size(); ++i)
    for (int t = 0; t + 2 < table_->breaks[i]; ++t, ++c) {
      out.lp.Add(firstRow + c, layout.IncrementColumn(static_cast<int>(i), t), 1.0f);
      out.lp.Add(firstRow + c, layout.IncrementColumn(static_cast<int>(i), t + 1), -1.0f);
      out.lp.Add(firstRow + c, firstColumn + c, -1.0f);
    }
}

void RankingFormulation::AskIntensities(FormedLp& out, const FormulationParameters& parameters) const {
  if (!parameters.intensities || !table_->intensitiesOn) return;
  const int n = Entries();
  const std::vector<float>& scale = table_->intensity;
  // The differences the preferences ask must fit into the utility scale together.
  float D = 0.0f;
  for (int k = 0; k + 1 < n; ++k)
    if (Preferred(k)) D = static_cast<float>(D + static_cast<float>(scale[entries_[k]] - scale[entries_[k + 1]]));
  if (D > 1.0f) return;
  for (int k = 0; k + 1 < n; ++k) {
    if (!Preferred(k)) continue;
    const float d = static_cast<float>(scale[entries_[k]] - scale[entries_[k + 1]]);
    if (d > 0.0f) out.lp.rhs[k] = d;
  }
}

namespace {
void DropZeroCoefficients(LpData& lp) {
  std::erase_if(lp.entries, [](const LpEntry& e) { return e.value == 0.0; });
}
}  // namespace

FormedLp RankingFormulation::PassLp(const FormulationParameters& parameters) const {
  FormedLp out;
  if (!canForm_) return out;
  out.layout = LayoutOf(parameters);
  const RankingLayout& layout = out.layout;
  const int n = layout.alternatives, C = ConcavityRows();
  const int P = layout.firstErrorColumn - layout.firstSurplusColumn;
  out.lp.Resize(n + C, 2 * n + layout.increments + P + C);
  SetRankingRows(out, parameters);
  for (int j = layout.firstErrorColumn; j < layout.firstErrorColumn + 2 * n; ++j) out.lp.cost[j] = 1.0f;
  SetConcavityRows(out, n, layout.firstErrorColumn + 2 * n);
  AskIntensities(out, parameters);
  DropZeroCoefficients(out.lp);
  return out;
}

BoundedLp RankingFormulation::OffsetDual(const FormedLp& pass) const {
  BoundedLp dual;
  const RankingLayout& layout = pass.layout;
  const int n = layout.alternatives;
  if (!pass.Formed() || n != Entries() || layout.firstErrorColumn != layout.firstSurplusColumn) return dual;
  const Table& table = *table_;
  const int W = layout.increments, C = ConcavityRows();
  // The offset LP: row k -U(k) - e1(k) + e0(k) + c+ - c- = gap(k), the
  // weights' sum 1, the concavity rows. Its dual, as a minimum: a column y(k)
  // per entry row within [-1, 1] (from e1 and e0) costing -gap(k), mu for the
  // weights' sum costing -1, eta(c) >= 0 per concavity row; a row per weight
  // (-sum a(k, t) y(k) + mu + its concavity terms <= 0) and sum y(k) = 0 (from c).
  const int mu = n, firstEta = n + 1;
  dual.rows = W + 1;
  dual.cols = n + 1 + C;
  dual.cost.assign(static_cast<size_t>(dual.cols), 0.0);
  dual.lower.assign(static_cast<size_t>(dual.cols), -1.0);
  dual.upper.assign(static_cast<size_t>(dual.cols), 1.0);
  double gap = 0.0;
  for (int k = 0; k < n; ++k) {
    if (k > 0) gap += pass.lp.rhs[k - 1];
    dual.cost[k] = -gap;
    for (int t = table.firstTerm[entries_[k]]; t < table.firstTerm[entries_[k] + 1]; ++t)
      if (table.terms[t].value != 0.0f) dual.entries.push_back({table.terms[t].column, k, -table.terms[t].value});
    dual.entries.push_back({W, k, 1.0});
  }
  dual.cost[mu] = -1.0;
  dual.lower[mu] = -kUnbounded;
  dual.upper[mu] = kUnbounded;
  for (int t = 0; t < W; ++t) dual.entries.push_back({t, mu, 1.0});
  int c = 0;
  for (size_t i = 0; table.concave && i < table.breaks.size(); ++i)
    for (int t = 0; t + 2 < table.breaks[i]; ++t, ++c) {
      dual.lower[firstEta + c] = 0.0;
      dual.upper[firstEta + c] = kUnbounded;
      dual.entries.push_back({layout.IncrementColumn(static_cast<int>(i), t), firstEta + c, 1.0});
      dual.entries.push_back({layout.IncrementColumn(static_cast<int>(i), t + 1), firstEta + c, -1.0});
    }
  dual.rowLower.assign(static_cast<size_t>(dual.rows), -kUnbounded);
  dual.rowUpper.assign(static_cast<size_t>(dual.rows), 0.0);
  dual.rowLower[W] = 0.0;
  return dual;
}

std::vector<double> RankingFormulation::WeightsOfOffsetDual(const FormedLp& pass, const LpResult& dual) const {
  const int W = pass.layout.increments;
  if (static_cast<int>(dual.rowDuals.size()) < W) return {};
  // A weight is the multiplier of its row, of the opposite sign for a row bounded above in a minimum.
  std::vector<double> weights(static_cast<size_t>(W));
  for (int t = 0; t < W; ++t) weights[t] = -dual.rowDuals[t];
  return weights;
}

std::vector<double> RankingFormulation::StartingPoint(const FormedLp& lp, const std::vector<double>& weights) const {
  const RankingLayout& layout = lp.layout;
  const int n = layout.alternatives;
  std::vector<double> x(static_cast<size_t>(lp.lp.cols), 0.0);
  if (n != Entries() || static_cast<int>(weights.size()) < layout.increments || n < 1) return x;
  for (int j = 0; j < layout.increments; ++j) x[j] = std::max(weights[j], 0.0);
  const Table& table = *table_;
  std::vector<double> utility(static_cast<size_t>(n), 0.0);
  for (int k = 0; k < n; ++k)
    for (int t = table.firstTerm[entries_[k]]; t < table.firstTerm[entries_[k] + 1]; ++t)
      utility[k] += table.terms[t].value * x[table.terms[t].column];
  // With gap[k] the sum of the differences the rows above k ask, the values
  // V + gap fall (weakly) over the rows with a surplus and stay equal over
  // the others: an isotonic regression of utility + gap, solved with medians
  // for the least sum of absolute errors, run by run of entries that must
  // stay equal.
  const bool surpluses = layout.firstErrorColumn > layout.firstSurplusColumn;
  std::vector<double> gap(static_cast<size_t>(n), 0.0);
  for (int k = 0; k + 1 < n; ++k) gap[k + 1] = gap[k] + lp.lp.rhs[k];
  struct Block {
    MedianSet values;
    int first;
  };
  std::vector<Block> blocks;
  for (int k = 0; k < n;) {
    int last = k;
    while (last + 1 < n && !(surpluses && Preferred(last))) ++last;
    Block block{{}, k};
    for (int e = k; e <= last; ++e) block.values.Add(utility[e] + gap[e]);
    blocks.push_back(std::move(block));
    while (blocks.size() > 1 && blocks[blocks.size() - 2].values.Median() < blocks.back().values.Median()) {
      blocks[blocks.size() - 2].values.Absorb(blocks.back().values);
      blocks.pop_back();
    }
    k = last + 1;
  }
  std::vector<double> value(static_cast<size_t>(n));
  for (size_t b = 0; b < blocks.size(); ++b) {
    const int end = b + 1 < blocks.size() ? blocks[b + 1].first : n;
    for (int k = blocks[b].first; k < end; ++k) value[k] = blocks[b].values.Median() - gap[k];
  }
  for (int k = 0; k < n; ++k) {
    const double error = value[k] - utility[k];
    x[layout.ErrorColumn(k, error > 0 ? 1 : 0)] = std::fabs(error);
  }
  int surplus = layout.firstSurplusColumn;
  for (int k = 0; surpluses && k + 1 < n; ++k)
    if (Preferred(k)) x[surplus++] = std::max(0.0, value[k] - value[k + 1] - lp.lp.rhs[k]);
  if (table.concave) {
    int c = 0;
    const int first = layout.firstErrorColumn + 2 * n;
    for (size_t i = 0; i < table.breaks.size(); ++i)
      for (int t = 0; t + 2 < table.breaks[i]; ++t, ++c)
        if (first + c < lp.lp.cols)
          x[first + c] = std::max(0.0, x[layout.IncrementColumn(static_cast<int>(i), t)] -
                                           x[layout.IncrementColumn(static_cast<int>(i), t + 1)]);
  }
  return x;
}

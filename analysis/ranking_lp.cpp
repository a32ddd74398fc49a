/*
 * Writes the ranking LP one row at a time. LayOut first settles where each block of columns
 * starts: increments, surpluses, error pairs, concavity surpluses, then the bound's slack.
 * BuildRankingLp fills a dense row by those indices and RowWriter::Finish turns it into sparse
 * entries, so the layout must be complete before the first row is written. The row count is read
 * off the right-hand sides at the end.
 */
#include "analysis/ranking_lp.h"

#include <algorithm>

namespace {

// Rows are written densely over the columns and kept sparse.
class RowWriter {
 public:
  RowWriter(LpData& lp, int cols) : lp_(lp), row_(cols, 0.0) {}
  std::vector<double>& Row() { return row_; }
  // The right-hand sides pushed so far give this row's number, so the entries go in before the
  // push. The buffer is zeroed afterwards, so callers set just the coefficients they need.
  void Finish(double rhs) {
    const int r = static_cast<int>(lp_.rhs.size());
    for (int c = 0; c < static_cast<int>(row_.size()); ++c)
      if (row_[c] != 0.0) lp_.Add(r, c, row_[c]);
    lp_.rhs.push_back(rhs);
    std::fill(row_.begin(), row_.end(), 0.0);
  }

 private:
  LpData& lp_;
  std::vector<double> row_;
};

struct Columns {
  std::vector<int> surplus;  // per statement, its surplus column or -1
  int firstError = 0;
  int firstConcavity = 0;
  int concavityRows = 0;
  int boundSlack = -1;
  int total = 0;
};

bool Dropped(const RankingLpOptions& options, size_t s) { return s < options.dropped.size() && options.dropped[s]; }

// With 4 increments, 2 strict statements, 3 entries and no options set, the surpluses take columns
// 4 and 5, the errors 6 to 11, and the total is 12.
Columns LayOut(const AnalysisProblem& p, const RankingLpOptions& options) {
  Columns c;
  int next = p.increments;
  for (size_t s = 0; s < p.statements.size(); ++s) {
    const auto& st = p.statements[s];
    const bool surplus = !Dropped(options, s) && st.relation == Relation::Preferred && !st.exact;
    c.surplus.push_back(surplus ? next++ : -1);
  }
  c.firstError = next;
  next += 2 * static_cast<int>(p.entries.size());
  c.firstConcavity = next;
  if (p.concave && !options.fixedModel)
    for (const auto& cr : p.criteria) c.concavityRows += std::max(0, cr.increments - 1);
  next += c.concavityRows;
  if (options.boundErrors) c.boundSlack = next++;
  c.total = next;
  return c;
}

// V(k) = U(entry k) + e+_k - e-_k, added with the sign given.
void AddValue(const AnalysisProblem& p, const Columns& c, int k, double sign, std::vector<double>& row) {
  // Adds to the row instead of assigning, so two calls with opposite signs leave the difference of
  // two entries.
  const auto& coef = p.entries[k].coef;
  for (int t = 0; t < p.increments; ++t) row[t] += sign * coef[t];
  row[c.firstError + 2 * k] += sign;
  row[c.firstError + 2 * k + 1] -= sign;
}

}  // namespace

std::vector<double> RankingLp::Increments(const std::vector<double>& x) const {
  return std::vector<double>(x.begin(), x.begin() + std::min<size_t>(increments, x.size()));
}

RankingLp BuildRankingLp(const AnalysisProblem& p, const RankingLpOptions& options) {
  const Columns c = LayOut(p, options);
  RankingLp out;
  out.increments = p.increments;
  out.firstError = c.firstError;
  LpData& lp = out.lp;
  lp.cols = c.total;
  lp.cost.assign(c.total, 0.0);
  for (size_t k = 0; k < 2 * p.entries.size(); ++k) lp.cost[c.firstError + k] = 1.0;

  RowWriter writer(lp, c.total);
  auto& row = writer.Row();
  for (size_t s = 0; s < p.statements.size(); ++s) {
    if (Dropped(options, s)) continue;
    const auto& st = p.statements[s];
    AddValue(p, c, st.upper, 1.0, row);
    // With a surplus column the difference may exceed st.rhs; without one it must equal it.
    AddValue(p, c, st.upper + 1, -1.0, row);
    if (c.surplus[s] >= 0) row[c.surplus[s]] = -1.0;
    writer.Finish(st.rhs);
  }
  if (options.fixedModel) {
    // One row per increment; missing values are held at 0 and negative ones raised to 0.
    for (int t = 0; t < p.increments; ++t) {
      row[t] = 1.0;
      writer.Finish(t < static_cast<int>(options.fixedModel->size()) ? std::max(0.0, (*options.fixedModel)[t]) : 0.0);
    }
  } else {
    for (int t = 0; t < p.increments; ++t) row[t] = 1.0;
    writer.Finish(1.0);
    // concaveFunctions: each increment at least the next one of its criterion.
    int r = 0;
    for (const auto& cr : p.criteria) {
      // r runs on across the criteria, so each row has its own surplus: 3 increments take two
      // rows, 1 takes none.
      for (int t = 0; c.concavityRows > 0 && t + 1 < cr.increments; ++t, ++r) {
        row[cr.firstIncrement + t] = 1.0;
        row[cr.firstIncrement + t + 1] = -1.0;
        row[c.firstConcavity + r] = -1.0;
        writer.Finish(0.0);
      }
    }
  }
  if (options.boundErrors) {
    for (size_t k = 0; k < 2 * p.entries.size(); ++k) row[c.firstError + k] = 1.0;
    row[c.boundSlack] = 1.0;
    writer.Finish(std::max(0.0, options.errorBound));
  }
  lp.rows = static_cast<int>(lp.rhs.size());
  return out;
}

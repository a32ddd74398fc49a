#include "analysis/inconsistency.h"

#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "analysis/consistency.h"
#include "analysis/glpk_problem.h"

// The mixed-integer program. Every statement s between entries k and k+1 is
// the row d_s·w ≥ r_s (a preference, r_s the discrimination) or d_s·w = 0 (an
// indifference), where d_s = coef(k) - coef(k+1) and w are the increments.
// One binary y_s per statement of the user relaxes its own row by M_s·y_s, and
// no other: the errors of the entries take no part, so the relaxation stays as
// tight as the statements themselves. The program minimises Σ y_s.
//
// The bound M_s: the increments are non-negative and add up to 1, so d_s·w is
// an average of the coefficients of d_s and lies in [lo_s, hi_s], the least and
// the greatest of them (both in [-1, 1], every coefficient lying in [0, 1]).
// The concavity rows only narrow the set of models, so these bounds still hold.
// A relaxed row must hold for any model:
//   d_s·w + M_s ≥ r_s   needs  M_s ≥ r_s - lo_s;
//   d_s·w - M'_s ≤ r_s  (an indifference, with r_s = 0)
//                       needs  M'_s ≥ hi_s - r_s.
// These smallest bounds are taken (never below 0; at most 1 + r_s and 1 - r_s):
// a larger M only weakens the relaxation the branch and bound works on.

namespace {

class ResolutionMip {
 public:
  ResolutionMip(const AnalysisProblem& p, double discrimination)
      : p_(p), discrimination_(discrimination), lp_(glp_create_prob()) {
    glp_set_obj_dir(lp_.get(), GLP_MIN);
    glp_add_cols(lp_.get(), p.increments);
    for (int t = 1; t <= p.increments; ++t) glp_set_col_bnds(lp_.get(), t, GLP_LO, 0.0, 0.0);
    for (size_t s = 0; s < p.statements.size(); ++s) {
      if (!p.statements[s].droppable) {
        binary_.push_back(0);
        continue;
      }
      const int col = glp_add_cols(lp_.get(), 1);
      glp_set_col_kind(lp_.get(), col, GLP_BV);
      glp_set_obj_coef(lp_.get(), col, 1.0);
      binary_.push_back(col);
    }
    for (size_t s = 0; s < p.statements.size(); ++s) AddStatement(s);
    ForceHopeless();
    AddNormalisation();
    if (p.concave) AddConcavity();
  }

  // The next smallest set not yet excluded, searched for at most `seconds`:
  // 1 found, 0 none left, -1 cancelled. proven is false when the time ran out.
  int Next(const AnalysisControl& control, double seconds, std::vector<int>& set, bool& ok, bool& proven) {
    glp_iocp parm;
    glp_init_iocp(&parm);
    parm.presolve = GLP_ON;
    parm.msg_lev = GLP_MSG_OFF;
    parm.mir_cuts = GLP_ON;
    parm.cov_cuts = GLP_ON;
    parm.clq_cuts = GLP_ON;
    parm.fp_heur = GLP_ON;
    parm.tm_lim = static_cast<int>(std::max(1.0, seconds * 1000.0));
    parm.cb_func = TerminateWhenCancelled;
    parm.cb_info = const_cast<AnalysisControl*>(&control);
    const int ret = glp_intopt(lp_.get(), &parm);
    if (ret == GLP_ESTOP || control.Cancelled()) return -1;
    const int status = glp_mip_status(lp_.get());
    proven = ret != GLP_ETMLIM;
    if ((ret != 0 && ret != GLP_ETMLIM) || (status != GLP_OPT && status != GLP_FEAS)) return 0;
    set.clear();
    for (size_t s = 0; s < binary_.size(); ++s)
      if (binary_[s] && glp_mip_col_val(lp_.get(), binary_[s]) > 0.5) set.push_back(static_cast<int>(s));
    ok = Verify(set);
    return 1;
  }

  // At least one statement goes: the ranking is known to be inconsistent.
  void RequireOne() {
    std::vector<int> index(1);
    std::vector<double> value(1);
    for (int col : binary_)
      if (col) {
        index.push_back(col);
        value.push_back(1.0);
      }
    const int row = glp_add_rows(lp_.get(), 1);
    glp_set_mat_row(lp_.get(), row, static_cast<int>(index.size()) - 1, index.data(), value.data());
    glp_set_row_bnds(lp_.get(), row, GLP_LO, 1.0, 0.0);
  }

  // Not this set exactly: one the exact check refused, found only within the
  // program's tolerances. Its subsets and supersets stay open.
  void ExcludeExactly(const std::vector<int>& set) {
    std::vector<bool> in(binary_.size(), false);
    for (int s : set) in[s] = true;
    std::vector<int> index(1);
    std::vector<double> value(1);
    for (size_t s = 0; s < binary_.size(); ++s)
      if (binary_[s]) {
        index.push_back(binary_[s]);
        value.push_back(in[s] ? 1.0 : -1.0);
      }
    const int row = glp_add_rows(lp_.get(), 1);
    glp_set_mat_row(lp_.get(), row, static_cast<int>(index.size()) - 1, index.data(), value.data());
    glp_set_row_bnds(lp_.get(), row, GLP_UP, 0.0, static_cast<double>(set.size()) - 1.0);
  }

  // No later set contains all of this one's statements.
  void Exclude(const std::vector<int>& set) {
    const int row = glp_add_rows(lp_.get(), 1);
    std::vector<int> index(1);
    std::vector<double> value(1);
    for (int s : set) {
      index.push_back(binary_[s]);
      value.push_back(1.0);
    }
    glp_set_mat_row(lp_.get(), row, static_cast<int>(set.size()), index.data(), value.data());
    glp_set_row_bnds(lp_.get(), row, GLP_UP, 0.0, static_cast<double>(set.size()) - 1.0);
  }

 private:
  // A set found within the MIP's integrality tolerance is checked exactly: the
  // LP of the increments with the set's rows left out must reproduce the rest.
  bool Verify(const std::vector<int>& set) {
    std::vector<bool> dropped(p_.statements.size(), false);
    for (int s : set) dropped[s] = true;
    for (size_t s = 0; s < binary_.size(); ++s)
      if (binary_[s]) {
        const double y = dropped[s] ? 1.0 : 0.0;
        glp_set_col_bnds(lp_.get(), binary_[s], GLP_FX, y, y);
      }
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    const bool solved = glp_simplex(lp_.get(), &parm) == 0 && glp_get_status(lp_.get()) == GLP_OPT;
    std::vector<double> w(p_.increments);
    for (int t = 0; t < p_.increments; ++t) w[t] = glp_get_col_prim(lp_.get(), t + 1);
    for (size_t s = 0; s < binary_.size(); ++s)
      if (binary_[s]) glp_set_col_bnds(lp_.get(), binary_[s], forced_[s] ? GLP_FX : GLP_DB, forced_[s] ? 1.0 : 0.0, 1.0);
    return solved && KeepsStatements(p_, w, dropped, discrimination_);
  }

  int AddRow(const std::vector<double>& dense, int yCol, double yCoef, int type, double lo, double up) {
    std::vector<int> index(1);
    std::vector<double> value(1);
    for (int t = 0; t < p_.increments; ++t)
      if (dense[t] != 0.0) {
        index.push_back(t + 1);
        value.push_back(dense[t]);
      }
    if (yCol) {
      index.push_back(yCol);
      value.push_back(yCoef);
    }
    const int row = glp_add_rows(lp_.get(), 1);
    glp_set_mat_row(lp_.get(), row, static_cast<int>(index.size()) - 1, index.data(), value.data());
    glp_set_row_bnds(lp_.get(), row, type, lo, up);
    return row;
  }

  void AddStatement(size_t s) {
    const AnalysisStatement& st = p_.statements[s];
    std::vector<double> d(p_.increments);
    for (int t = 0; t < p_.increments; ++t)
      d[t] = p_.entries[st.upper].coef[t] - p_.entries[st.upper + 1].coef[t];
    const int y = binary_[s];
    const double r = st.relation == Relation::Preferred ? discrimination_ : 0.0;
    const bool twoSided = st.relation == Relation::Indifferent;
    if (!y) {
      AddRow(d, 0, 0.0, twoSided ? GLP_FX : GLP_LO, r, r);
      return;
    }
    const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
    AddRow(d, y, std::max(0.0, r - *lo), GLP_LO, r, 0.0);
    if (twoSided) AddRow(d, y, -std::max(0.0, *hi - r), GLP_UP, 0.0, r);
  }

  // A statement no model can keep on its own goes in every set: a strict one
  // whose row reaches the discrimination for no increment (d_s·w is an average
  // of its coefficients), an indifference whose coefficients all lie on one
  // side of 0. Fixing its binary spares the branch and bound the search.
  void ForceHopeless() {
    forced_.assign(binary_.size(), false);
    for (size_t s = 0; s < binary_.size(); ++s) {
      if (!binary_[s]) continue;
      const std::vector<double> d = StatementRow(p_, static_cast<int>(s));
      const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
      const bool hopeless = p_.statements[s].relation == Relation::Preferred ? *hi < discrimination_
                                                                              : *lo > 0.0 || *hi < 0.0;
      if (!hopeless) continue;
      forced_[s] = true;
      glp_set_col_bnds(lp_.get(), binary_[s], GLP_FX, 1.0, 1.0);
    }
  }

  void AddNormalisation() { AddRow(std::vector<double>(p_.increments, 1.0), 0, 0.0, GLP_FX, 1.0, 1.0); }

  void AddConcavity() {
    for (const auto& c : p_.criteria)
      for (int t = 0; t + 1 < c.increments; ++t) {
        std::vector<double> d(p_.increments, 0.0);
        d[c.firstIncrement + t] = 1.0;
        d[c.firstIncrement + t + 1] = -1.0;
        AddRow(d, 0, 0.0, GLP_LO, 0.0, 0.0);
      }
  }

  const AnalysisProblem& p_;
  double discrimination_;
  GlpProblem lp_;
  std::vector<int> binary_;  // per statement, its binary's column, 0 for none
  std::vector<bool> forced_;  // per statement, in every set
};

}  // namespace

bool ReproducesStatements(const AnalysisProblem& p, const std::vector<double>& x, const std::vector<bool>& dropped,
                          double tol) {
  for (size_t s = 0; s < p.statements.size(); ++s) {
    if (s < dropped.size() && dropped[s]) continue;
    const AnalysisStatement& st = p.statements[s];
    const double d = AnalysisProblem::Utility(p.entries[st.upper].coef, x) -
                     AnalysisProblem::Utility(p.entries[st.upper + 1].coef, x);
    const bool twoSided = st.relation == Relation::Indifferent || st.exact;
    const double r = st.relation == Relation::Preferred ? st.rhs : 0.0;
    if (d < r - tol || (twoSided && d > r + tol)) return false;
  }
  return true;
}

ResolutionReport ResolveInconsistency(const AnalysisProblem& p, const AnalysisControl& control, int maxSets) {
  glp_term_out(GLP_OFF);
  ResolutionReport report;
  const ConsistencyReport consistency = CheckConsistency(p, control);
  if (consistency.status != AnalysisStatus::Done) {
    report.status = consistency.status;
    return report;
  }
  report.status = AnalysisStatus::Done;
  if (consistency.consistent) return report;  // nothing needs to go
  const double seconds = control.timeLimit;
  ResolutionMip mip(p, std::max(0.0, control.discrimination));
  mip.RequireOne();
  const auto start = std::chrono::steady_clock::now();
  // A set the exact check refuses costs a search but finds no set; this many
  // in a row end it, as a failure.
  constexpr int kRefusalsAllowed = 8;
  int refusals = 0;
  for (int found = 0; found < maxSets;) {
    control.Report(found, maxSets);
    const double left = seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (left <= 0) {
      report.proven = false;
      break;
    }
    std::vector<int> set;
    bool ok = false, proven = true;
    const int next = mip.Next(control, left, set, ok, proven);
    if (next < 0) {
      report.status = AnalysisStatus::Cancelled;
      return report;
    }
    if (next == 0) {
      report.proven = report.proven && proven;
      break;
    }
    if (!ok) {
      if (++refusals > kRefusalsAllowed) {
        report.status = AnalysisStatus::Failed;
        return report;
      }
      mip.ExcludeExactly(set);
      continue;
    }
    refusals = 0;
    report.sets.push_back(set);
    ++found;
    if (!proven) {
      report.proven = false;
      break;
    }
    mip.Exclude(set);
  }
  control.Report(maxSets, maxSets);
  return report;
}

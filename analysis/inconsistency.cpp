#include "analysis/inconsistency.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>

#include "analysis/compatible_models.h"
#include "analysis/consistency.h"
#include "analysis/mip_program.h"
#include "solver/lp_engine.h"

// The smallest sets are found by branch and cut on a program of one binary
// y_s per statement of the user (1: given up), minimising Σ y_s, whose rows
// are cuts learnt from the statements themselves: every conflict, a set of
// statements that no model keeps together (with the normalisation, the
// concavity and the statements that cannot be given up), asks that one of
// them goes, Σ_{s in conflict} y_s >= 1. A solution of the program is checked
// by an LP of the increments; a set it leaves that still conflicts yields a
// new, minimal conflict (QuickXplain) and the program is solved again. The
// first set whose rest some model keeps is a smallest one: every set of
// statements to give up meets every conflict, so none is smaller. Each set
// found is then cut off (no later set holds all of its statements) before the
// next is sought. A conflict is the strongest row a statement's binary can
// have: its big-M row d_s·w + M_s·y_s >= r_s over the LP relaxation lets
// every y_s fall to a fraction of its deficit, which is what leaves a search
// unproven for hours.
//
// Before the program: the statements no model keeps alone, and the shortest
// runs of consecutive statements no model keeps together, cheap along the
// chain of the ranking and disjoint enough to bound the sets from below at
// once. A cover of the conflicts that fails is repaired into a set to give
// up, so that the set shown when the time runs out is the smallest found,
// with what the search proved every set must give up beside it. Where the
// conflicts are many and large (rankings with many indifferences no model
// keeps), every cover of them is much smaller than the smallest set: then
// the time runs out first, and the report says so.

namespace {

using Terms = std::vector<std::pair<int, double>>;

class ResolutionSearch {
 public:
  ResolutionSearch(const AnalysisProblem& p, double discrimination, const AnalysisControl& control)
      : p_(p), discrimination_(discrimination), control_(control) {
    for (size_t s = 0; s < p.statements.size(); ++s)
      binary_.push_back(p.statements[s].droppable ? cover_.AddColumn(0.0, 1.0, 1.0, true) : -1);
  }

  // The next smallest set not yet cut off, sought until the deadline: the
  // solver's status (Optimal with the set found and checked).
  MipStatus Next(std::chrono::steady_clock::time_point deadline, std::vector<int>& set) {
    // While no set has been cut off, cheap covers of the conflicts learnt so
    // far (the greedy one) learn conflicts fast, for a third of the time at
    // most or until one keeps the rest; only the program's own optimum proves
    // a set the smallest. A set found by dropping the most missed statement
    // one after another is what is shown when the time runs out first.
    const auto now = std::chrono::steady_clock::now();
    bool greedy = excluded_ == 0;
    const auto greedyUntil = now + (deadline - now) / 3;
    if (excluded_ == 0 && incumbent_.empty() && !Incumbent(incumbent_)) return MipStatus::Failed;
    for (;;) {
      if (control_.Cancelled()) return MipStatus::Cancelled;
      // A set at hand no larger than what every set must give up is a smallest.
      if (excluded_ == 0 && !incumbent_.empty() && lowerBound_ >= static_cast<int>(incumbent_.size())) {
        set = incumbent_;
        return MipStatus::Optimal;
      }
      const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) {
        if (excluded_ > 0 || incumbent_.empty()) return MipStatus::Unfinished;
        set = incumbent_;
        return MipStatus::Feasible;
      }
      if (greedy && std::chrono::steady_clock::now() > greedyUntil) greedy = false;
      std::vector<bool> dropped(p_.statements.size(), false);
      if (greedy) {
        dropped = GreedyCover();
      } else {
        const MipResult r = SolveMip(cover_, left, control_);
        if (r.status == MipStatus::Feasible || r.status == MipStatus::Unfinished) {
          // What the branch and cut proved before the deadline still bounds the first set.
          if (excluded_ == 0) Bound(r.bound);
          continue;  // the deadline, above
        }
        if (r.status != MipStatus::Optimal) return r.status;
        if (excluded_ == 0) Bound(r.objective);
        // No smaller set than one at hand: it is a smallest.
        if (excluded_ == 0 && !incumbent_.empty() && r.objective >= static_cast<double>(incumbent_.size()) - 0.5) {
          set = incumbent_;
          return MipStatus::Optimal;
        }
        for (size_t s = 0; s < binary_.size(); ++s) dropped[s] = binary_[s] >= 0 && r.x[binary_[s]] > 0.5;
      }
      set.clear();
      std::vector<int> kept;
      for (size_t s = 0; s < dropped.size(); ++s) {
        if (dropped[s]) set.push_back(static_cast<int>(s));
        else if (binary_[s] >= 0) kept.push_back(static_cast<int>(s));
      }
      const int keeps = Keeps(kept);
      if (keeps < 0) return MipStatus::Failed;
      if (keeps && !greedy) return MipStatus::Optimal;
      if (keeps) {
        // A cover of the conflicts learnt that keeps the rest: a set to give
        // up, the one to show if it is smaller than the first guess.
        if (excluded_ == 0 && set.size() < incumbent_.size()) incumbent_ = set;
        greedy = false;
        continue;
      }
      if (excluded_ == 0) {
        std::vector<int> repaired;
        if (!Repair(dropped, repaired)) return control_.Cancelled() ? MipStatus::Cancelled : MipStatus::Failed;
        if (repaired.size() < incumbent_.size()) incumbent_ = repaired;
      }
      // Conflicts among what the set keeps, each left out for the next,
      // until the rest holds together: each a row of the program.
      for (int learnt = 0; learnt < kConflictsPerSolve; ++learnt) {
        std::vector<int> conflict;
        if (!Conflict(kept, conflict) || conflict.empty())
          return control_.Cancelled() ? MipStatus::Cancelled : MipStatus::Failed;
        Terms terms;
        for (int c : conflict) terms.push_back({binary_[c], 1.0});
        cover_.AddRow(terms, 1.0, kMipInfinity);
        conflicts_.push_back(conflict);
        std::vector<int> rest;
        std::set_difference(kept.begin(), kept.end(), conflict.begin(), conflict.end(), std::back_inserter(rest));
        kept = std::move(rest);
        const int more = Keeps(kept);
        if (more < 0) return MipStatus::Failed;
        if (more) break;
      }
    }
  }

  // The statements of the user that no model keeps at all: conflicts of one.
  // Then the runs of consecutive statements that no model keeps together,
  // each the shortest from its first statement, until the deadline: conflicts
  // too (not always minimal ones), which the chain of the ranking makes
  // cheap to find, two LPs a statement, and which bound the smallest set
  // from below at once. helps is false when not even the others (the extremes'
  // statements) hold together.
  AnalysisStatus Start(std::chrono::steady_clock::time_point deadline, bool& helps) {
    helps = false;
    const int keeps = Keeps({});
    if (keeps < 0) return AnalysisStatus::Failed;
    if (keeps == 0) return AnalysisStatus::Done;
    helps = true;
    for (size_t s = 0; s < binary_.size(); ++s) {
      if (binary_[s] < 0) continue;
      if (control_.Cancelled()) return AnalysisStatus::Cancelled;
      const int alone = Keeps({static_cast<int>(s)});
      if (alone < 0) return AnalysisStatus::Failed;
      if (alone == 0) {
        cover_.columnLower[binary_[s]] = 1.0;
        ++forced_;
      }
    }
    Bound(forced_);
    if (!LearnRuns(deadline)) return AnalysisStatus::Failed;
    return control_.Cancelled() ? AnalysisStatus::Cancelled : AnalysisStatus::Done;
  }

  // No set to give up is smaller than this, as far as the search proved.
  int LowerBound() const { return lowerBound_; }

  // No later set contains all of this one's statements.
  void Exclude(const std::vector<int>& set) {
    Terms terms;
    for (int s : set) terms.push_back({binary_[s], 1.0});
    cover_.AddRow(terms, -kMipInfinity, static_cast<double>(set.size()) - 1.0);
    ++excluded_;
  }

 private:
  // Whether some model keeps these statements of the user with every one
  // that cannot be given up: 1 yes, 0 no, -1 the LP failed. One elastic LP
  // answers every such question: each statement's row may be missed by an
  // elasticity of its own, which costs 1 for the statements asked about and
  // nothing for the others; they are kept when the least cost is 0. Only the
  // costs change from one question to the next, so each solve starts from
  // the basis of the last. A model found is checked exactly.
  int Keeps(const std::vector<int>& chosen, std::vector<double>* missed = nullptr) {
    if (!elastic_) OpenElastic();
    if (!elastic_) return -1;
    std::fill(cost_.begin(), cost_.end(), 0.0);
    auto ask = [&](int s) {
      for (int col : elasticity_[s]) cost_[col] = 1.0;
    };
    for (size_t s = 0; s < binary_.size(); ++s)
      if (binary_[s] < 0) ask(static_cast<int>(s));
    for (int s : chosen) ask(s);
    elastic_->SetCost(cost_);
    ++lpsSolved_;
    LpResult r = elastic_->Solve(LpProgress{});
    if (r.status == LpStatus::Optimal && !CheckSolution(lp_, r.x, kSolutionTolerance)) {
      r = elastic_->SolveAnotherWay(LpProgress{});
      if (r.status != LpStatus::Optimal || !CheckSolution(lp_, r.x, kSolutionTolerance)) return -1;
    }
    if (r.status != LpStatus::Optimal) return -1;
    if (missed) {
      missed->assign(p_.statements.size(), 0.0);
      for (size_t s = 0; s < elasticity_.size(); ++s)
        for (int col : elasticity_[s]) (*missed)[s] += std::max(0.0, r.x[col]);
    }
    if (ObjectiveOf(lp_, r.x) > kMissed) return 0;
    std::vector<bool> dropped(p_.statements.size(), true);
    for (size_t s = 0; s < binary_.size(); ++s)
      if (binary_[s] < 0) dropped[s] = false;
    for (int s : chosen) dropped[s] = false;
    std::vector<double> w(r.x.begin(), r.x.begin() + p_.increments);
    for (double& v : w) v = std::max(0.0, v);
    return KeepsStatements(p_, w, dropped, discrimination_) ? 1 : 0;
  }

  void Bound(double bound) {
    // A search cut short may know no bound at all (minus infinity); no set holds more than every statement.
    if (!(bound > 0)) return;
    const double most = static_cast<double>(p_.statements.size());
    lowerBound_ = std::max(lowerBound_, static_cast<int>(std::ceil(std::min(bound, most) - 1e-6)));
  }

  // The droppable statements of [first, last] (statements forced out left out).
  std::vector<int> Run(int first, int last) const {
    std::vector<int> run;
    for (int s = first; s <= last; ++s)
      if (binary_[s] >= 0 && cover_.columnLower[binary_[s]] < 0.5) run.push_back(s);
    return run;
  }

  // The shortest runs that conflict, by two pointers: the run ending at the
  // first statement that breaks [first, ...] is the shortest from first, and
  // it starts no run of later first statements that ends earlier. Each is a
  // row of the program; their own smallest cover (by the last statements,
  // as intervals take it) bounds the sets from below, those found before
  // the time ran out as well.
  bool LearnRuns(std::chrono::steady_clock::time_point deadline) {
    const int n = static_cast<int>(p_.statements.size());
    const auto until = std::chrono::steady_clock::now() + (deadline - std::chrono::steady_clock::now()) / 4;
    std::vector<std::pair<int, int>> runs;
    bool late = false;
    for (int first = 0, last = 0; first < n && !late; ++first) {
      last = std::max(last, first);
      for (; last < n; ++last) {
        late = control_.Cancelled() || std::chrono::steady_clock::now() > until;
        if (late) break;
        const std::vector<int> run = Run(first, last);
        if (run.empty()) continue;
        const int keeps = Keeps(run);
        if (keeps < 0) return false;
        if (!keeps) break;
      }
      if (late || last == n) break;
      // A shorter run from a later start ends where this one ends: this one holds it.
      if (!runs.empty() && runs.back().second == last) runs.back().first = first;
      else runs.push_back({first, last});
    }
    int cover = 0, reach = -1;
    for (const auto& [first, last] : runs) {
      const std::vector<int> run = Run(first, last);
      if (run.empty()) continue;
      Terms terms;
      for (int s : run) terms.push_back({binary_[s], 1.0});
      cover_.AddRow(terms, 1.0, kMipInfinity);
      conflicts_.push_back(run);
      if (first > reach) {
        ++cover;
        reach = last;
      }
    }
    Bound(forced_ + cover);
    return true;
  }

  // The elastic LP: d_s·w + v_s - surplus_s = r_s for a strict statement,
  // d_s·w + v+_s - v-_s = 0 for an indifference; the normalisation and the
  // concavity rows as they stand.
  void OpenElastic() {
    lp_ = LpData{};
    int col = p_.increments;
    elasticity_.assign(p_.statements.size(), {});
    for (size_t s = 0; s < p_.statements.size(); ++s) {
      const std::vector<double> d = StatementRow(p_, static_cast<int>(s));
      const bool strict = p_.statements[s].relation == Relation::Preferred;
      const int row = lp_.rows++;
      // A strict row's elasticity lifts d_s·w up to r_s; the rhs stays >= 0.
      for (int t = 0; t < p_.increments; ++t)
        if (d[t] != 0.0) lp_.Add(row, t, d[t]);
      if (strict) {
        lp_.Add(row, col, 1.0);
        elasticity_[s] = {col++};
        lp_.Add(row, col++, -1.0);
        lp_.rhs.push_back(discrimination_);
      } else {
        lp_.Add(row, col, 1.0);
        lp_.Add(row, col + 1, -1.0);
        elasticity_[s] = {col, col + 1};
        col += 2;
        lp_.rhs.push_back(0.0);
      }
    }
    const int normal = lp_.rows++;
    for (int t = 0; t < p_.increments; ++t) lp_.Add(normal, t, 1.0);
    lp_.rhs.push_back(1.0);
    if (p_.concave)
      for (const auto& c : p_.criteria)
        for (int t = 0; t + 1 < c.increments; ++t) {
          const int row = lp_.rows++;
          lp_.Add(row, c.firstIncrement + t, 1.0);
          lp_.Add(row, c.firstIncrement + t + 1, -1.0);
          lp_.Add(row, col++, -1.0);
          lp_.rhs.push_back(0.0);
        }
    lp_.cols = col;
    lp_.cost.assign(col, 0.0);
    cost_.assign(col, 0.0);
    elastic_ = OpenLp(lp_, control_.engine == EngineKind::Tableau ? ChooseEngine(lp_) : EngineKind::Library);
  }

  // A set to give up from the statements no model keeps on their own: the
  // statement the elastic LP misses most, one after another, until the rest
  // holds together; then each given back that the rest still keeps. False
  // when an LP failed.
  bool Incumbent(std::vector<int>& set) {
    std::vector<bool> out(p_.statements.size(), false);
    for (size_t s = 0; s < binary_.size(); ++s) out[s] = binary_[s] >= 0 && cover_.columnLower[binary_[s]] > 0.5;
    return Repair(std::move(out), set);
  }

  // The same from `out`: a cover of the conflicts learnt that does not yet
  // keep the rest is made one, often smaller than the first guess.
  bool Repair(std::vector<bool> out, std::vector<int>& set) {
    auto kept = [&] {
      std::vector<int> k;
      for (size_t s = 0; s < out.size(); ++s)
        if (!out[s] && binary_[s] >= 0) k.push_back(static_cast<int>(s));
      return k;
    };
    for (size_t round = 0; round <= p_.statements.size(); ++round) {
      if (control_.Cancelled()) return false;
      std::vector<double> missed;
      const int keeps = Keeps(kept(), &missed);
      if (keeps < 0) return false;
      if (keeps) break;
      int worst = -1;
      for (size_t s = 0; s < binary_.size(); ++s)
        if (binary_[s] >= 0 && !out[s] && (worst < 0 || missed[s] > missed[worst])) worst = static_cast<int>(s);
      if (worst < 0) return false;
      out[worst] = true;
    }
    for (size_t s = 0; s < out.size(); ++s) {
      if (!out[s] || cover_.columnLower[binary_[s]] > 0.5) continue;
      out[s] = false;
      const int keeps = Keeps(kept());
      if (keeps < 0) return false;
      if (!keeps) out[s] = true;
    }
    set.clear();
    for (size_t s = 0; s < out.size(); ++s)
      if (out[s]) set.push_back(static_cast<int>(s));
    return true;
  }

  // A cover of the conflicts learnt: the statement in most of those not yet
  // met, again and again, then each statement the others make needless left
  // out; the statements no model keeps on its own always in.
  std::vector<bool> GreedyCover() const {
    std::vector<bool> in(p_.statements.size(), false);
    for (size_t s = 0; s < binary_.size(); ++s) in[s] = binary_[s] >= 0 && cover_.columnLower[binary_[s]] > 0.5;
    auto met = [&](const std::vector<int>& c) {
      return std::any_of(c.begin(), c.end(), [&](int s) { return in[s]; });
    };
    for (;;) {
      std::vector<int> count(p_.statements.size(), 0);
      bool open = false;
      for (const auto& c : conflicts_)
        if (!met(c)) {
          open = true;
          for (int s : c) ++count[s];
        }
      if (!open) break;
      in[std::max_element(count.begin(), count.end()) - count.begin()] = true;
    }
    for (size_t s = 0; s < in.size(); ++s) {
      if (!in[s] || cover_.columnLower[binary_[s]] > 0.5) continue;
      in[s] = false;
      if (!std::all_of(conflicts_.begin(), conflicts_.end(), met)) in[s] = true;
    }
    return in;
  }

  // A minimal conflict within `statements`, which conflict (QuickXplain).
  bool Conflict(const std::vector<int>& statements, std::vector<int>& conflict) {
    conflict.clear();
    failed_ = false;
    conflict = Explain({}, false, statements);
    std::sort(conflict.begin(), conflict.end());
    return !failed_;
  }

  // The part of c that, with the background b, no model keeps; b's own
  // conflict (none of c needed) when `added` and b conflicts already.
  std::vector<int> Explain(const std::vector<int>& b, bool added, const std::vector<int>& c) {
    if (failed_ || control_.Cancelled()) {
      failed_ = true;
      return {};
    }
    if (added) {
      const int keeps = Keeps(b);
      if (keeps < 0) failed_ = true;
      if (keeps <= 0) return {};
    }
    if (c.size() <= 1) return c;
    const std::vector<int> c1(c.begin(), c.begin() + c.size() / 2), c2(c.begin() + c.size() / 2, c.end());
    std::vector<int> b1 = b;
    b1.insert(b1.end(), c1.begin(), c1.end());
    const std::vector<int> d2 = Explain(b1, !c1.empty(), c2);
    std::vector<int> b2 = b;
    b2.insert(b2.end(), d2.begin(), d2.end());
    std::vector<int> d1 = Explain(b2, !d2.empty(), c1);
    d1.insert(d1.end(), d2.begin(), d2.end());
    return d1;
  }

  // Each solve of the program learns up to this many conflicts.
  static constexpr int kConflictsPerSolve = 16;

  const AnalysisProblem& p_;
  double discrimination_;
  const AnalysisControl& control_;
  MipProgram cover_;
  std::vector<int> binary_;  // per statement, its binary's column, -1 for none
  std::vector<std::vector<int>> conflicts_;  // learnt, each ascending
  std::vector<int> incumbent_;               // the first set to give up found, not proven the smallest
  int excluded_ = 0;                         // sets cut off
  int forced_ = 0;                           // statements no model keeps on their own
  int lowerBound_ = 0;                       // the first set has at least this many statements
  bool failed_ = false;
  long long lpsSolved_ = 0;
  LpData lp_;
  std::unique_ptr<LpSession> elastic_;
  std::vector<double> cost_;
  std::vector<std::vector<int>> elasticity_;  // per statement, its elastic columns
  // A least cost of the elasticities above this misses a statement.
  static constexpr double kMissed = 1e-9;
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
  ResolutionReport report;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Resolutions, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  const ConsistencyReport consistency = CheckConsistency(p, control);
  if (consistency.status != AnalysisStatus::Done) {
    report.status = consistency.status;
    return report;
  }
  report.status = AnalysisStatus::Done;
  if (consistency.consistent) return report;  // nothing needs to go
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(std::max(0.0, control.timeLimit)));
  ResolutionSearch search(p, std::max(0.0, control.discrimination), control);
  bool helps = false;
  const AnalysisStatus started = search.Start(deadline, helps);
  if (started != AnalysisStatus::Done) {
    report.status = started;
    return report;
  }
  // Not even the statements that cannot go hold together: nothing to give up helps.
  if (!helps) return report;
  for (int found = 0; found < maxSets;) {
    control.Report(found, maxSets);
    std::vector<int> set;
    const MipStatus next = search.Next(deadline, set);
    if (next == MipStatus::Cancelled) {
      report.status = AnalysisStatus::Cancelled;
      return report;
    }
    // No set is left once one is cut off; before, a set to give up is at hand,
    // so a program without a solution is a fault of the search, not a proof.
    if (next == MipStatus::Infeasible && found == 0) {
      report.status = AnalysisStatus::Failed;
      return report;
    }
    if (next == MipStatus::Infeasible) break;
    if (next == MipStatus::Unfinished) {
      report.proven = false;
      if (found == 0) report.lowerBound = search.LowerBound();
      break;
    }
    if (next == MipStatus::Feasible) {
      report.sets.push_back(set);
      report.proven = false;
      report.lowerBound = std::min(search.LowerBound(), static_cast<int>(set.size()));
      break;
    }
    if (next != MipStatus::Optimal) {
      report.status = AnalysisStatus::Failed;
      return report;
    }
    report.sets.push_back(set);
    if (found == 0) report.lowerBound = static_cast<int>(set.size());
    ++found;
    search.Exclude(set);
  }
  control.Report(maxSets, maxSets);
  return report;
}

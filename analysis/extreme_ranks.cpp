#include "analysis/extreme_ranks.h"

#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "analysis/glpk_problem.h"
#include "analysis/parallel.h"

// For alternative a, over the columns x of the bounded ranking LP (the
// compatible models) and one binary per other alternative b whose place
// relative to a is open:
//   best:  U(b) - U(a) - M_b·y_b <= tol, minimising Σ y_b: y_b = 0 keeps b
//          from lying above a. M_b = max_t (coef_b - coef_a)_t bounds U(b) - U(a),
//          the increments being non-negative and adding up to 1.
//   worst: U(a) - U(b) + M'_b·z_b <= M'_b + tol, maximising Σ z_b: z_b = 1 puts
//          b at a's utility or above. M'_b = max_t (coef_a - coef_b)_t.
// The big-M rows bound one difference of utilities each, and their M is the
// least that holds for every model, so the relaxation stays tight.

namespace {

// The bounded ranking LP as a GLPK problem: equality rows, non-negative columns.
GlpProblem LoadLp(const LpData& lp) {
  GlpProblem g(glp_create_prob());
  glp_add_rows(g.get(), lp.rows);
  glp_add_cols(g.get(), lp.cols);
  for (int r = 0; r < lp.rows; ++r) glp_set_row_bnds(g.get(), r + 1, GLP_FX, lp.rhs[r], lp.rhs[r]);
  for (int c = 0; c < lp.cols; ++c) glp_set_col_bnds(g.get(), c + 1, GLP_LO, 0.0, 0.0);
  std::vector<int> ia{0}, ja{0};
  std::vector<double> ar{0.0};
  for (const LpEntry& e : lp.entries) {
    ia.push_back(e.row + 1);
    ja.push_back(e.col + 1);
    ar.push_back(e.value);
  }
  glp_load_matrix(g.get(), static_cast<int>(ar.size()) - 1, ia.data(), ja.data(), ar.data());
  return g;
}

// A binary of one alternative's program and the row it switches.
struct Switch {
  int column = 0;
  int row = 0;
};

class RankProgram {
 public:
  RankProgram(const AnalysisProblem& p, const LpData& lp) : p_(p), g_(LoadLp(lp)), baseRows_(lp.rows), baseCols_(lp.cols) {}

  // Adds the row of the pair (a, b): sign = 1 for the best rank, -1 for the worst.
  void AddPair(int a, int b, bool best) {
    const auto& ca = p_.alternatives[a].coef;
    const auto& cb = p_.alternatives[b].coef;
    std::vector<int> index{0};
    std::vector<double> value{0.0};
    double m = 0.0;
    for (int t = 0; t < p_.increments; ++t) {
      const double d = best ? cb[t] - ca[t] : ca[t] - cb[t];
      m = std::max(m, d);
      if (d != 0.0) {
        index.push_back(t + 1);
        value.push_back(d);
      }
    }
    const int col = glp_add_cols(g_.get(), 1);
    glp_set_col_kind(g_.get(), col, GLP_BV);
    glp_set_obj_coef(g_.get(), col, 1.0);
    index.push_back(col);
    value.push_back(best ? -m : m);
    const int row = glp_add_rows(g_.get(), 1);
    glp_set_mat_row(g_.get(), row, static_cast<int>(index.size()) - 1, index.data(), value.data());
    glp_set_row_bnds(g_.get(), row, GLP_UP, 0.0, (best ? 0.0 : m) + kPreferenceTolerance);
    ++pairs_;
  }

  // Solves for Σ binaries, minimised for the best rank, maximised for the
  // worst: 1 solved (proven false when the time ran out), 0 failed, -1 cancelled.
  int Solve(bool best, const AnalysisControl& control, double seconds, int& value, bool& proven) {
    value = 0;
    proven = true;
    if (pairs_ == 0) return 1;
    glp_set_obj_dir(g_.get(), best ? GLP_MIN : GLP_MAX);
    glp_iocp parm;
    glp_init_iocp(&parm);
    parm.presolve = GLP_ON;
    parm.msg_lev = GLP_MSG_OFF;
    parm.tm_lim = static_cast<int>(std::max(10.0, seconds * 1000.0));
    parm.cb_func = TerminateWhenCancelled;
    parm.cb_info = const_cast<AnalysisControl*>(&control);
    const int ret = glp_intopt(g_.get(), &parm);
    if (ret == GLP_ESTOP || control.Cancelled()) return -1;
    const int status = glp_mip_status(g_.get());
    if (status != GLP_OPT && status != GLP_FEAS) {
      // Out of time before any solution: the other end of the range is all that is sure.
      if (ret != GLP_ETMLIM) return 0;
      proven = false;
      value = best ? pairs_ : 0;
      return 1;
    }
    proven = status == GLP_OPT && ret != GLP_ETMLIM;
    value = static_cast<int>(glp_mip_obj_val(g_.get()) + 0.5);
    return 1;
  }

  int Pairs() const { return pairs_; }

  // Back to the bounded LP alone.
  void Clear() {
    const int rows = glp_get_num_rows(g_.get()) - baseRows_;
    const int cols = glp_get_num_cols(g_.get()) - baseCols_;
    std::vector<int> index(1);
    for (int r = 0; r < rows; ++r) index.push_back(baseRows_ + r + 1);
    if (rows > 0) glp_del_rows(g_.get(), rows, index.data());
    index.assign(1, 0);
    for (int c = 0; c < cols; ++c) index.push_back(baseCols_ + c + 1);
    if (cols > 0) glp_del_cols(g_.get(), cols, index.data());
    pairs_ = 0;
  }

 private:
  const AnalysisProblem& p_;
  GlpProblem g_;
  int baseRows_, baseCols_;
  int pairs_ = 0;
};

// What the relations say of b against a: 1 b always counts, 0 never, -1 open.
int Settled(const PreferenceReport* r, int a, int b, bool best) {
  if (!r || r->status != AnalysisStatus::Done) return -1;
  if (best) {
    if (r->Necessary(a, b)) return 0;  // b never above a
    if (!r->Possible(a, b)) return 1;  // b always above a
  } else {
    if (r->Necessary(b, a)) return 1;  // b always at a or above
    if (!r->Possible(b, a)) return 0;  // b never reaches a
  }
  return -1;
}

}  // namespace

ExtremeRankReport FindExtremeRanks(const AnalysisProblem& p, const AnalysisControl& control,
                                   const PreferenceReport* preferences) {
  ExtremeRankReport report;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Ranks, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  CompatibleModels set(p, control);
  if (!set.Open()) return report;
  report.compatible = set.Summary();
  const int n = static_cast<int>(p.alternatives.size());
  report.ranks.resize(n);
  const auto start = std::chrono::steady_clock::now();
  // The alternatives are shared among threads of their own, each with its
  // program over the bounded LP; each thread releases its GLPK environment
  // before it ends. The time cap is shared among the programs still to solve.
  std::atomic<int> next{0}, started{0}, done{0}, programs{0};
  std::atomic<bool> cancelled{false}, failed{false}, unproven{false};
  std::mutex reportLock;
  const LpData& lp = set.Lp().lp;
  const int workers = std::max(1, std::min(ThreadCount(control.threads), n));
  auto work = [&] {
    glp_term_out(GLP_OFF);
    try {
      RankProgram program(p, lp);
      for (int a = next++; a < n && !cancelled && !failed; a = next++) {
        ExtremeRank rank;
        rank.alternative = a;
        for (bool best : {true, false}) {
          if (control.Cancelled()) {
            cancelled = true;
            break;
          }
          int forced = 0;
          program.Clear();
          for (int b = 0; b < n; ++b) {
            if (b == a) continue;
            const int settled = Settled(preferences, a, b, best);
            if (settled < 0)
              program.AddPair(a, b, best);
            else
              forced += settled;
          }
          const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          // The programs still to solve share what is left, as many at a time as there are threads.
          const double remaining = std::max(0.0, kExtremeRankTimeFactor * control.timeLimit - spent);
          const int left = std::max(1, 2 * n - started++);
          const double seconds = std::min(remaining, remaining * workers / left);
          int value = 0;
          bool proven = true;
          const int solved = program.Solve(best, control, seconds, value, proven);
          if (solved < 0) {
            cancelled = true;
            break;
          }
          if (solved == 0) {
            failed = true;
            break;
          }
          if (!proven) unproven = true;
          programs += program.Pairs() > 0;
          (best ? rank.best : rank.worst) = 1 + forced + value;
        }
        if (cancelled || failed) break;
        report.ranks[a] = rank;
        std::lock_guard<std::mutex> lock(reportLock);
        control.Report(++done, n);
      }
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    glp_free_env();
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < workers; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those running share the rest
    }
  }
  // Not even one thread to be had: the work runs here (nothing else of the
  // analyses holds a GLPK object to lose with the environment).
  if (pool.empty()) work();
  for (auto& t : pool) t.join();
  if (cancelled) {
    report.status = AnalysisStatus::Cancelled;
    return report;
  }
  if (failed) return report;
  report.programsSolved = programs;
  report.proven = !unproven;
  report.status = AnalysisStatus::Done;
  return report;
}

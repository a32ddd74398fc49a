/*
 * Draws random problems from one generator, solves each as a full run, and then cross-checks the
 * run from outside. A watcher copies every LP the run shows; afterwards each copy is solved alone
 * by both engines, and the objectives are compared with each other and with the run's report.
 * Findings are counted in the figures and described to onFault, and checking goes on after them.
 * Because the generator is shared by all problems, a given problem depends on every draw made
 * before it, so changing any draw changes all later problems.
 */
#include "solve_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "model/index_fault.h"
#include "model/problem.h"
#include "port/platform.h"
#include "solver/lp_engine.h"
#include "solve_support.h"

namespace {

// Answers every question Yes (an offered model is accepted) and never asks to stop.
class CheckPlatform : public kor::Platform {
 public:
  CheckPlatform() : previous_(kor::InstallPlatform(this)) {}
  ~CheckPlatform() override { kor::InstallPlatform(previous_); }
  CheckPlatform(const CheckPlatform&) = delete;
  CheckPlatform& operator=(const CheckPlatform&) = delete;

  int Message(kor::MessageKind, kor::Owner, const std::string&) override { return 1; }

 private:
  kor::Platform* previous_;
};

struct Options {
  int mode;  // 0 automatic, 1 user threshold, 2 intensities
  int concave;
  int ideal;
  int antiIdeal;
  EngineKind engine;
};

// Problem number k takes option combination k modulo their number, so that every combination is met.
Options OptionsOf(int k) {
  const EngineKind engines[] = {EngineKind::Auto, EngineKind::Tableau, EngineKind::Library};
  Options o{};
  // k is read as a number with mixed bases 3, 2, 2, 2 and 3, which gives 72 combinations before
  // they repeat. For k = 41: mode 2 leaves 13, concave 1 leaves 6, ideal 0 leaves 3, anti-ideal 1
  // leaves 1, and engine 1 is Tableau.
  o.mode = k % 3;
  k /= 3;
  o.concave = k % 2;
  k /= 2;
  o.ideal = k % 2;
  k /= 2;
  o.antiIdeal = k % 2;
  k /= 2;
  o.engine = engines[k % 3];
  return o;
}

// Evaluations on a coarse grid, so that alternatives share values and
// breakpoints, ranked by a hidden additive model, with noise in every second
// problem so that some rankings cannot be reproduced, in classes of random sizes.
void RandomProblem(std::mt19937& random, SolvableProblem& problem, bool noisy) {
  std::uniform_int_distribution<int> criteria(2, 4), alternatives(4, 12), breaks(2, 5), kind(0, 1), value(0, 20),
      classBreak(0, 2);
  std::uniform_real_distribution<float> weight(0.1f, 1.0f), noise(-20.0f, 20.0f);
  const int m = criteria(random), n = alternatives(random);
  std::vector<float> w(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) {
    problem.AppendCriterion("c" + std::to_string(j));
    problem.criteria[j].SetDirection(kind(random));
    problem.criteria[j].SetBreaks(breaks(random));
    w[j] = weight(random);
  }
  std::vector<std::pair<float, int>> scored;
  for (int i = 0; i < n; ++i) {
    problem.AppendAlternative("a" + std::to_string(i));
    float score = noisy ? noise(random) : 0.0f;
    for (int j = 0; j < m; ++j) {
      const float v = static_cast<float>(value(random)) * 5.0f;
      problem.alternatives[i][j] = v;
      // On a cost criterion a low value is good, so it is mirrored on the 0 to 100 scale: 30
      // scores as 70.
      score += w[j] * (problem.criteria[j].CrKind == 1 ? v : 100.0f - v);
    }
    scored.push_back({score, i});
  }
  std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  problem.ranking.Allocate(n);
  int flag = 0;
  for (int k = 0; k < n; ++k) {
    // The flag flips where a new class begins, about two times in three; neighbours with equal
    // flags share a class. Flags 0, 0, 1, 0 mean classes of 2, 1 and 1 alternatives.
    if (k > 0 && classBreak(random) > 0) flag = 1 - flag;
    problem.ranking.alternativeIndex[k] = scored[k].second;
    problem.ranking.classFlag[k] = flag;
  }
}

// Strictly decreasing intensities within (0, 1], one per class.
std::vector<float> RandomIntensities(std::mt19937& random, int classes) {
  std::uniform_real_distribution<float> gap(0.02f, 0.3f);
  std::vector<float> values;
  // The first value lies between about 0.85 and 0.99, and all later steps together take off less
  // than 0.3, since each is divided by the number of classes. The floor below itself falls from
  // class to class, so the values would stay positive and decreasing even if it were reached.
  float v = 1.0f - gap(random) * 0.5f;
  for (int c = 0; c < classes; ++c) {
    values.push_back(std::max(v, 0.001f * static_cast<float>(classes - c)));
    v = values.back() - gap(random) / static_cast<float>(classes);
  }
  return values;
}

struct WatchedLp {
  std::string name;
  LpData lp;
};

// Finds the report row of a watched LP by its name: "postopt12" is row 12 of the postoptimality
// rows, and any other name is looked up among the passes by the number after its first four
// characters. The pointer leads into report and is null when no row has that number.
const SolveStepReport* RowOf(const SolveReport& report, const std::string& name) {
  const bool post = name.rfind("postopt", 0) == 0;
  const std::vector<SolveStepReport>& rows = post ? report.postopt : report.passes;
  const int number = std::atoi(name.c_str() + (post ? 7 : 4));
  for (const SolveStepReport& row : rows)
    if (row.number == number) return &row;
  return nullptr;
}

struct Independent {
  bool solved = false;
  double objective = 0;
};

// Solves the LP in a session of its own, so no state of the run is reused. A claimed optimum
// counts as solved only if its point also passes CheckSolution; the objective is filled in
// regardless, so read it only when solved is true.
Independent SolveAlone(const LpData& lp, EngineKind engine) {
  Independent result;
  std::unique_ptr<LpSession> session = OpenLp(lp, engine);
  const LpResult r = session->Solve({});
  result.solved = r.status == LpStatus::Optimal && CheckSolution(lp, r.x);
  result.objective = r.objective;
  return result;
}

// Relative for large objectives and nearly absolute around zero, where the added 1 also prevents
// division by zero. For 1000 and 1000.001 it gives about 1e-6, above kObjectiveTolerance.
double Difference(double a, double b) { return std::fabs(a - b) / (1.0 + std::max(std::fabs(a), std::fabs(b))); }

std::string Describe(int k, const Options& o, const std::string& what) {
  return "problem " + std::to_string(k) + " (mode " + std::to_string(o.mode) + ", concave " +
         std::to_string(o.concave) + ", ideal " + std::to_string(o.ideal) + ", anti-ideal " +
         std::to_string(o.antiIdeal) + ", engine " + EngineName(o.engine) + "): " + what;
}

}  // namespace

SolveCheckFigures CheckRandomSolves(int count, unsigned seed, const std::function<void(const std::string&)>& onFault) {
  SolveCheckFigures figures;
  const auto start = std::chrono::steady_clock::now();
  std::mt19937 random(seed);
  for (int k = 0; k < count; ++k) {
    const Options o = OptionsOf(k);
    CheckPlatform platform;
    const long faultsBefore = IndexFaultCount();
    SolvableProblem problem;
    // Noise alternates in blocks of 72, the number of option combinations: problems 0 to 71 have
    // none, 72 to 143 have it. Each combination is thus met both ways once count reaches 144.
    RandomProblem(random, problem, (k / 72) % 2 == 1);
    // A skipped problem still uses up its k and its random draws, but is not counted in
    // figures.problems.
    if (!CheckSolvable(problem) || !problem.CleanRanking()) continue;
    ++figures.problems;
    problem.concaveFunctions = o.concave;
    problem.engineKind = o.engine;
    RunMode options;
    // The ideal and anti-ideal options are passed on only in automatic mode, although Describe
    // prints them for every mode.
    if (o.mode == 0) {
      problem.useIdeal = o.ideal;
      problem.useAntiIdeal = o.antiIdeal;
    } else if (o.mode == 1) {
      const float thresholds[] = {0.01f, 0.05f, 0.1f};
      options.userThreshold = true;
      // Dividing by 3 first removes the mode from k; otherwise k % 3 would be 1 here each time.
      // Problems 1, 4 and 7 get 0.01, 0.05 and 0.1.
      options.threshold = thresholds[(k / 3) % 3];
    } else {
      problem.ranking.SetClassIntensities(RandomIntensities(random, problem.ranking.ClassCount()));
      problem.ranking.intensitiesOn = 1;
      problem.useIntensities = 1;
    }
    std::vector<WatchedLp> watched;
    // The LP is copied because it is solved again only after the run has returned.
    options.lpWatcher = [&watched](const std::string& name, const LpData& lp) { watched.push_back({name, lp}); };
    const SolveReport report = SolveAndStore(problem, nullptr, nullptr, options);
    // Taken before the LPs are solved alone, so the count covers building the problem and the run
    // itself.
    const int indexFaults = static_cast<int>(IndexFaultCount() - faultsBefore);
    figures.indexErrors += indexFaults;
    if (indexFaults > 0) onFault(Describe(k, o, "an index error"));

    if (problem.modelAccepted) {
      ++figures.accepted;
      double total = 0;
      bool falls = false;
      for (int i = 0; i < problem.criteriaInUse; ++i) {
        const Criterion& c = problem.criteria[i];
        // Utilities must start at exactly 0 and may stay level but not fall from one breakpoint to
        // the next. The last one is the criterion's maximum, and these maxima must sum to 1.
        for (int t = 1; t < c.Breaks; ++t) falls = falls || c.utilities.Row[t] < c.utilities.Row[t - 1];
        falls = falls || c.utilities.Row[0] != 0.0f;
        total += c.utilities.Row[c.Breaks - 1];
      }
      // Written as a negated <= so that a NaN total is reported too; a plain > would let it pass.
      if (falls || !(std::fabs(total - 1.0) <= kNormalisationTolerance)) {
        ++figures.notNormalised;
        onFault(Describe(k, o, "accepted model with maxima summing to " + std::to_string(total) +
                                   (falls ? ", a utility falling" : "")));
      }
    }

    for (const WatchedLp& w : watched) {
      const SolveStepReport* row = RowOf(report, w.name);
      // A run the user did not stop solves every LP it shows.
      const bool runSolved = row && row->solved;
      const Independent tableau = SolveAlone(w.lp, EngineKind::Tableau);
      const Independent library = SolveAlone(w.lp, EngineKind::Library);
      ++figures.lps;
      if (!tableau.solved || !library.solved) {
        ++figures.engineFailures;
        onFault(Describe(k, o, w.name + ": the " + (tableau.solved ? "library" : "tableau") + " alone finds no solution"));
      }
      // Counts against the run only if some engine can solve the LP. When neither can, it is an
      // engine failure alone.
      if (!runSolved && (tableau.solved || library.solved)) {
        ++figures.runFailures;
        onFault(Describe(k, o, w.name + ": the run found no solution"));
      }
      if (!tableau.solved || !library.solved) continue;
      double difference = Difference(tableau.objective, library.objective);
      // The run's own objective, as the report keeps it (rounded to float), against the other engine's, rounded alike.
      if (runSolved && row->hasObjective) {
        // The run's objective is set against the engine it did not use, so the comparison is
        // between two different solvers.
        const double other = row->engine == EngineKind::Library ? tableau.objective : library.objective;
        difference = std::max(difference, Difference(row->objective, static_cast<float>(other)));
      }
      figures.largestDifference = std::max(figures.largestDifference, difference);
      if (difference > kObjectiveTolerance) {
        ++figures.mismatches;
        onFault(Describe(k, o, w.name + ": objectives " + std::to_string(tableau.objective) + " (tableau), " +
                                   std::to_string(library.objective) + " (library)" +
                                   (row && row->hasObjective ? ", " + std::to_string(row->objective) + " (run)" : "")));
      }
    }
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return figures;
}

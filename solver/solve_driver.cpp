#include "solver/solve_driver.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "solver/working_problem.h"
#include "model/reference_fit.h"
#include "port/messages.h"
#include "solver/function_set.h"
#include "solver/postoptimality.h"

namespace {

// One slot per threshold and one to spare.
constexpr int kSearchSlots = kSearchSteps + 1;
constexpr int kUserSlots = 3;
// The threshold the search starts from, and the one an intensity solve falls
// back on when no threshold was ever chosen.
constexpr float kStartThreshold = 0.1f;
// The automatic mode offers a function for acceptance from this coefficient on.
constexpr double kAcceptBound = 0.7;
constexpr float kUserAcceptBound = 0.75f;
constexpr float kUserPostoptTolerances[] = {0.0f, 0.01f};

// The criteria in use whose weight (the utility at the last breakpoint) is
// not 0 beyond the tie tolerance: an engine's weight of 1e-17 is another
// engine's 0, and the choice among tied passes must not hang on it.
int WeightedCriteria(const Problem& problem) {
  int count = 0;
  for (int j = 0; j < problem.criteriaInUse && j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[static_cast<size_t>(j)];
    if (c.Breaks >= 1 && c.utilities.VarNumber >= c.Breaks && UtilityBeyond(c.utilities.Row[c.Breaks - 1], 0.0)) ++count;
  }
  return count;
}

void BeepIf(const WorkingProblem& problem, int type) {
  if (problem.options.sound) problem.Beep(type);
}

}  // namespace

void SearchThresholds(int classes, int extremes, float thresholds[kSearchSteps]) {
  const int R = extremes ? classes : classes + 1;
  thresholds[0] = static_cast<float>(1.0 / R);
  thresholds[1] = static_cast<float>(1.0 / (2.0 * R));
  thresholds[2] = static_cast<float>(1.0 / (3.0 * R));
  thresholds[3] = 0.01f;
}

int ChooseSearchFunction(const Arr1D<float>& kendall, const Arr1D<int>& nonZero, int stored) {
  // Coefficients compare with the tolerance of tied utilities: the engines'
  // solutions of one LP differ in the last digits, and so may the pairs they
  // tie, and a coefficient that rounding alone lifts must not win.
  int b = 0;
  float K = kendall[0];
  for (int f = 1; f < stored && K != 1.0f; ++f)
    if (UtilityBeyond(kendall[f], K)) {
      K = kendall[f];
      b = f;
    }
  int bestCount = nonZero[b];
  for (int f = 0; f < stored; ++f)
    if (f != b && UtilitiesTie(kendall[f], K) && nonZero[f] > bestCount) {
      bestCount = nonZero[f];
      b = f;
    }
  return b;
}

int AcceptAutomatic(WorkingProblem& problem, float K) {
  const bool intensities = problem.options.mode == ThresholdMode::Intensities;
  if (K == 1.0f) {
    if (!intensities) {
      BeepIf(problem, 0);
      problem.Tell("The function found fits your ranking ");
    }
    return 1;
  }
  // The bound is a double: a coefficient of 0.7 computed in single precision lies below it.
  if (!intensities && static_cast<double>(K) >= kAcceptBound) {
    BeepIf(problem, 0);
    return problem.Ask(FormatMessage("The function found has Kendall's coeff.=%.2f\n%s\n%s", K,
                                   InvertedPairsText(FitToReference(problem.problem).invertedPairs).c_str(),
                                   "Do you accept it?"));
  }
  BeepIf(problem, 0);
  problem.Tell("No function found!");
  return 0;
}

int UserThresholdVerdict(WorkingProblem& problem, int a, float K) {
  if (a == -1) return a;
  if (K == 1.0f) {
    problem.Tell("The function found fits your preferences!");
    return a;
  }
  if (K >= kUserAcceptBound)
    return problem.Ask(FormatMessage("The Kendall=%.3f\n%s\nDo you accept the function?", K,
                                   InvertedPairsText(FitToReference(problem.problem).invertedPairs).c_str()));
  problem.Tell("No function found...");
  return 0;
}

int IntensityVerdict(const WorkingProblem& problem, int a, float K, float E) {
  if (a <= 0 || K != 1.0f) {
    problem.Tell("No function fits your preferences!");
    return 0;
  }
  if (E == 0.0f) {
    problem.Tell("The function found fits your preferences and intensities");
    return a;
  }
  return problem.Ask(
              "The function found fits your preferences and intensities\nbut doesn't fit your intensities.\n"
              "Do you accept the function?");
}

int WorkingProblem::FindFirstFunction(float& kendall, float& RightV, float& Er, PostoptStart* chosen) {
  const int Q = problem.ranking.ClassCount();
  chosenThreshold_ = kStartThreshold;
  FunctionSet KORSet;
  Arr1D<float> RightValues;
  Arr1D<int> NonZeroUT;
  Arr1D<float> Errors;
  // Without its function set the search could not record what it solves: it solves nothing.
  if (!KORSet.Produce(kSearchSlots, this) || !RightValues.Produce(kSearchSlots) || !NonZeroUT.Produce(kSearchSlots) ||
      !Errors.Produce(kSearchSlots))
    return 0;

  float TestVAL[kSearchSteps];
  SearchThresholds(Q, options.ideal || options.antiIdeal, TestVAL);
  problem.PlaceAllBreakpoints();
  // The LP of every pass has the same rows and columns: one that cannot be
  // formed (nothing to rank) cannot be formed at any threshold.
  const std::shared_ptr<const RankingFormulation> formulation = Formulation();
  if (!formulation->CanForm()) return 0;
  // Every pass starts from a start of its own: they are solved side by side
  // and shown in turn, up to a pass that fits or fails.
  LpJobs jobs(ThreadsForLps(*formulation));
  for (float threshold : TestVAL) jobs.Add(PassLpWork(formulation, ParametersAt(threshold), setup));

  // Per slot, the solve of its pass: the post-optimality analysis starts from the chosen one's.
  std::vector<std::shared_ptr<const LpOutcome>> solves(kSearchSlots);
  auto record = [&](int slot, float threshold) {
    solves[slot] = last;
    RightValues[slot] = threshold;
    NonZeroUT[slot] = WeightedCriteria(problem);
    Errors[slot] = GoalValue();
    ShowKendall(KORSet.kendall[slot]);
  };
  auto choose = [&](int slot) {
    kendall = KORSet.kendall[slot];
    RightV = RightValues[slot];
    Er = Errors[slot];
    chosenThreshold_ = RightV;
    if (chosen) *chosen = PostoptStart{formulation, ParametersAt(RightV), solves[slot]};
  };

  int stopped = 0;
  int goOn = 1;
  ShowStep(TestVAL[0]);
  const int first = ShowLp(jobs, 0);
  if (first > 0 && TakeSolution()) {
    ComputeUtilities();
    KORSet.LoadFirstFunction();
    record(0, TestVAL[0]);
    if (KORSet.kendall[0] == 1.0f) {
      choose(0);
      return 1;
    }
  } else {
    goOn = 0;
    if (first < 0) stopped = 1;
  }
  for (int pass = 2; goOn && !stopped && pass <= kSearchSteps; ++pass) {
    ShowStep(TestVAL[pass - 1]);
    const int S = ShowLp(jobs, pass - 1);
    if (S < 0) stopped = 1;
    if (S <= 0 || !TakeSolution()) continue;
    ComputeUtilities();
    if (KORSet.LoadNextFunction()) record(KORSet.activeFunction - 1, TestVAL[pass - 1]);
  }
  jobs.Drop();
  if (stopped) return -1;
  if (KORSet.activeFunction == 0) return 0;

  const int b = ChooseSearchFunction(KORSet.kendall, NonZeroUT, KORSet.activeFunction);
  KORSet.ImportFunction(b);
  choose(b);
  return 1;
}

int WorkingProblem::SolveAutomatic() {
  // The caller's check (CheckSolvable) passed: the criteria in use stand first.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  if (!CleanRanking()) return 0;
  AddExtremeAlternatives();
  problem.PlaceAllBreakpoints();

  int stopped = 0;
  {
    float K = 0.0f, delta = 0.0f, F = 0.0f;
    PostoptStart start;
    const int S = FindFirstFunction(K, delta, F, &start);
    if (S < 0) stopped = 1;
    problem.modelAccepted = 0;
    if (S > 0) {
      chosenThreshold_ = delta;
      if (K < 1.0f) {
        FunctionSet chosen;
        chosen.Produce(1, this);
        chosen.LoadFirstFunction();
        float postK = -2.0f;  // stays below every coefficient when the analysis finds nothing
        float postError = F;
        float postErrorSum = F;
        if (RunPostOptimality(start, F, K, postK, postError, &postErrorSum) == -1) {
          stopped = 1;
        } else if (postK >= K) {
          K = postK;
          F = postErrorSum;
        } else {
          chosen.ImportFunction(0);
        }
      }
      recorder.Chose(K, F, true, chosenThreshold_);
      if (!stopped) problem.modelAccepted = AcceptAutomatic(*this, K);
    }
  }
  RemoveExtremeAlternatives();
  return !stopped && problem.modelAccepted == 1 ? 1 : 0;
}

int WorkingProblem::SolveWithThreshold(float RV, float& kendall) {
  // The slots must have the layout of the criteria the LP will use.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  FunctionSet set;
  if (!set.Produce(kUserSlots, this)) return -1;

  chosenThreshold_ = RV;
  problem.PlaceAllBreakpoints();
  const std::shared_ptr<const RankingFormulation> formulation = Formulation();
  const FormulationParameters parameters = ParametersAt(RV);
  LpJobs pass(1);
  if (formulation->CanForm()) pass.Add(PassLpWork(formulation, parameters, setup));
  ShowStep(RV);
  const int S = formulation->CanForm() ? ShowLp(pass, 0) : 0;
  if (S <= 0 || !TakeSolution()) {
    // A stop is the user's own doing, and a solve without a trustworthy solution has said so; anything else is said.
    if (S == 0) TellError(kNotSolvedReliably);
    return -1;
  }
  ComputeUtilities();
  set.LoadFirstFunction();
  const std::shared_ptr<const LpOutcome> passSolve = last;
  const float F = GoalValue();
  const float K = set.kendall[0];
  ShowKendall(K);
  // Per slot, the sum of errors of its function.
  float errorSums[kUserSlots] = {F};

  int result = 1;
  if (K != 1.0f) {
    ShowPostopt();
    // Both start from the pass's solve: side by side, shown in turn.
    LpJobs post(ThreadsForLps(*formulation));
    for (float teta : kUserPostoptTolerances) post.Add(PostOptimalityLpWork(formulation, parameters, F, teta, passSolve, setup));
    for (int i = 0; i < static_cast<int>(std::size(kUserPostoptTolerances)); ++i) {
      ShowStep(kUserPostoptTolerances[i]);
      const int postS = ShowLp(post, i);
      if (postS < 0) {
        result = -1;
        break;
      }
      // A pass that fails ends the passes; the functions found so far are still chosen from.
      if (postS == 0 || !TakeSolution()) {
        TellError(kPostoptFailed);
        break;
      }
      ComputeUtilities();
      if (set.LoadNextFunction()) errorSums[set.activeFunction - 1] = ErrorSum();
      ShowKendall(set.kendall[set.activeFunction - 1]);
    }
    post.Drop();
  }
  const int best = ChooseBestFunction(set.kendall, set.activeFunction);
  set.ImportFunction(best);
  kendall = set.kendall[best];
  recorder.Chose(kendall, errorSums[best], true, RV);
  return result;
}

int WorkingProblem::SolveWithIntensities(float& fError, float& kendall) {
  // Rows without a usable intensity difference ask for the threshold; before any was chosen, the search's start.
  if (!(chosenThreshold_ > 0.0f)) chosenThreshold_ = kStartThreshold;
  // The breakpoints follow the found ranges of the criteria in use.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  const std::shared_ptr<const RankingFormulation> formulation = Formulation();
  int S = 0;
  if (formulation->CanForm()) {
    LpJobs pass(1);
    pass.Add(PassLpWork(formulation, ParametersAt(chosenThreshold_), setup));
    ShowStep(-1.0f);
    S = ShowLp(pass, 0);
    if (S > 0 && TakeSolution()) {
      ComputeUtilities();
      fError = GoalValue();
      kendall = problem.ranking.Kendall();
      ShowKendall(kendall);
      recorder.Chose(kendall, fError, false, 0.0f);
    }
  }
  return S;
}

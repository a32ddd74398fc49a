#include "solver/solve_driver.h"

#include <cmath>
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

// Whether the last threshold of the search lies nearer the first than the one before it (by ratio).
bool StartsNearerTheFirst(const float thresholds[kSearchSteps]) {
  const float last = thresholds[kSearchSteps - 1];
  const float first = thresholds[0], before = thresholds[kSearchSteps - 2];
  if (!(last > 0.0f && first > 0.0f && before > 0.0f)) return false;
  return std::fabs(std::log(last / first)) < std::fabs(std::log(last / before));
}

void BeepIf(const WorkingProblem& problem, int type) {
  if (problem.beepAtEnd) problem.Beep(type);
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
  int b = 0;
  float K = kendall[0];
  for (int f = 1; f < stored && K != 1.0f; ++f)
    if (kendall[f] > K) {
      K = kendall[f];
      b = f;
    }
  int bestCount = nonZero[b];
  for (int f = 0; f < stored; ++f)
    if (f != b && kendall[f] == K && nonZero[f] > bestCount) {
      bestCount = nonZero[f];
      b = f;
    }
  return b;
}

int AcceptAutomatic(WorkingProblem& problem, float K) {
  if (K == 1.0f) {
    if (!problem.useIntensities) {
      BeepIf(problem, 0);
      problem.Tell("The function found fits your ranking ");
    }
    return 1;
  }
  // The bound is a double: a coefficient of 0.7 computed in single precision lies below it.
  if (!problem.useIntensities && static_cast<double>(K) >= kAcceptBound) {
    BeepIf(problem, 0);
    return problem.Ask(FormatMessage("The function found has Kendall's coeff.=%.2f\n%s\n%s", K,
                                   InvertedPairsText(FitToReference(problem).invertedPairs).c_str(),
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
                                   InvertedPairsText(FitToReference(problem).invertedPairs).c_str()));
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

int WorkingProblem::CleanRanking() {
  return Problem::CleanRanking([this](const std::string& text) { Message(kor::MessageKind::SystemInfo, text); });
}

int WorkingProblem::FindFirstFunction(float& kendall, float& RightV, float& Er) {
  const int Q = ranking.ClassCount();
  threshold = kStartThreshold;
  FunctionSet KORSet;
  Arr1D<float> RightValues;
  Arr1D<int> NonZeroUT;
  Arr1D<float> Errors;
  // Without its function set the search could not record what it solves: it solves nothing.
  if (!KORSet.Produce(kSearchSlots, this) || !RightValues.Produce(kSearchSlots) || !NonZeroUT.Produce(kSearchSlots) ||
      !Errors.Produce(kSearchSlots))
    return 0;

  float TestVAL[kSearchSteps];
  SearchThresholds(Q, useIdeal || useAntiIdeal, TestVAL);
  // Per slot, the final basis and solution of its pass: the post-optimality analysis starts from the chosen one's.
  std::vector<LpRunner::Kept> solves(kSearchSlots);
  auto record = [&](int slot) {
    solves[slot] = lpRunner.LastSolved();
    RightValues[slot] = threshold;
    NonZeroUT[slot] = CountDiscriminatingCriteria();
    Errors[slot] = lpRunner.GoalValue();
    ShowKendall(KORSet.kendall[slot]);
  };

  int stopped = 0;
  int goOn = 1;
  threshold = TestVAL[0];
  PlaceAllBreakpoints();
  if (FormRankingLp()) {
    ShowStep(threshold);
    const int S = SolveLp();
    if (S > 0 && TakeSolution(firstSurplusColumn)) {
      ComputeUtilities();
      KORSet.LoadFirstFunction();
      record(0);
      if (KORSet.kendall[0] == 1.0f) {
        kendall = KORSet.kendall[0];
        RightV = RightValues[0];
        Er = Errors[0];
        threshold = RightV;
        return 1;
      }
    } else {
      goOn = 0;
      if (S < 0) stopped = 1;
    }
  } else {
    // The LP of every pass has the same rows and columns: one that cannot be
    // formed (no memory for it, or nothing to rank) cannot be formed later either.
    goOn = 0;
  }
  const LpBasis firstPassBasis = lpRunner.FinalBasis();
  for (int pass = 2; goOn && !stopped && pass <= kSearchSteps; ++pass) {
    threshold = TestVAL[pass - 1];
    ShowStep(threshold);
    if (!FormRankingLp()) continue;
    // The thresholds fall from pass to pass but the last: it starts from the
    // pass of the nearest threshold.
    if (pass == kSearchSteps && StartsNearerTheFirst(TestVAL)) lpRunner.StartFrom(firstPassBasis);
    const int S = SolveLp();
    if (S < 0) stopped = 1;
    if (S <= 0 || !TakeSolution(firstSurplusColumn)) continue;
    ComputeUtilities();
    if (KORSet.LoadNextFunction()) record(KORSet.activeFunction - 1);
  }
  if (stopped) return -1;
  if (KORSet.activeFunction == 0) return 0;

  const int b = ChooseSearchFunction(KORSet.kendall, NonZeroUT, KORSet.activeFunction);
  lpRunner.SetAside(std::move(solves[b]));
  KORSet.ImportFunction(b);
  kendall = KORSet.kendall[b];
  RightV = RightValues[b];
  threshold = RightV;
  Er = Errors[b];
  return 1;
}

int WorkingProblem::SolveAutomatic() {
  // The caller's check (CheckSolvable) passed: the criteria in use stand first.
  criteriaInUse = BringCriteriaInUseForward();
  if (!CleanRanking()) return 0;
  AddExtremeAlternatives();
  PlaceAllBreakpoints();

  int stopped = 0;
  {
    float K = 0.0f, delta = 0.0f, F = 0.0f;
    const int S = FindFirstFunction(K, delta, F);
    if (S < 0) stopped = 1;
    modelAccepted = 0;
    if (S > 0) {
      threshold = delta;
      if (K < 1.0f) {
        FunctionSet chosen;
        chosen.Produce(1, this);
        chosen.LoadFirstFunction();
        float postK = -2.0f;  // stays below every coefficient when the analysis finds nothing
        float postError = F;
        float postErrorSum = F;
        if (RunPostOptimality(F, K, postK, postError, &postErrorSum) == -1) {
          stopped = 1;
        } else if (postK >= K) {
          K = postK;
          F = postErrorSum;
        } else {
          chosen.ImportFunction(0);
        }
      }
      recorder.Chose(K, F, true, threshold);
      if (!stopped) modelAccepted = AcceptAutomatic(*this, K);
    }
  }
  RemoveExtremeAlternatives();
  return !stopped && modelAccepted == 1 ? 1 : 0;
}

int WorkingProblem::SolveWithThreshold(float RV, float& kendall) {
  // The slots must have the layout of the criteria the LP will use.
  criteriaInUse = BringCriteriaInUseForward();
  FunctionSet set;
  if (!set.Produce(kUserSlots, this)) return -1;

  threshold = RV;
  PlaceAllBreakpoints();
  const int formed = FormRankingLp();
  ShowStep(RV);
  const int S = formed ? SolveLp() : 0;
  if (S <= 0 || !TakeSolution(firstSurplusColumn)) {
    // A stop is the user's own doing, and a solve without a trustworthy solution has said so; anything else is said.
    if (S == 0) TellError(kNotSolvedReliably);
    return -1;
  }
  ComputeUtilities();
  set.LoadFirstFunction();
  lpRunner.SetAside(lpRunner.LastSolved());
  const float F = lpRunner.GoalValue();
  const float K = set.kendall[0];
  ShowKendall(K);
  // Per slot, the sum of errors of its function.
  float errorSums[kUserSlots] = {F};

  int result = 1;
  if (K != 1.0f) {
    ShowPostopt();
    for (float teta : kUserPostoptTolerances) {
      const int postFormed = FormPostOptimalityLp(F, teta);
      ShowStep(teta);
      if (postFormed && set.activeFunction == 1) StartFirstPostoptLp(lpRunner, Lp, alternativesInUse, firstErrorColumn);
      const int postS = postFormed ? SolveLp() : 0;
      if (postS < 0) {
        result = -1;
        break;
      }
      // A pass that fails ends the passes; the functions found so far are still chosen from.
      if (postS == 0 || !TakeSolution(firstSurplusColumn)) {
        TellError(kPostoptFailed);
        break;
      }
      ComputeUtilities();
      if (set.LoadNextFunction()) errorSums[set.activeFunction - 1] = ErrorSum();
      ShowKendall(set.kendall[set.activeFunction - 1]);
    }
  }
  const int best = ChooseBestFunction(set.kendall, set.activeFunction);
  set.ImportFunction(best);
  kendall = set.kendall[best];
  recorder.Chose(kendall, errorSums[best], true, RV);
  return result;
}

int WorkingProblem::SolveWithIntensities(float& fError, float& kendall) {
  // Rows without a usable intensity difference ask for the threshold; before any was chosen, the search's start.
  if (!(threshold > 0.0f)) threshold = kStartThreshold;
  // The breakpoints follow the found ranges of the criteria in use.
  criteriaInUse = BringCriteriaInUseForward();
  PlaceAllBreakpoints();
  int S = 0;
  if (FormRankingLp()) {
    ShowStep(-1.0f);
    S = SolveLp();
    if (S > 0 && TakeSolution(firstSurplusColumn)) {
      ComputeUtilities();
      fError = lpRunner.GoalValue();
      kendall = ranking.Kendall();
      ShowKendall(kendall);
      recorder.Chose(kendall, fError, false, 0.0f);
    }
  }
  return S;
}

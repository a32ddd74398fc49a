#include "solver/solve_driver.h"

#include <cmath>
#include <utility>
#include <vector>

#include "model/problem.h"
#include "model/reference_fit.h"
#include "port/messages.h"
#include "solver/function_set.h"
#include "solver/postoptimality.h"

using kor::CurrentPlatform;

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

void BeepIf(int on, int type) {
  if (on) CurrentPlatform().Beep(type);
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

int AcceptAutomatic(Problem& problem, float K, kor::Owner pSB) {
  if (K == 1.0f) {
    if (!problem.useIntensities) {
      BeepIf(problem.beepAtEnd, 0);
      ShowInfo(pSB, "The function found fits your ranking ");
    }
    return 1;
  }
  // The bound is a double: a coefficient of 0.7 computed in single precision lies below it.
  if (!problem.useIntensities && static_cast<double>(K) >= kAcceptBound) {
    BeepIf(problem.beepAtEnd, 0);
    return AskYesNo(pSB, FormatMessage("The function found has Kendall's coeff.=%.2f\n%s\n%s", K,
                                   InvertedPairsText(FitToReference(problem).invertedPairs).c_str(),
                                   "Do you accept it?"));
  }
  BeepIf(problem.beepAtEnd, 0);
  ShowInfo(pSB, "No function found!");
  return 0;
}

int UserThresholdVerdict(Problem& problem, int a, float K, kor::Owner pSB) {
  if (a == -1) return a;
  if (K == 1.0f) {
    ShowInfo(pSB, "The function found fits your preferences!");
    return a;
  }
  if (K >= kUserAcceptBound)
    return AskYesNo(pSB, FormatMessage("The Kendall=%.3f\n%s\nDo you accept the function?", K,
                                   InvertedPairsText(FitToReference(problem).invertedPairs).c_str()));
  ShowInfo(pSB, "No function found...");
  return 0;
}

int IntensityVerdict(int a, float K, float E, kor::Owner pSB) {
  if (a <= 0 || K != 1.0f) {
    ShowInfo(pSB, "No function fits your preferences!");
    return 0;
  }
  if (E == 0.0f) {
    ShowInfo(pSB, "The function found fits your preferences and intensities");
    return a;
  }
  return AskYesNo(pSB,
              "The function found fits your preferences and intensities\nbut doesn't fit your intensities.\n"
              "Do you accept the function?");
}

int Problem::CheckSolvable() {
  criteriaInUse = BringCriteriaInUseForward();
  if (alternativeCount < 2) {
    ShowInfo("Too small number of alternatives ");
    return 0;
  }
  if (criteriaInUse < 2) {
    ShowInfo("Too small number of activated criteria");
    return 0;
  }
  return 1;
}

int Problem::CleanRanking() {
  FindValueRanges();
  MarkUsableAlternatives();
  int unusable = 0;
  for (int k = 0; k < ranking.entryCount; ++k) {
    const int alt = ranking.alternativeIndex[k];
    if (alt >= alternativeCount || (alt >= 0 && !alternatives[alt].IsUsed)) ++unusable;
  }
  if (unusable > 0) {
    ShowInfo(FormatMessage("I must delete (%d) not used alternatives in ranking.", unusable));
    while (DropUnusableEntry()) {
    }
  }
  return ranking.entryCount > 1 ? 1 : 0;
}

int Problem::FindFirstFunction(float& kendall, float& RightV, float& Er, kor::Owner pObj, kor::Owner pSB) {
  const int Q = ranking.ClassCount();
  threshold = kStartThreshold;
  kor::WaitCursor wait;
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
    ShowKendall(pSB, KORSet.kendall[slot]);
  };

  int stopped = 0;
  int goOn = 1;
  threshold = TestVAL[0];
  PlaceAllBreakpoints();
  if (FormRankingLp()) {
    ShowStep(pSB, threshold);
    const int S = SolveLp(pObj, pSB);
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
    ShowStep(pSB, threshold);
    if (!FormRankingLp()) continue;
    // The thresholds fall from pass to pass but the last: it starts from the
    // pass of the nearest threshold.
    if (pass == kSearchSteps && StartsNearerTheFirst(TestVAL)) lpRunner.StartFrom(firstPassBasis);
    const int S = SolveLp(pObj, pSB);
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

int Problem::SolveAutomatic(kor::Owner pObj, kor::Owner pSB) {
  criteriaInUse = BringCriteriaInUseForward();
  if (alternativeCount < 2) {
    ShowInfo(pSB, "Too small number of alternatives ");
    return 0;
  }
  if (criteriaInUse < 2) {
    ShowInfo(pSB, "Too small number of activated criteria");
    return 0;
  }
  if (!CleanRanking()) return 0;
  AddExtremeAlternatives();
  PlaceAllBreakpoints();

  int stopped = 0;
  {
    kor::WaitCursor wait;
    float K = 0.0f, delta = 0.0f, F = 0.0f;
    const int S = FindFirstFunction(K, delta, F, pObj, pSB);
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
        if (RunPostOptimality(F, K, postK, pObj, postError, pSB, &postErrorSum) == -1) {
          stopped = 1;
        } else if (postK >= K) {
          K = postK;
          F = postErrorSum;
        } else {
          chosen.ImportFunction(0);
        }
      }
      recorder.Chose(K, F, true, threshold);
      if (!stopped) modelAccepted = AcceptAutomatic(*this, K, pSB);
    }
  }
  RemoveExtremeAlternatives();
  return !stopped && modelAccepted == 1 ? 1 : 0;
}

int Problem::SolveWithThreshold(float RV, float& kendall, kor::Owner pObj, kor::Owner pSB) {
  kor::WaitCursor wait;
  // The slots must have the layout of the criteria the LP will use.
  criteriaInUse = BringCriteriaInUseForward();
  FunctionSet set;
  if (!set.Produce(kUserSlots, this)) return -1;

  threshold = RV;
  PlaceAllBreakpoints();
  const int formed = FormRankingLp();
  ShowStep(pSB, RV);
  const int S = formed ? SolveLp(pObj, pSB) : 0;
  if (S <= 0 || !TakeSolution(firstSurplusColumn)) {
    // A stop is the user's own doing, and a solve without a trustworthy solution has said so; anything else is said.
    if (S == 0) ShowError(pSB, kNotSolvedReliably);
    return -1;
  }
  ComputeUtilities();
  set.LoadFirstFunction();
  lpRunner.SetAside(lpRunner.LastSolved());
  const float F = lpRunner.GoalValue();
  const float K = set.kendall[0];
  ShowKendall(pSB, K);
  // Per slot, the sum of errors of its function.
  float errorSums[kUserSlots] = {F};

  int result = 1;
  if (K != 1.0f) {
    ShowPostopt(pSB);
    for (float teta : kUserPostoptTolerances) {
      const int postFormed = FormPostOptimalityLp(F, teta);
      ShowStep(pSB, teta);
      if (postFormed && set.activeFunction == 1) StartFirstPostoptLp(lpRunner, Lp, alternativesInUse, firstErrorColumn);
      const int postS = postFormed ? SolveLp(pObj, pSB) : 0;
      if (postS < 0) {
        result = -1;
        break;
      }
      // A pass that fails ends the passes; the functions found so far are still chosen from.
      if (postS == 0 || !TakeSolution(firstSurplusColumn)) {
        ShowError(pSB, kPostoptFailed);
        break;
      }
      ComputeUtilities();
      if (set.LoadNextFunction()) errorSums[set.activeFunction - 1] = ErrorSum();
      ShowKendall(pSB, set.kendall[set.activeFunction - 1]);
    }
  }
  const int best = ChooseBestFunction(set.kendall, set.activeFunction);
  set.ImportFunction(best);
  kendall = set.kendall[best];
  recorder.Chose(kendall, errorSums[best], true, RV);
  return result;
}

int Problem::SolveWithIntensities(float& fError, float& kendall, kor::Owner pObj, kor::Owner pSB) {
  kor::WaitCursor wait;
  // Rows without a usable intensity difference ask for the threshold; before any was chosen, the search's start.
  if (!(threshold > 0.0f)) threshold = kStartThreshold;
  // The breakpoints follow the found ranges of the criteria in use.
  criteriaInUse = BringCriteriaInUseForward();
  PlaceAllBreakpoints();
  int S = 0;
  if (FormRankingLp()) {
    ShowStep(pSB, -1.0f);
    S = SolveLp(pObj, pSB);
    if (S > 0 && TakeSolution(firstSurplusColumn)) {
      ComputeUtilities();
      fError = lpRunner.GoalValue();
      kendall = ranking.Kendall();
      ShowKendall(pSB, kendall);
      recorder.Chose(kendall, fError, false, 0.0f);
    }
  }
  return S;
}

#include "solver/solve_driver.h"

#include "model/problem.h"
#include "model/reference_fit.h"
#include "port/messages.h"
#include "solver/function_set.h"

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

int AcceptAutomatic(MAIN& problem, float K, kor::Owner pSB) {
  if (K == 1.0f) {
    if (!problem.USESCALE) {
      BeepIf(problem.BeepAfterAll, 0);
      Info1(pSB, "The function found fits your ranking ");
    }
    return 1;
  }
  // The bound is a double: a coefficient of 0.7 computed in single precision lies below it.
  if (!problem.USESCALE && static_cast<double>(K) >= kAcceptBound) {
    BeepIf(problem.BeepAfterAll, 0);
    return Ask1(pSB, FormatMessage("The function found has Kendall's coeff.=%.2f\n%s\n%s", K,
                                   InvertedPairsText(FitToReference(problem).invertedPairs).c_str(),
                                   "Do you accept it?"));
  }
  BeepIf(problem.BeepAfterAll, 0);
  Info1(pSB, "No function found!");
  return 0;
}

int UserThresholdVerdict(MAIN& problem, int a, float K, kor::Owner pSB) {
  if (a == -1) return a;
  if (K == 1.0f) {
    Info1(pSB, "The function found fits your preferences!");
    return a;
  }
  if (K >= kUserAcceptBound)
    return Ask1(pSB, FormatMessage("The Kendall=%.3f\n%s\nDo you accept the function?", K,
                                   InvertedPairsText(FitToReference(problem).invertedPairs).c_str()));
  Info1(pSB, "No function found...");
  return 0;
}

int IntensityVerdict(int a, float K, float E, kor::Owner pSB) {
  if (a <= 0 || K != 1.0f) {
    Info1(pSB, "No function fits your preferences!");
    return 0;
  }
  if (E == 0.0f) {
    Info1(pSB, "The function found fits your preferences and intensities");
    return a;
  }
  return Ask1(pSB,
              "The function found fits your preferences and intensities\nbut doesn't fit your intensities.\n"
              "Do you accept the function?");
}

int MAIN::GLOBALCheck() {
  UCrNumber = CritForUse();
  if (AlNumber < 2) {
    Info("Too small number of alternatives ");
    return 0;
  }
  if (UCrNumber < 2) {
    Info("Too small number of activated criteria");
    return 0;
  }
  return 1;
}

int MAIN::CheckRank() {
  SetMinMax();
  SetActiveAlts();
  int unusable = 0;
  for (int k = 0; k < KOROrd.AltNumber; ++k) {
    const int alt = KOROrd.RealIndex[k];
    if (alt >= AlNumber || (alt >= 0 && !Alt[alt].IsUsed)) ++unusable;
  }
  if (unusable > 0) {
    Info(FormatMessage("I must delete (%d) not used alternatives in ranking.", unusable));
    while (DeleteNotUsed()) {
    }
  }
  return KOROrd.AltNumber > 1 ? 1 : 0;
}

int MAIN::CheckOutForFirstFunction(float& Kendal, float& RightV, float& Er, kor::Owner pObj, kor::Owner pSB) {
  const int Q = KOROrd.NumberOfDiffClasses();
  RightVAL = kStartThreshold;
  kor::WaitCursor wait;
  MultiKOR KORSet;
  Arr1D<float> RightValues;
  Arr1D<int> NonZeroUT;
  Arr1D<float> Errors;
  // Without its function set the search could not record what it solves: it solves nothing.
  if (!KORSet.Produce(kSearchSlots, this) || !RightValues.Produce(kSearchSlots) || !NonZeroUT.Produce(kSearchSlots) ||
      !Errors.Produce(kSearchSlots))
    return 0;

  float TestVAL[kSearchSteps];
  SearchThresholds(Q, IDE || ANTI, TestVAL);
  auto record = [&](int slot) {
    RightValues[slot] = RightVAL;
    NonZeroUT[slot] = NonZeroUTCrits();
    Errors[slot] = Solver.GoalValue();
    ShowKendall(pSB, KORSet.Kendal[slot]);
  };

  int stopped = 0;
  int goOn = 1;
  RightVAL = TestVAL[0];
  MakeAlfa();
  if (FormKORStar()) {
    ShowStep(pSB, RightVAL);
    const int S = SolveLp(pObj, pSB);
    if (S > 0 && TakeSolution(FirstWeek)) {
      CalcUtilitys();
      KORSet.LoadFirstFunction();
      record(0);
      if (KORSet.Kendal[0] == 1.0f) {
        Kendal = KORSet.Kendal[0];
        RightV = RightValues[0];
        Er = Errors[0];
        RightVAL = RightV;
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
  for (int pass = 2; goOn && !stopped && pass <= kSearchSteps; ++pass) {
    RightVAL = TestVAL[pass - 1];
    ShowStep(pSB, RightVAL);
    if (!FormKORStar()) continue;
    const int S = SolveLp(pObj, pSB);
    if (S < 0) stopped = 1;
    if (S <= 0 || !TakeSolution(FirstWeek)) continue;
    CalcUtilitys();
    if (KORSet.LoadNextFunction()) record(KORSet.ActFun - 1);
  }
  if (stopped) return -1;
  if (KORSet.ActFun == 0) return 0;

  const int b = ChooseSearchFunction(KORSet.Kendal, NonZeroUT, KORSet.ActFun);
  KORSet.ImportFunction(b);
  Kendal = KORSet.Kendal[b];
  RightV = RightValues[b];
  RightVAL = RightV;
  Er = Errors[b];
  return 1;
}

int MAIN::GlobalSOLVE(kor::Owner pObj, kor::Owner pSB) {
  UCrNumber = CritForUse();
  if (AlNumber < 2) {
    Info1(pSB, "Too small number of alternatives ");
    return 0;
  }
  if (UCrNumber < 2) {
    Info1(pSB, "Too small number of activated criteria");
    return 0;
  }
  if (!CheckRank()) return 0;
  IniIDEAL();
  MakeAlfa();

  int stopped = 0;
  {
    kor::WaitCursor wait;
    float K = 0.0f, delta = 0.0f, F = 0.0f;
    const int S = CheckOutForFirstFunction(K, delta, F, pObj, pSB);
    if (S < 0) stopped = 1;
    FuncOK = 0;
    if (S > 0) {
      RightVAL = delta;
      if (K < 1.0f) {
        MultiKOR chosen;
        chosen.Produce(1, this);
        chosen.LoadFirstFunction();
        float postK = -2.0f;  // stays below every coefficient when the analysis finds nothing
        float postError = F;
        float postErrorSum = F;
        if (PostoptAnalyse(F, K, postK, pObj, postError, pSB, &postErrorSum) == -1) {
          stopped = 1;
        } else if (postK >= K) {
          K = postK;
          F = postErrorSum;
        } else {
          chosen.ImportFunction(0);
        }
      }
      Recorder.Chose(K, F, true, RightVAL);
      if (!stopped) FuncOK = AcceptAutomatic(*this, K, pSB);
    }
  }
  EndIDEAL();
  return !stopped && FuncOK == 1 ? 1 : 0;
}

int MAIN::UserSolve(float RV, float& Kendal, kor::Owner pObj, kor::Owner pSB) {
  kor::WaitCursor wait;
  // The slots must have the layout of the criteria the LP will use.
  UCrNumber = CritForUse();
  MultiKOR set;
  if (!set.Produce(kUserSlots, this)) return -1;

  RightVAL = RV;
  MakeAlfa();
  const int formed = FormKORStar();
  ShowStep(pSB, RV);
  const int S = formed ? SolveLp(pObj, pSB) : 0;
  if (S <= 0 || !TakeSolution(FirstWeek)) {
    // A stop is the user's own doing, and a solve without a trustworthy solution has said so; anything else is said.
    if (S == 0) Err1(pSB, kNotSolvedReliably);
    return -1;
  }
  CalcUtilitys();
  set.LoadFirstFunction();
  const float F = Solver.GoalValue();
  const float K = set.Kendal[0];
  ShowKendall(pSB, K);
  // Per slot, the sum of errors of its function.
  float errorSums[kUserSlots] = {F};

  int result = 1;
  if (K != 1.0f) {
    ShowPostopt(pSB);
    for (float teta : kUserPostoptTolerances) {
      const int postFormed = FormPostAnal(F, teta);
      ShowStep(pSB, teta);
      const int postS = postFormed ? SolveLp(pObj, pSB) : 0;
      if (postS < 0) {
        result = -1;
        break;
      }
      // A pass that fails ends the passes; the functions found so far are still chosen from.
      if (postS == 0 || !TakeSolution(FirstWeek)) {
        Err1(pSB, kPostoptFailed);
        break;
      }
      CalcUtilitys();
      if (set.LoadNextFunction()) errorSums[set.ActFun - 1] = ErrorSum();
      ShowKendall(pSB, set.Kendal[set.ActFun - 1]);
    }
  }
  const int best = ChooseBestFunction(set.Kendal, set.ActFun);
  set.ImportFunction(best);
  Kendal = set.Kendal[best];
  Recorder.Chose(Kendal, errorSums[best], true, RV);
  return result;
}

int MAIN::ScaleSolve(float& fError, float& Kendal, kor::Owner pObj, kor::Owner pSB) {
  kor::WaitCursor wait;
  // Rows without a usable intensity difference ask for the threshold; before any was chosen, the search's start.
  if (!(RightVAL > 0.0f)) RightVAL = kStartThreshold;
  // The breakpoints follow the found ranges of the criteria in use.
  UCrNumber = CritForUse();
  MakeAlfa();
  int S = 0;
  if (FormKORStar()) {
    ShowStep(pSB, -1.0f);
    S = SolveLp(pObj, pSB);
    if (S > 0 && TakeSolution(FirstWeek)) {
      CalcUtilitys();
      fError = Solver.GoalValue();
      Kendal = KOROrd.GiveKendall();
      ShowKendall(pSB, Kendal);
      Recorder.Chose(Kendal, fError, false, 0.0f);
    }
  }
  return S;
}

#pragma once
// The rules of the solve modes that do not need a solve to be seen: the
// thresholds of the search, the choice among stored functions, and the
// verdicts with the messages that report them.
#include "model/array.h"
class WorkingProblem;

// A solve mode's LP could not be solved, or its solution failed the check.
inline constexpr const char* kNotSolvedReliably = "The problem could not be solved reliably";
// A post-optimality LP of the user-threshold mode failed; the mode goes on with what it found.
inline constexpr const char* kPostoptFailed =
    "The post-optimality analysis could not be completed; the functions found so far are compared.";

// Thresholds tried by the automatic search.
inline constexpr int kSearchSteps = 4;

// 1/R, 1/(2R), 1/(3R) and 0.01: with the extreme entries in the ranking (extremes
// set) the utility range holds the classes alone, without them two open ends more.
void SearchThresholds(int classes, int extremes, float thresholds[kSearchSteps]);

// The slot the threshold search keeps: the first with the greatest coefficient,
// then among the others with that coefficient one with more criteria of
// non-zero weight; coefficients within the tie tolerance of utilities are
// equal, and so is a weight within it to 0.
int ChooseSearchFunction(const Arr1D<float>& kendall, const Arr1D<int>& nonZero, int stored);

// The automatic mode's acceptance of a function of coefficient K: 1 accepted.
int AcceptAutomatic(WorkingProblem& problem, float K);
// What the solve run makes of a mode's result a: the new result.
int UserThresholdVerdict(WorkingProblem& problem, int a, float K);
int IntensityVerdict(const WorkingProblem& problem, int a, float K, float E);

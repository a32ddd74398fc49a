#pragma once
// A fitted utility model as a value: the marginal utility functions of the
// criteria in use, the options and the threshold they were fitted with, how
// well they fit, and the reference ranking they were fitted to, so that the
// LP they came from can be built again exactly.
#include <string>
#include <vector>

#include "model/model_status.h"
#include "solver/solve_options.h"

class Problem;

// The function of one criterion in use.
struct FittedFunction {
  int criterion = 0;  // its position in the problem once the criteria in use stand first
  std::string name;
  std::vector<float> breakpoints;
  std::vector<float> utilities;  // one per breakpoint, 0 at the worst
  bool operator==(const FittedFunction&) const = default;
};

// One entry of the reference ranking the model was fitted to.
struct FittedEntry {
  int alternative = 0;  // its position in the problem
  int classFlag = 0;    // alternates from class to class
  float intensity = 0;  // its preference intensity
  bool operator==(const FittedEntry&) const = default;
};

struct FittedModel {
  std::vector<FittedFunction> functions;  // the criteria in use, in order
  // The options the model was fitted with (for a loaded model, those the user gives).
  SolveOptions options;
  // The extreme entries its LP held: a solve adds them in the automatic
  // search only (SolveOptions::IdealInLp); a loaded model takes the options'.
  bool ideal = false;
  bool antiIdeal = false;
  ModelStatus status = ModelStatus::None;
  // The threshold of the LP the model came from: the user's, the one the
  // search kept, or for intensities the one rows without an intensity ask.
  float threshold = 0;
  bool hasThreshold = false;  // the run reported a threshold (not so for intensities)
  float kendall = 0;
  float error = 0;  // the sum of errors of its LP
  int invertedPairs = 0;
  // The reference ranking as the model was fitted to it: cleaned of the
  // alternatives that were not in use, without the extreme entries.
  std::vector<FittedEntry> ranking;
  bool intensitiesOn = false;
  bool operator==(const FittedModel&) const = default;

  int CriteriaInUse() const { return static_cast<int>(functions.size()); }
};

// The model the criteria in use of problem hold now (a loaded function file,
// or functions reshaped in the workspace), taken as fitted with options; its
// threshold is options.threshold when it is above 0, else the first of the
// automatic search over the classes of problem's ranking with the extreme
// entries the LP held. Kendall and the inverted pairs are those of problem's
// reference ranking under the model.
FittedModel ModelOfProblem(Problem& problem, const SolveOptions& options, ModelStatus status);

// model with the functions the criteria in use of problem hold now (reshaped
// in the function workspace, or put in by an analysis), with their Kendall
// and inverted pairs; the LP it was fitted with stays model's.
FittedModel ModelWithFunctionsOf(const FittedModel& model, Problem& problem);

// Puts the model's functions and the ranking it was fitted to into problem
// (the criteria in use brought forward as the solve brought them) and marks it
// accepted. StoreModel does the same without the mark: a model found and not
// accepted stays on view, as it always has.
void AdoptModel(Problem& problem, const FittedModel& model);
void StoreModel(Problem& problem, const FittedModel& model);

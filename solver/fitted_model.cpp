/*
 * Copies a utility model out of a Problem into a FittedModel and back. ModelOfProblem reads the
 * functions and ranking and has the problem recompute its utilities to measure the fit; StoreModel
 * writes them back, and AdoptModel also sets the accepted mark. No LP is solved here, so
 * ModelOfProblem leaves error at 0.
 */
#include "solver/fitted_model.h"

#include <algorithm>

#include "model/problem.h"
#include "model/reference_fit.h"
#include "solver/solve_driver.h"

namespace {

// The result has n values even when the array is shorter: with n 4 and a count of 3, the fourth is
// 0.
std::vector<float> Values(const CheckedArray<float>& array, int n) {
  std::vector<float> values(static_cast<size_t>(std::max(n, 0)), 0.0f);
  for (int t = 0; t < n && t < array.count; ++t) values[t] = array.elements[t];
  return values;
}

void Refill(CheckedArray<float>& array, const std::vector<float>& values) {
  const int n = static_cast<int>(values.size());
  if (array.count < n && !array.Produce(n)) return;
  std::copy(values.begin(), values.end(), array.elements);
}

// The threshold of the LP of a model: the one given, or the first of the
// automatic search over the classes of the ranking with the extreme entries.
float StartThreshold(Problem& problem, const FittedModel& model) {
  if (model.options.threshold > 0.0f) return model.options.threshold;
  const int extremes = (model.ideal ? 1 : 0) + (model.antiIdeal ? 1 : 0);
  float thresholds[kSearchSteps];
  // Each extreme entry counts as a class of its own: 4 ranked classes with both extremes are
  // searched as 6.
  SearchThresholds(problem.ranking.ClassCount() + extremes, extremes > 0, thresholds);
  return thresholds[0];
}

}  // namespace

FittedModel ModelOfProblem(Problem& problem, const SolveOptions& options, ModelStatus status) {
  FittedModel model;
  model.options = options;
  model.status = status;
  const bool loaded = status == ModelStatus::Loaded;
  model.ideal = loaded ? options.ideal : options.IdealInLp();
  model.antiIdeal = loaded ? options.antiIdeal : options.AntiIdealInLp();
  for (int i = 0; i < problem.criteriaInUse && i < problem.criterionCount; ++i) {
    const Criterion& c = problem.criteria[i];
    model.functions.push_back({i, c.name, Values(c.breakpoints, c.Breaks), Values(c.utilities, c.Breaks)});
  }
  const ReferenceRanking& ranking = problem.ranking;
  // Negative indices mark the extreme entries, which the model records in its two flags instead.
  for (int k = 0; k < ranking.entryCount; ++k)
    if (ranking.alternativeIndex.elements[k] >= 0)
      model.ranking.push_back({ranking.alternativeIndex.elements[k], ranking.classFlag.elements[k], ranking.intensity.elements[k]});
  model.intensitiesOn = ranking.intensitiesOn != 0;
  model.threshold = StartThreshold(problem, model);
  // Without a threshold in the options, model.threshold still holds the search's first step, but
  // this stays false.
  model.hasThreshold = options.threshold > 0.0f;
  // Kendall and the inverted pairs are read after this, so that they reflect the functions held
  // now.
  problem.ComputeUtilities();
  model.kendall = problem.ranking.Kendall();
  model.invertedPairs = FitToReference(problem).invertedPairs;
  return model;
}

FittedModel ModelWithFunctionsOf(const FittedModel& model, Problem& problem) {
  const FittedModel now = ModelOfProblem(problem, model.options, model.status);
  // Starting from a copy of model keeps its threshold, error and ranking; those computed for now
  // are discarded.
  FittedModel reshaped = model;
  reshaped.functions = now.functions;
  reshaped.kendall = now.kendall;
  reshaped.invertedPairs = now.invertedPairs;
  return reshaped;
}

void StoreModel(Problem& problem, const FittedModel& model) {
  // The criteria in use stand first, as they stood in the solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  // Each criterion index is a position after the move above, so writing the functions before it
  // could reach the wrong criteria.
  for (const FittedFunction& f : model.functions) {
    if (f.criterion < 0 || f.criterion >= problem.criterionCount) continue;
    Criterion& c = problem.criteria[f.criterion];
    c.SetBreaks(static_cast<int>(f.breakpoints.size()));
    Refill(c.breakpoints, f.breakpoints);
    Refill(c.utilities, f.utilities);
    c.Defined = 1;
  }
  ReferenceRanking& ranking = problem.ranking;
  const int n = static_cast<int>(model.ranking.size());
  if (ranking.alternativeIndex.count < n && !ranking.Allocate(n)) return;
  for (int k = 0; k < n; ++k) {
    ranking.alternativeIndex.elements[k] = model.ranking[k].alternative;
    ranking.classFlag.elements[k] = model.ranking[k].classFlag;
    ranking.intensity.elements[k] = model.ranking[k].intensity;
  }
  ranking.entryCount = n;
  problem.MarkUsableAlternatives();
  // Comes last, once the new functions and ranking are in place.
  problem.ComputeUtilities();
}

void AdoptModel(Problem& problem, const FittedModel& model) {
  StoreModel(problem, model);
  problem.modelAccepted = 1;
}

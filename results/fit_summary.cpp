/*
 * Turns an accepted model into two measures of agreement, then into text; without such measures
 * there is nothing to format.
 */
#include "results/fit_summary.h"

#include <cstdio>

#include "model/problem.h"

std::optional<FitSummary> SummariseFit(Problem& problem) {
  if (!problem.modelAccepted || problem.ranking.entryCount < 2) return std::nullopt;
  // The utilities are computed afresh before either measure is taken.
  problem.ComputeUtilities();
  FitSummary summary;
  summary.kendall = problem.ranking.Kendall();
  summary.fit = FitToReference(problem);
  return summary;
}

std::string FitSummaryText(const FitSummary& summary) {
  char kendall[32];
  std::snprintf(kendall, sizeof kendall, "Kendall %.3f: ", static_cast<double>(summary.kendall));
  return kendall + ReferenceFitText(summary.fit);
}

#include "results/fit_summary.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "model/final_ranking.h"
#include "model/problem.h"
#include "model/reference_fit.h"

namespace {

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// Pairs of one reference class whose utilities differ by more than the
// tolerance, among the alternatives the final ranking lists.
int TiesBroken(Problem& problem) {
  const std::vector<int> classes = ReferenceClasses(problem.ranking, problem.alternativeCount);
  std::vector<FinalRankingLine> ranked;
  for (FinalRankingLine& line : ComputeFinalRanking(problem))
    if (line.reference && classes[static_cast<size_t>(line.alternative)] != 0) ranked.push_back(std::move(line));
  int broken = 0;
  for (size_t p = 0; p < ranked.size(); ++p)
    for (size_t q = p + 1; q < ranked.size(); ++q) {
      const FinalRankingLine &a = ranked[p], &b = ranked[q];
      if (classes[static_cast<size_t>(a.alternative)] != classes[static_cast<size_t>(b.alternative)]) continue;
      if (std::fabs(a.utility - b.utility) > kTieTolerance) ++broken;
    }
  return broken;
}

}  // namespace

std::optional<FitSummary> SummariseFit(Problem& problem) {
  if (!problem.modelAccepted || problem.ranking.entryCount < 2) return std::nullopt;
  problem.ComputeUtilities();
  FitSummary summary;
  summary.kendall = problem.ranking.Kendall();
  summary.invertedPairs = FitToReference(problem).invertedPairs;
  summary.tiesBroken = TiesBroken(problem);
  return summary;
}

std::string FitSummaryText(const FitSummary& summary) {
  char kendall[32];
  std::snprintf(kendall, sizeof kendall, "Kendall %.3f: ", static_cast<double>(summary.kendall));
  return kendall + Counted(summary.invertedPairs, "pair inverted", "pairs inverted") + ", " +
         Counted(summary.tiesBroken, "tie broken", "ties broken");
}

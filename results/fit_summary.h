#pragma once
// How far the accepted model's ranking agrees with the reference ranking, in
// one line under the final ranking and on its printout:
// "Kendall 0.900: 0 pairs inverted, 1 tie broken".
#include <optional>
#include <string>

class Problem;

struct FitSummary {
  float kendall = 0;
  int invertedPairs = 0;  // reference pairs a > b that the model puts b above a
  int tiesBroken = 0;     // reference pairs a = b that the model tells apart
};

// Utilities closer than this are one utility when a tie is judged.
inline constexpr float kTieTolerance = 1e-6f;

// The summary of the problem's accepted model; none without an accepted model
// or with fewer than two ranked alternatives, where Kendall means nothing.
std::optional<FitSummary> SummariseFit(Problem& problem);

// "Kendall 0.900: 0 pairs inverted, 1 tie broken".
std::string FitSummaryText(const FitSummary& summary);

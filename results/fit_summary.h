#pragma once
// How far the accepted model's ranking agrees with the reference ranking, in
// one line under the final ranking and on its printout:
// "Kendall 0.900: 0 pairs inverted, 1 tie broken".
#include <optional>
#include <string>

#include "model/reference_fit.h"

class Problem;

struct FitSummary {
  float kendall = 0;
  ReferenceFit fit;  // the pairs the model puts otherwise than the reference ranking
};

// The summary of the problem's accepted model; none without an accepted model
// or with fewer than two ranked alternatives, where Kendall means nothing.
std::optional<FitSummary> SummariseFit(Problem& problem);

// "Kendall 0.900: 0 pairs inverted, 1 tie broken".
std::string FitSummaryText(const FitSummary& summary);

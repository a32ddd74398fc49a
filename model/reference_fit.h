#pragma once
// How the current model fits the reference ranking, alternative by alternative:
// the class each reference alternative stands in, and the pairs of the
// reference ranking that the model's utilities put the other way round.
#include <string>
#include <vector>

class Problem;
class ReferenceRanking;

// Per alternative of the problem, its class in the reference ranking counted
// from 1 (the most preferred class); 0 for an alternative that is not ranked.
std::vector<int> ReferenceClasses(const ReferenceRanking& ranking, int alternatives);

// Every pair of reference alternatives that Kendall's coefficient counts
// against the model falls in one of three kinds; utilities tie when
// UtilitiesTie says so.
struct ReferenceFit {
  int invertedPairs = 0;               // reference pairs a > b with U(a) < U(b)
  int tiedPairs = 0;                   // reference pairs a > b whose utilities tie
  int tiesBroken = 0;                  // reference indifferences a = b whose utilities do not tie
  std::vector<bool> breaksReference;   // per alternative: in at least one of those pairs
};

// The pairs of reference alternatives whose global utilities
// (Problem::UtilityOf) disagree with the reference ranking. A problem whose
// criteria in use do not all hold a function has none.
ReferenceFit FitToReference(Problem& problem);

// "1 reference pair inverted", "3 reference pairs inverted".
std::string InvertedPairsText(int pairs);
// "2 pairs inverted, 1 tie broken", and ", 1 pair tied" after it when strict
// pairs tie: what the final ranking says of the fit.
std::string ReferenceFitText(const ReferenceFit& fit);

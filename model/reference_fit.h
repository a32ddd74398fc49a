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

struct ReferenceFit {
  int invertedPairs = 0;               // reference pairs a > b with U(a) < U(b)
  std::vector<bool> breaksReference;   // per alternative: in at least one inverted pair
};

// The pairs of reference alternatives in different classes whose global
// utilities (Problem::UtilityOf) stand in the opposite order. Equal utilities are
// no inversion: the final ranking shows them as one rank.
// A problem whose criteria in use do not all hold a function has no inversions.
ReferenceFit FitToReference(Problem& problem);

// "1 reference pair inverted", "3 reference pairs inverted".
std::string InvertedPairsText(int pairs);

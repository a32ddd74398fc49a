#pragma once
// The final ranking: every alternative in use ordered by its global utility,
// numbered by dense ranks, reference alternatives marked. The final ranking
// dialog, its binary file, its text export and its printout all take their
// lines from ComputeFinalRanking.
#include <string>
#include <vector>

class Problem;

struct FinalRankingLine {
  int rank = 0;         // 1 for the highest utility; equal utilities share a rank
  float utility = 0;    // Problem::UtilityOf
  int alternative = 0;  // position in Problem::alternatives
  bool reference = false;  // in the reference ranking of an accepted model
  std::string name;
  std::string text;  // the line as listed and stored: "r.  1. U=0.800    Car A"
};

// The alternatives in use (Alternative::IsUsed), highest utility first, alternatives of
// equal utility in problem order. Reference alternatives are marked only while
// the model is accepted (Problem::modelAccepted).
std::vector<FinalRankingLine> ComputeFinalRanking(Problem& problem);

// The listed form: "r.%3d. U=%.3f    %s" for a reference alternative,
// "  %3d. U=%.3f    %s" for any other.
std::string ListedLine(const FinalRankingLine& line);
// The printed form: "%3d. U=%.3f    [R] %s" or "%3d. U=%.3f    %s".
std::string PrintedLine(const FinalRankingLine& line);
std::vector<std::string> ListedTexts(const std::vector<FinalRankingLine>& lines);

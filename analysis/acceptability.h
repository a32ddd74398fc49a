#pragma once
// A uniform sample of the compatible models (model_sampler.h) and what it says
// of the alternatives: the share of the models placing each at each rank, the
// share placing one before another, and which alternatives not yet ranked the
// models agree on least. Utilities within kSampleTie of each other tie: a tie
// counts half to each side, and k tied alternatives share their k ranks
// evenly. The same seed gives the same sample, unless the time ran out.
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/compatible_models.h"
#include "analysis/model_sampler.h"

struct AcceptabilityReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  CompatibleSummary compatible;
  AnalysisMemory memory;
  SamplingSummary sampling;
  int alternatives = 0;  // n, the snapshot's alternatives
  int samples = 0;       // the models drawn
  // Row a, column r: the share of the models placing alternative a at rank r + 1.
  // Every row and every column adds up to 1.
  std::vector<double> rankShares;
  // Row a, column b: the share of the models placing a before b, a tie counting half.
  std::vector<double> winning;
  double RankShare(int a, int rank) const { return rankShares[static_cast<size_t>(a) * alternatives + rank]; }
  double Winning(int a, int b) const { return winning[static_cast<size_t>(a) * alternatives + b]; }
};

AcceptabilityReport SampleAcceptability(const AnalysisProblem& problem, const AnalysisControl& control = {});

// An alternative outside the reference ranking worth ranking next.
struct Suggestion {
  int alternative = 0;  // index into the snapshot's alternatives
  int best = 0;         // the best and the worst rank the compatible models give it
  int worst = 0;
  double entropy = 0;   // of its rank acceptability, in bits: the more, the less the models agree
};

// The alternatives outside the reference ranking, the models' least agreed
// place first, at most count of them. Their ranges are the extreme ranks
// when given, else the ranks the sample reached.
struct ExtremeRankReport;
std::vector<Suggestion> SuggestNextToRank(const AnalysisProblem& problem, const AcceptabilityReport& sample,
                                          const ExtremeRankReport* ranks, int count);

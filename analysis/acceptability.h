#pragma once
// A uniform sample of the compatible models (model_sampler.h) and what it says
// of the alternatives: the share of the models placing each at each rank, the
// share placing one before another, and which alternatives not yet ranked the
// models agree on least. Utilities within kSampleTie of each other tie: a tie
// counts half to each side, and k tied alternatives share their k ranks
// evenly. The same seed gives the same sample, unless the time ran out.
//
// The models are kept as they are drawn, and counted once the sample is
// complete: first which ranks each alternative reaches, then how often, only
// over those ranks, so that the counts of many thousand alternatives take what
// their ranks' spread asks and not the square of their number. The pairwise
// winning is a square table all the same, refused on its own when it does not
// fit; pairs whose ranks never meet are settled without counting.
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/compatible_models.h"
#include "analysis/model_sampler.h"

// The ranks one alternative reached over the sample and how often: every
// rank outside it has a share of 0.
struct RankBand {
  int first = 0;               // the best rank reached, counted from 0
  std::vector<double> shares;  // of ranks first, first + 1, ...: the last is the worst reached
  int Best() const { return first + 1; }  // counted from 1, as ranks are shown
  int Worst() const { return first + static_cast<int>(shares.size()); }
};

struct AcceptabilityReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  CompatibleSummary compatible;
  AnalysisMemory memory;
  SamplingSummary sampling;
  int alternatives = 0;  // n, the snapshot's alternatives
  int samples = 0;       // the models drawn
  // Per alternative, the shares of the models placing it at each rank it
  // reached. Every alternative's shares and every rank's add up to 1.
  std::vector<RankBand> ranks;
  // The pairwise winning, n x n: refused when the table does not fit, the
  // rank acceptability done all the same.
  bool winningAsked = false;
  AnalysisStatus winningStatus = AnalysisStatus::Failed;
  AnalysisMemory winningMemory;
  bool winningTimedOut = false;  // the sampler's time ran out before every pair was counted
  // Row a, column b: the share of the models placing a before b, a tie counting half.
  std::vector<double> winning;

  double RankShare(int a, int rank) const;
  double Winning(int a, int b) const { return winning[static_cast<size_t>(a) * alternatives + b]; }
  bool HasWinning() const { return winningStatus == AnalysisStatus::Done; }
  // Row a, column r: the share of rank r + 1, every rank of every alternative.
  std::vector<double> RankShareTable() const;
};

// The bytes the counts of a sample take besides the sampler: the models
// kept, the rankers, and the bands at a nominal width of kNominalBand ranks
// each (their true width is known, and checked, once the ranks are found).
inline constexpr long long kNominalBand = 32;
long long SampleCountingBytes(long long alternatives, long long samples, long long increments, int chains);
long long NominalBandBytes(long long alternatives);

// Without pairwise, the pairwise winning is left out (what the suggestions need alone).
AcceptabilityReport SampleAcceptability(const AnalysisProblem& problem, const AnalysisControl& control = {},
                                        bool pairwise = true);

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

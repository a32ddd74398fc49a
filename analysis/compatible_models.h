#pragma once
// The compatible models every analysis ranges over: those whose sum of errors
// at the model's threshold stays within the margin of the least one. They form
// a polytope in the columns of the ranking LP with its sum of errors bounded;
// one session holds that LP, and only its objective changes from one question
// to the next, so each solve starts from the last basis.
#include <memory>
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_problem.h"
#include "analysis/ranking_lp.h"

// What the analyses range over, as they state it.
struct CompatibleSummary {
  double threshold = 0;
  bool ideal = false;
  bool antiIdeal = false;
  double margin = 0;
  double bestError = 0;     // the least sum of errors at the threshold
  double currentError = 0;  // the model at hand's sum of errors at the threshold; negative when unknown
  double bound = 0;         // the compatible models' sum of errors stays at most this
  // The model at hand is one of the compatible models: its sum of errors
  // within the bound, its weights adding up to 1, concave when the options ask.
  bool currentInside = false;
};

class CompatibleModels {
 public:
  CompatibleModels(const AnalysisProblem& p, const AnalysisControl& control);

  // Solves for the least sum of errors and the current model's own, and opens
  // the bounded LP. False when an LP fails.
  bool Open();

  // A compatible model that minimises cost · increments: its increments, and
  // when full is given every column of the bounded LP.
  bool Minimise(const std::vector<double>& cost, std::vector<double>& increments, std::vector<double>* full = nullptr);

  const RankingLp& Lp() const { return lp_; }
  const CompatibleSummary& Summary() const { return summary_; }

 private:
  const AnalysisProblem& p_;
  const AnalysisControl& control_;
  RankingLp lp_;
  std::unique_ptr<LpSession> session_;
  CompatibleSummary summary_;
};

// The model at hand's increments, in the snapshot's layout.
std::vector<double> CurrentModel(const AnalysisProblem& p);

// Solves lp once and checks the solution: the least sum of errors, or a
// negative value on failure; x receives every column.
double LeastErrorSum(const RankingLp& r, int entries, EngineKind engine, std::vector<double>* x = nullptr);

// Every solution is checked to this tolerance before it is used: the library
// engine's scaled feasibility leaves values of about -1e-6 in larger LPs.
inline constexpr double kSolutionTolerance = 1e-5;
// On the bounded LP of some hundred entries the library engine's scaled
// tolerances leave rows off by up to some 5e-5 even after a second solve:
// such a solution is still taken, well below the figures' three decimals.
inline constexpr double kLooseSolutionTolerance = 1e-4;

#pragma once
// Whether the reference ranking can be reproduced at all: the largest
// discrimination ε* at which some model keeps every strict statement by at
// least ε* and every indifference exactly. A ranking is consistent when ε*
// exceeds the discrimination asked for; only then is nothing to be given up.
#include <optional>
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/analysis_problem.h"

// Why there is no ε*.
enum class NoEpsilonReason {
  None,
  IndifferencesCannotHold,  // no model keeps the indifferences (and the concavity asked) at once
};
// "no model keeps the indifferences" and the like; empty for None.
const char* NoEpsilonReasonText(NoEpsilonReason reason);

struct ConsistencyReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  // ε*, in [-1, 1]; none when no model keeps the indifferences (reason says so).
  std::optional<double> epsilon;
  NoEpsilonReason reason = NoEpsilonReason::None;
  bool consistent = false;
  std::vector<double> model;  // increments of a model reaching ε*, when there is one
  AnalysisMemory memory;
};

ConsistencyReport CheckConsistency(const AnalysisProblem& problem, const AnalysisControl& control = {});

// Whether the increments x keep every statement not dropped: each strict one
// by at least the discrimination, each indifference exactly (both within tol).
bool KeepsStatements(const AnalysisProblem& problem, const std::vector<double>& x, const std::vector<bool>& dropped,
                     double discrimination, double tol = 1e-6);

// The row d · w of statement s: the upper entry's coefficients less the lower one's.
std::vector<double> StatementRow(const AnalysisProblem& problem, int s);

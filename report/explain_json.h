#pragma once
// The report of an explanation as JSON, the one writer korplus-cli's
// explain --json and the korplus module's Explanation both print, key for
// key; and the words both use for an analysis that was not done. Every float
// is the shortest decimal that reads back as the same 32-bit float.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"

class Problem;

// Where the model explained came from, besides what the analyses found.
struct ExplainedModel {
  std::string thresholdSource;  // how the threshold of the model's LP was found
  bool found = true;            // false: the solve found none, only the ranking is analysed
  bool accepted = true;         // a loaded model counts as the user's own
};

// The whole report over problem (the criteria the snapshot was taken from).
nlohmann::ordered_json ExplainJson(const AnalysisReport& report, const ExplainedModel& model, const Problem& problem);

// "done", "failed", "cancelled", "refused".
const char* AnalysisStatusText(AnalysisStatus status);
// Why a step that ran shows nothing; empty when it is done.
std::string StepTroubleText(const AnalysisStepOutcome& outcome);
// Why the pairwise winning of a sample that was done shows nothing; empty when it is there.
std::string WinningTroubleText(const AcceptabilityReport& sample);
// ">" or "=".
const char* RelationText(Relation relation);
// The criteria's utilities at their breakpoints for the increments x.
std::vector<std::vector<double>> UtilitiesOf(const AnalysisProblem& problem, const std::vector<double>& x);

#pragma once
// The report of a solve as JSON, the one writer korplus-cli's solve --json
// and the korplus module's SolveResult both print, key for key. Every float
// is the shortest decimal that reads back as the same 32-bit float.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/final_ranking.h"
#include "solver/solve_report.h"

class Problem;

// "criteria": name, unit, kind, breakpoints, utilities of each function of
// model, the criteria of problem as the model's positions name them.
nlohmann::ordered_json ModelCriteriaJson(const FittedModel& model, const Problem& problem);
// "ranking": rank, name, utility, reference of each line of a final ranking.
nlohmann::ordered_json FinalRankingJson(const std::vector<FinalRankingLine>& lines);
// "accepted", "rejected", "stopped" or "failed".
const char* SolveOutcomeText(SolveOutcome outcome);

// The run's report over problem, which holds its model; messages is the
// array of what the run said and how it was answered, as the face kept it.
nlohmann::ordered_json SolveJson(const std::string& mode, const SolveReport& report, nlohmann::ordered_json messages,
                                 Problem& problem);

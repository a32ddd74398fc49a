#pragma once
// The reports of a solve and of an explanation through the writers
// korplus-cli's --json prints with, so that a script sees the very same fields.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "python/script_explain.h"
#include "report/explain_json.h"
#include "report/json_number.h"
#include "report/solve_json.h"
#include "python/script_messages.h"
#include "solver/solve_report.h"

class Problem;

using Json = nlohmann::ordered_json;

// "messages": caption, text, answer ("yes", "no" or null).
Json MessagesJson(const std::vector<ScriptMessage>& messages);
// solve --json: the run's report over problem, which holds its model.
Json SolveJson(const std::string& mode, const SolveReport& report, const std::vector<ScriptMessage>& messages,
               Problem& problem);

// explain --json, over the problem the explanation was taken from (the one writer explain prints with).
Json ExplainJson(const Explanation& e, const Problem& problem);

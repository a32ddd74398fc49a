/*
 * Builds the JSON handed to a script: the messages become entries here, and the reports go on to
 * overloads of the same names that take the parts already prepared.
 */
#include "python/script_json.h"

#include "model/problem.h"

Json MessagesJson(const std::vector<ScriptMessage>& messages) {
  // Starts as an array so that no messages give [] and not null.
  Json out = Json::array();
  for (const ScriptMessage& m : messages) {
    Json entry;
    entry["caption"] = m.caption;
    entry["text"] = m.text;
    // An answer of 1 gives "yes", 0 gives "no" and -1, not a question, gives null.
    entry["answer"] = m.answer < 0 ? Json(nullptr) : Json(m.answer == 1 ? "yes" : "no");
    out.push_back(entry);
  }
  return out;
}

Json SolveJson(const std::string& mode, const SolveReport& report, const std::vector<ScriptMessage>& messages,
               Problem& problem) {
  return SolveJson(mode, report, MessagesJson(messages), problem);
}

Json ExplainJson(const Explanation& e, const Problem& problem) {
  return ExplainJson(e.report, ExplainedModel{e.thresholdSource, true, e.accepted}, problem);
}

/*
 * Prints ranking lines to standard output, turns collected messages into JSON and saves the export
 * files that were asked for. The JSON functions only build a value or its text, so printing is
 * left to the caller. Each save outcome goes through Told, and the results are combined into one
 * bool.
 */
#include "cli/final_ranking_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/cli_platform.h"
#include "files/csv_file.h"
#include "files/number_text.h"
#include "files/xmcda_file.h"
#include "port/messages.h"

void PrintFinalRankingText(const std::vector<FinalRankingLine>& lines) {
  std::printf("Final ranking:\n");
  for (const FinalRankingLine& line : lines) std::printf("%s\n", line.text.c_str());
}

nlohmann::ordered_json MessagesJson(const std::vector<CliMessage>& messages) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const CliMessage& m : messages) {
    nlohmann::ordered_json entry;
    entry["caption"] = m.caption;
    entry["text"] = m.text;
    // A negative answer gives null, 1 gives "yes" and any other value, such as 0, gives "no".
    entry["answer"] = m.answer < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(m.answer == 1 ? "yes" : "no");
    out.push_back(entry);
  }
  return out;
}

std::string JsonText(const nlohmann::ordered_json& json) {
  // Names from older files may hold bytes that are not UTF-8: replace them instead of failing.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool SaveInterchangeFiles(Problem& problem, const std::string& xmcdaPath, const std::string& csvPath,
                          const std::optional<XmcdaFit>& fit) {
  bool ok = true;
  if (!xmcdaPath.empty()) {
    XmcdaParts parts = AvailableXmcdaParts(problem);
    parts.fit = fit;
    // The save stands left of &&, so a failed XMCDA save does not keep the CSV from being tried.
    ok = Told(SaveXmcda(problem, xmcdaPath, parts)) && ok;
  }
  if (!csvPath.empty()) ok = Told(SaveFinalRankingCsv(problem, csvPath)) && ok;
  return ok;
}

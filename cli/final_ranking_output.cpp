#include "cli/final_ranking_output.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "files/csv_file.h"
#include "files/xmcda_file.h"

double JsonFloat(float value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
  return std::strtod(digits, nullptr);
}

void PrintFinalRankingText(const std::vector<FinalRankingLine>& lines) {
  std::printf("Final ranking:\n");
  for (const FinalRankingLine& line : lines) std::printf("%s\n", line.text.c_str());
}

nlohmann::ordered_json FinalRankingJsonArray(const std::vector<FinalRankingLine>& lines) {
  nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
  for (const FinalRankingLine& line : lines) {
    ranking.push_back({{"rank", line.rank},
                       {"name", line.name},
                       {"utility", JsonFloat(line.utility)},
                       {"reference", line.reference}});
  }
  return ranking;
}

std::string FinalRankingJson(const std::vector<FinalRankingLine>& lines) {
  nlohmann::ordered_json out;
  out["ranking"] = FinalRankingJsonArray(lines);
  // Names from older files may hold bytes that are not UTF-8: replace them instead of failing.
  return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool SaveInterchangeFiles(MAIN& problem, const std::string& xmcdaPath, const std::string& csvPath) {
  bool ok = true;
  if (!xmcdaPath.empty()) ok = SaveXmcda(problem, xmcdaPath, AvailableXmcdaParts(problem)) && ok;
  if (!csvPath.empty()) ok = SaveFinalRankingCsv(problem, csvPath) && ok;
  return ok;
}

#include "cli/final_ranking_output.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

double JsonFloat(float value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
  return std::strtod(digits, nullptr);
}

void PrintFinalRankingText(const std::vector<FinalRankingLine>& lines) {
  for (const FinalRankingLine& line : lines) std::printf("%s\n", line.text.c_str());
}

std::string FinalRankingJson(const std::vector<FinalRankingLine>& lines) {
  nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
  for (const FinalRankingLine& line : lines) {
    ranking.push_back({{"rank", line.rank},
                       {"name", line.name},
                       {"utility", JsonFloat(line.utility)},
                       {"reference", line.reference}});
  }
  nlohmann::ordered_json out;
  out["ranking"] = ranking;
  return out.dump(2);
}

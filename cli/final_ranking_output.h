#pragma once
// How korplus-cli prints a final ranking: "Final ranking:" and the lines as the
// final ranking dialog lists them, or a JSON array. Every float it prints, in
// text or JSON, is the shortest decimal that reads back as the same float.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "files/final_ranking_file.h"
#include "files/number_text.h"
#include "files/xmcda_file.h"
#include "model/final_ranking.h"
#include "report/json_number.h"
#include "report/solve_json.h"

struct CliMessage;

void PrintFinalRankingText(const std::vector<FinalRankingLine>& lines);
// The entries of "messages": caption, text, answer ("yes", "no" or null).
nlohmann::ordered_json MessagesJson(const std::vector<CliMessage>& messages);
// The JSON as printed, indented by two.
std::string JsonText(const nlohmann::ordered_json& json);

class Problem;
// Loads a function file as the main window does, reporting its outcome; the
// model is then the accepted one. 1 on success.
int LoadFunctionIntoProblem(Problem& problem, const std::string& path);

// Writes the XMCDA file (problem, ranking, model, final ranking) and the final
// ranking CSV that were asked for (an empty path: not asked for), the XMCDA
// model with what fit keeps of the LP it was fitted with; true when every file
// asked for was written.
bool SaveInterchangeFiles(Problem& problem, const std::string& xmcdaPath, const std::string& csvPath,
                          const std::optional<XmcdaFit>& fit = std::nullopt);

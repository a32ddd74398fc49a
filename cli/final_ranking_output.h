#pragma once
// How korplus-cli prints a final ranking: "Final ranking:" and the lines as the
// final ranking dialog lists them, or {"ranking": [...]} with utilities to 9
// significant digits.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/final_ranking_file.h"
#include "model/final_ranking.h"

void PrintFinalRankingText(const std::vector<FinalRankingLine>& lines);
std::string FinalRankingJson(const std::vector<FinalRankingLine>& lines);
// The entries of "ranking": rank, name, utility, reference.
nlohmann::ordered_json FinalRankingJsonArray(const std::vector<FinalRankingLine>& lines);
// A float as JSON shows it: rounded to 9 significant digits, enough to give the float back.
double JsonFloat(float value);

class MAIN;
// Loads a function file as the main window does, reporting its outcome; the
// model is then the accepted one. 1 on success.
int LoadFunctionIntoProblem(MAIN& problem, const std::string& path);

// Writes the XMCDA file (problem, ranking, model, final ranking) and the final
// ranking CSV that were asked for (an empty path: not asked for); true when
// every file asked for was written.
bool SaveInterchangeFiles(MAIN& problem, const std::string& xmcdaPath, const std::string& csvPath);

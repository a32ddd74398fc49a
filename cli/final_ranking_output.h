#pragma once
// How korplus-cli prints a final ranking: the listed lines as the final ranking
// dialog shows them, or {"ranking": [...]} with utilities to 9 significant digits.
#include <string>
#include <vector>

#include "files/final_ranking_file.h"

void PrintFinalRankingText(const std::vector<FinalRankingLine>& lines);
std::string FinalRankingJson(const std::vector<FinalRankingLine>& lines);
// A float as JSON shows it: rounded to 9 significant digits, enough to give the float back.
double JsonFloat(float value);

class MAIN;
// Loads a function file as the main window does, reporting its outcome; the
// model is then the accepted one. 1 on success.
int LoadFunctionIntoProblem(MAIN& problem, const std::string& path);

#pragma once
// The final ranking dialog's "Save as CSV": rank, name, utility and reference
// class of every alternative in use, for a spreadsheet.
#include <string>

class Problem;
class QWidget;

inline constexpr const char* kSaveCsvButtonName = "saveCsvButton";

// Asks for a file name beside the problem's file and writes the ranking there.
void SaveFinalRankingCsvAs(QWidget* dialog, Problem& problem, const std::string& problemPath);

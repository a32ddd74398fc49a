#pragma once
// The final ranking dialog's "Save as CSV": rank, name, utility and reference
// class of every alternative in use, for a spreadsheet.
#include <string>

class Problem;
class QDialog;

inline constexpr const char* kSaveCsvButtonName = "saveCsv";

// Adds the button under "Save as text" of the dialog; it asks for a file name
// beside the problem's file and writes the ranking there.
void AddSaveCsvButton(QDialog* dialog, Problem* problem, const std::string& problemPath);

#pragma once
// The final ranking on paper: a title, then one line per alternative in use,
// as many lines to a page as the calibrated font leaves room for.
#include <string>

class Problem;
class QPainter;
class QWidget;
class PrintDocument;

inline constexpr const char* kFinalRankingDocument = "KOR+ ranking";
inline constexpr const char* kFinalRankingTitle = "KOR+ : final ranking for %s";

// Prints the final ranking of problem on the default printer after the user
// confirmed it; fileName is the problem's file, named in the title. 1 when a
// document was printed.
int PrintFinalRanking(QWidget* parent, Problem& problem, const std::string& fileName);

// Prints the ranking lines below top, step pixels apart, linesPerPage to a
// page, starting the next page of document when one is full. false when the
// printer refused a page.
bool prnFillLB(QPainter& painter, PrintDocument& document, Problem& problem, int top, int linesPerPage, int step);

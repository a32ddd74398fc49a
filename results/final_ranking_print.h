#pragma once
// The final ranking on paper: a title naming the problem's file, the date and
// the model's fit, then one line per alternative in use, as many lines to a
// page as the calibrated font leaves room for.
#include <QDateTime>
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
// page, starting the next page of document when one is full; on the first page
// headRows lines are left free for what stands under the title. false when the
// printer refused a page.
bool PrintRankingLines(QPainter& painter, PrintDocument& document, Problem& problem, int top, int linesPerPage, int step,
               int headRows = 0);

// The line under the title: "Printed 2026-12-21 08:05", and with an accepted
// model "    Kendall 0.900: 0 pairs inverted, 1 tie broken".
std::string PrintoutSubtitle(Problem& problem, const QDateTime& when = QDateTime::currentDateTime());

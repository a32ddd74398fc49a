#pragma once
// The final ranking on paper: a title naming the problem's file, then a table
// across the page (rank, utility, reference mark, alternative) with its head
// on every page, as many rows to a page as the calibrated font leaves room for.
#include <QStringList>
#include <string>

class MAIN;
class QWidget;

inline constexpr const char* kFinalRankingDocument = "KOR+ ranking";
inline constexpr const char* kFinalRankingTitle = "KOR+ : final ranking for %s";
// The table's head, one text per column.
inline const QStringList kFinalRankingColumns = {"Rank", "Utility", "Reference", "Alternative"};
// The mark of a reference alternative in its column.
inline constexpr const char* kReferenceMark = "R";

// Prints the final ranking of problem on the default printer after the user
// confirmed it; fileName is the problem's file, whose name (without its
// folder) the title gives. 1 when a document was printed.
int PrintFinalRanking(QWidget* parent, MAIN& problem, const std::string& fileName);

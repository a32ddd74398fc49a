#include "results/final_ranking_csv.h"

#include <QWidget>

#include "desktop/file_chooser.h"
#include "desktop/owner.h"
#include "files/csv_file.h"
#include "files/file_names.h"
#include "port/messages.h"

namespace {

// The problem's name with .csv in its folder, or a pattern when it has none.
std::string ProposedCsvName(const std::string& problemPath) {
  if (problemPath.empty()) return "*.csv";
  std::string stem;
  EjectExt(problemPath, stem);
  return stem + "-ranking.csv";
}

}  // namespace

void SaveFinalRankingCsvAs(QWidget* dialog, Problem& problem, const std::string& problemPath) {
  const std::optional<std::string> chosen = CurrentFileChooser().SaveAsking(dialog, ProposedCsvName(problemPath));
  if (!chosen) return;
  Told(SaveFinalRankingCsv(problem, *chosen));
}

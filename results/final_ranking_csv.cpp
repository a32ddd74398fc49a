#include "results/final_ranking_csv.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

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

void SaveCsv(QDialog* dialog, Problem* problem, const std::string& problemPath) {
  const std::optional<std::string> chosen = CurrentFileChooser().Save(dialog, ProposedCsvName(problemPath));
  if (!chosen) return;
  if (FileExists(*chosen) && !AskYesNo(OwnerOf(dialog), kOverwriteQuestion)) return;
  SaveFinalRankingCsv(*problem, *chosen);
}

}  // namespace

void AddSaveCsvButton(QDialog* dialog, Problem* problem, const std::string& problemPath) {
  auto* button = new QPushButton(QStringLiteral("Save as &CSV"), dialog);
  button->setObjectName(QString::fromLatin1(kSaveCsvButtonName));
  // Beside the text export, in the dialog's column of buttons.
  QWidget* text = dialog->findChild<QWidget*>(QStringLiteral("id110"));
  bool placed = false;
  for (QBoxLayout* column : dialog->findChildren<QBoxLayout*>()) {
    const int index = text && !placed ? column->indexOf(text) : -1;
    if (index < 0) continue;
    column->insertWidget(index + 1, button);
    placed = true;
  }
  if (!placed && dialog->layout()) dialog->layout()->addWidget(button);
  const std::string path = problemPath;
  QObject::connect(button, &QPushButton::clicked, dialog, [dialog, problem, path] { SaveCsv(dialog, problem, path); });
}

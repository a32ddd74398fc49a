#include "results/final_ranking_dialog.h"

#include <QLabel>

#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "desktop/file_chooser.h"
#include "desktop/help.h"
#include "desktop/owner.h"
#include "files/file_names.h"
#include "files/final_ranking_file.h"
#include "model/final_ranking.h"
#include "model/reference_fit.h"
#include "port/messages.h"
#include "results/analysis_window.h"
#include "results/final_ranking_csv.h"
#include "results/final_ranking_print.h"
#include "ui_final_ranking_dialog.h"

namespace {
const char* const kRunTimeCaption = "Ranking of all alternatives";
constexpr char kFinalRankingLetter = 'z';
constexpr char kTextExportLetter = 't';

// The saved lists of a problem: its name with .z01, .z02, ... in its own folder.
std::string SavedListPattern(const std::string& problemPath) {
  std::string name;
  GetFileName(problemPath, name);
  return BesideProblem(problemPath, name + ".z??");
}
}  // namespace

FinalRankingDialog::FinalRankingDialog(QWidget* parent, Problem* problem, int mode, const std::string& fileName,
                                       const FittedModel* model)
    : QDialog(parent), ui_(std::make_unique<Ui::SHOWUT>()), Data(problem), Mode(mode), cFileName(fileName) {
  if (model) model_ = *model;
  ui_->setupUi(this);
  LB = ui_->id101;
  // The ranks and utilities stand in columns.
  LB->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  connect(ui_->id102, &QPushButton::clicked, this, &FinalRankingDialog::OK);
  connect(ui_->id105, &QPushButton::clicked, this, &FinalRankingDialog::HLP);
  connect(ui_->id106, &QPushButton::clicked, this, &FinalRankingDialog::Save);
  connect(ui_->id107, &QPushButton::clicked, this, &FinalRankingDialog::Load);
  connect(ui_->id110, &QPushButton::clicked, this, &FinalRankingDialog::SaveTXT);
  connect(ui_->id108, &QPushButton::clicked, this, &FinalRankingDialog::Print);
  connect(ui_->analysisButton, &QPushButton::clicked, this, [this] {
    // Without a fitted model the functions are taken as loaded, with the default options.
    const FittedModel model = model_ ? *model_ : ModelOfProblem(*Data, {}, ModelStatus::Loaded);
    if (RunAnalysis(this, *Data, model)) FillLB();
  });
  AddSaveCsvButton(this, Data, cFileName);
  FillLB();
}

FinalRankingDialog::~FinalRankingDialog() = default;

void FinalRankingDialog::FillLB() {
  setWindowTitle(QString::fromLatin1(kRunTimeCaption));
  LB->clear();
  for (const FinalRankingLine& line : ComputeFinalRanking(*Data)) LB->addItem(QString::fromStdString(line.text));
  ShowFit();
}

// How the model fits the reference ranking, under the list.
void FinalRankingDialog::ShowFit() {
  QLabel* fit = findChild<QLabel*>(QStringLiteral("fitLine"));
  if (!fit) return;
  if (!Data->modelAccepted || Data->ranking.entryCount < 2) {
    fit->clear();
    return;
  }
  Data->ComputeUtilities();
  const float kendall = Data->ranking.Kendall();
  fit->setText(QString::asprintf("Kendall's coefficient %.3f, ", static_cast<double>(kendall)) +
               QString::fromStdString(InvertedPairsText(FitToReference(*Data).invertedPairs)));
}

std::vector<std::string> FinalRankingDialog::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < LB->count(); ++i) lines.push_back(LB->item(i)->text().toStdString());
  return lines;
}

void FinalRankingDialog::OK() { accept(); }

void FinalRankingDialog::HLP() { ShowHelp(this, kFinalRankingHelp); }

bool FinalRankingDialog::ChooseTarget(char letter, std::string& path) {
  std::string proposed;
  GenFileName(cFileName, letter, proposed);
  const std::optional<std::string> chosen = CurrentFileChooser().Save(this, proposed);
  if (!chosen) return false;
  if (FileExists(*chosen) && !AskYesNo(OwnerOf(this), kOverwriteQuestion)) return false;
  path = *chosen;
  return true;
}

void FinalRankingDialog::Save() {
  std::string path;
  if (!ChooseTarget(kFinalRankingLetter, path)) return;
  if (LB->count() == 0) return;
  SaveFinalRankingFile(path, Lines(), OwnerOf(this));
}

void FinalRankingDialog::SaveTXT() {
  std::string path;
  if (!ChooseTarget(kTextExportLetter, path)) return;
  SaveFinalRankingText(path, *Data, OwnerOf(this));
}

void FinalRankingDialog::Print() { PrintFinalRanking(this, *Data, cFileName); }

void FinalRankingDialog::Load() {
  if (cFileName.empty()) return;
  const std::optional<std::string> chosen = CurrentFileChooser().Open(this, SavedListPattern(cFileName));
  // A cancelled dialog cancels silently, as every other file dialog does.
  if (!chosen) return;
  std::vector<std::string> lines;
  if (LoadFinalRankingFile(*chosen, lines, OwnerOf(this)) != FinalRankingLoad::kDone) return;
  LB->clear();
  for (const std::string& line : lines) LB->addItem(QString::fromStdString(line));
}

void RunFinalRanking(QWidget* parent, Problem& problem, const std::string& problemPath, const FittedModel* model) {
  FinalRankingDialog dialog(parent, &problem, 0, problemPath, model);
  dialog.exec();
}

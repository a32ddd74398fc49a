#include "results/analysis_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "analysis/disagreements.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "desktop/help.h"
#include "desktop/owner.h"
#include "model/problem.h"
#include "port/messages.h"
#include "results/analysis_charts.h"
#include "ui_analysis_window.h"

namespace {
const char* const kNoModelText = "No model reproduces the other statements.";
constexpr int kPermille = 1000;

// How the progress bar is shared among the analyses (in thousandths).
struct Stage {
  const char* text;
  int from, to;
};
constexpr Stage kResolutionStage{"Looking for the statements to give up", 0, 150};
constexpr Stage kWeightStage{"Weight ranges", 150, 250};
constexpr Stage kPreferenceStage{"Necessary and possible preference", 250, kPermille};

QString Text(const std::string& s) { return QString::fromStdString(s); }
QString Number(double v) { return QString::number(v, 'f', 3); }
const char* RelationText(Relation r) { return r == Relation::Preferred ? ">" : "="; }
}  // namespace

// What the analysing thread reads and writes; the window reads it only after the thread ended.
struct AnalysisWindow::Job {
  AnalysisProblem snapshot;
  std::vector<Disagreement> disagreements;
  ResolutionReport resolutions;
  WeightReport weights;
  PreferenceReport preferences;
  kor::CollectingPlatform messages;
  bool cancelled = false;

  void Run(const std::atomic<bool>& cancel, const std::function<void(int, const char*)>& progress) {
    kor::ThreadPlatform scope(messages);
    AnalysisControl control;
    control.cancel = &cancel;
    auto stage = [&](const Stage& s) {
      control.progress = [&progress, s](int done, int total) {
        progress(s.from + (s.to - s.from) * done / std::max(1, total), s.text);
      };
      progress(s.from, s.text);
    };
    disagreements = FindDisagreements(snapshot);
    stage(kResolutionStage);
    resolutions = ResolveInconsistency(snapshot, control);
    stage(kWeightStage);
    if (!control.Cancelled()) weights = FindWeightRanges(snapshot, control);
    stage(kPreferenceStage);
    if (!control.Cancelled()) preferences = FindPreferences(snapshot, control);
    cancelled = control.Cancelled();
    progress(kPermille, "");
  }
};

AnalysisWindows& AnalysisWindowsAnnouncer() {
  static AnalysisWindows announcer;
  return announcer;
}

AnalysisWindow::AnalysisWindow(QWidget* parent, Problem& problem, const FittedModel& model)
    : QDialog(parent), ui_(std::make_unique<Ui::AnalysisWindow>()), problem_(problem), model_(model) {
  ui_->setupUi(this);
  ui_->progressBar->setRange(0, kPermille);
  auto* table = ui_->disagreementTable;
  table->setColumnCount(6);
  table->setHorizontalHeaderLabels({QStringLiteral("Ranked better"), QStringLiteral("Stated"),
                                    QStringLiteral("Ranked worse"), QStringLiteral("Its utility"),
                                    QStringLiteral("Their utility"), QStringLiteral("Gap")});
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->setVisible(false);
  connect(table, &QTableWidget::itemSelectionChanged, this, &AnalysisWindow::DisagreementPicked);
  connect(ui_->resolutionTree, &QTreeWidget::itemSelectionChanged, this,
          [this] { ui_->solveWithoutButton->setEnabled(!Busy() && SelectedSet() >= 0); });
  connect(ui_->solveWithoutButton, &QPushButton::clicked, this, &AnalysisWindow::SolveWithoutSelected);
  connect(ui_->adoptAverageButton, &QPushButton::clicked, this, &AnalysisWindow::AdoptAverage);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &AnalysisWindow::Cancel);
  connect(ui_->helpButton, &QPushButton::clicked, this, &AnalysisWindow::HLP);
  connect(ui_->closeButton, &QPushButton::clicked, this, &AnalysisWindow::reject);
  ui_->solveWithoutButton->setEnabled(false);
  ui_->adoptAverageButton->setEnabled(false);
  // The notes keep to their text; the pictures take the rest of their tab.
  for (QLabel* note : {ui_->disagreementsNote, ui_->resolutionsNote, ui_->weightsNote, ui_->preferencesNote})
    note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  for (QWidget* picture : std::initializer_list<QWidget*>{ui_->weightChart, ui_->preferenceMatrix})
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  resize(760, 560);
}

AnalysisWindow::~AnalysisWindow() {
  Cancel();
  Wait();
}

bool AnalysisWindow::Busy() const { return thread_ && thread_->isRunning(); }

void AnalysisWindow::Cancel() { cancel_ = true; }

void AnalysisWindow::Wait() {
  if (thread_) thread_->wait();
}

void AnalysisWindow::reject() {
  Cancel();
  Wait();
  QDialog::reject();
}

void AnalysisWindow::Start() {
  if (Busy()) return;
  auto job = std::make_shared<Job>();
  if (!TakeAnalysisProblem(problem_, ModelWithFunctionsOf(model_, problem_), job->snapshot)) {
    ui_->statusLabel->setText(QStringLiteral("Nothing to analyse: the ranking needs two alternatives in use."));
    return;
  }
  job_ = job;
  cancel_ = false;
  ui_->cancelButton->setEnabled(true);
  ui_->solveWithoutButton->setEnabled(false);
  ui_->adoptAverageButton->setEnabled(false);
  ShowProgress(0, QString::fromLatin1(kResolutionStage.text));
  auto progress = [this, last = -1](int permille, const char* stage) mutable {
    if (permille == last) return;
    last = permille;
    const QString text = QString::fromLatin1(stage);
    QMetaObject::invokeMethod(this, [this, permille, text] { ShowProgress(permille, text); }, Qt::QueuedConnection);
  };
  thread_.reset(QThread::create([job, this, progress]() mutable { job->Run(cancel_, progress); }));
  connect(thread_.get(), &QThread::finished, this, &AnalysisWindow::Finished);
  thread_->start();
}

void AnalysisWindow::ShowProgress(int permille, const QString& stage) {
  ui_->progressBar->setValue(permille);
  ui_->statusLabel->setText(stage);
}

void AnalysisWindow::Finished() {
  ui_->cancelButton->setEnabled(false);
  for (const auto& m : job_->messages.collected) kor::CurrentPlatform().Message(m.kind, OwnerOf(this), m.text);
  FillDisagreements();
  FillResolutions();
  FillWeights();
  FillPreferences();
  if (job_->cancelled)
    ui_->statusLabel->setText(QStringLiteral("Cancelled"));
  else if (job_->preferences.status != AnalysisStatus::Done)
    ui_->statusLabel->setText(QStringLiteral("An LP of the analyses could not be solved"));
  else
    ui_->statusLabel->setText(QStringLiteral("Done"));
  emit analysed();
}

void AnalysisWindow::FillDisagreements() {
  const AnalysisProblem& p = job_->snapshot;
  auto* table = ui_->disagreementTable;
  table->clearContents();
  table->setRowCount(static_cast<int>(job_->disagreements.size()));
  int row = 0;
  for (const Disagreement& d : job_->disagreements) {
    const QString cells[] = {Text(p.entries[d.first].name), QString::fromLatin1(RelationText(d.relation)),
                             Text(p.entries[d.second].name), Number(d.utilityFirst), Number(d.utilitySecond),
                             Number(d.gap)};
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(row, c, item);
    }
    ++row;
  }
  ui_->disagreementsNote->setText(
      job_->disagreements.empty()
          ? QStringLiteral("The model keeps every pair of your reference ranking (threshold %1).").arg(Number(p.threshold))
          : QStringLiteral("The model breaks %1 pair(s) of your reference ranking: a preference whose better "
                           "alternative gets no higher utility, or an indifference more than the threshold "
                           "%2 apart. The largest gap comes first; pick a row to see the two alternatives.")
                .arg(job_->disagreements.size())
                .arg(Number(p.threshold)));
}

void AnalysisWindow::FillResolutions() {
  const AnalysisProblem& p = job_->snapshot;
  auto* tree = ui_->resolutionTree;
  tree->clear();
  const auto& sets = job_->resolutions.sets;
  for (size_t k = 0; k < sets.size(); ++k) {
    auto* top = new QTreeWidgetItem(tree, {QStringLiteral("Set %1: give up %2 statement(s)").arg(k + 1).arg(sets[k].size())});
    top->setData(0, Qt::UserRole, static_cast<int>(k));
    for (int s : sets[k]) {
      const AnalysisStatement& st = p.statements[s];
      auto* child = new QTreeWidgetItem(top, {QStringLiteral("%1 %2 %3").arg(Text(p.entries[st.upper].name),
                                                                           QString::fromLatin1(RelationText(st.relation)),
                                                                           Text(p.entries[st.upper + 1].name))});
      child->setData(0, Qt::UserRole, static_cast<int>(k));
    }
  }
  tree->expandAll();
  QString note;
  if (job_->resolutions.status != AnalysisStatus::Done)
    note = QStringLiteral("The search for statements to give up did not end.");
  else if (sets.empty())
    note = QStringLiteral("Nothing needs to be given up: a model reproduces your whole ranking exactly (threshold %1).")
               .arg(Number(p.threshold));
  else
    note = QStringLiteral("Each set is a smallest group of your statements (one relation between neighbours of "
                          "the ranking) that, once given up, lets a model reproduce all the others exactly at "
                          "threshold %1. Pick a set and solve without it.")
               .arg(Number(p.threshold));
  if (!job_->resolutions.proven)
    note += QStringLiteral(" The search ran out of time: the last set may not be a smallest one.");
  ui_->resolutionsNote->setText(note);
}

void AnalysisWindow::FillWeights() {
  const WeightReport& w = job_->weights;
  std::vector<WeightRangeChart::Row> rows;
  if (w.status == AnalysisStatus::Done)
    for (const WeightRange& r : w.ranges) {
      const AnalysisCriterion& c = job_->snapshot.criteria[r.criterion];
      double average = 0;
      for (int t = 0; t < c.increments; ++t) average += w.average[c.firstIncrement + t];
      rows.push_back({Text(r.name), r.min, r.max, r.current, average});
    }
  ui_->weightChart->SetRows(rows);
  ui_->adoptAverageButton->setEnabled(w.status == AnalysisStatus::Done);
  ui_->weightsNote->setText(
      w.status == AnalysisStatus::Done
          ? QStringLiteral("A criterion's weight is its utility at its best value. Among all models whose sum of "
                           "errors is at most %1 (the best reaches %2), each weight lies in its blue interval.")
                .arg(QString::number(w.bound, 'f', 4), QString::number(w.optimum, 'f', 4))
          : QStringLiteral("The weight ranges were not computed."));
}

void AnalysisWindow::FillPreferences() {
  const PreferenceReport& r = job_->preferences;
  QStringList names;
  std::vector<PreferenceMatrix::Cell> cells;
  if (r.status == AnalysisStatus::Done) {
    for (const auto& a : job_->snapshot.alternatives) names << Text(a.name);
    for (int a = 0; a < r.alternatives; ++a)
      for (int b = 0; b < r.alternatives; ++b)
        cells.push_back(a == b              ? PreferenceMatrix::Cell::Same
                        : r.Necessary(a, b) ? PreferenceMatrix::Cell::Necessary
                        : r.Possible(a, b)  ? PreferenceMatrix::Cell::Possible
                                            : PreferenceMatrix::Cell::Never);
  }
  ui_->preferenceMatrix->SetMatrix(names, cells);
  ui_->preferencesNote->setText(
      r.status == AnalysisStatus::Done
          ? QStringLiteral("Each row's alternative compared with each column's, over the same models as the "
                           "weight ranges. Columns are numbered as the rows.")
          : QStringLiteral("The necessary and possible preference was not computed."));
}

void AnalysisWindow::DisagreementPicked() {
  const auto rows = ui_->disagreementTable->selectionModel()->selectedRows();
  if (rows.isEmpty() || !job_) return;
  const Disagreement& d = job_->disagreements[static_cast<size_t>(rows.first().row())];
  emit alternativesSelected({job_->snapshot.entries[d.first].alternative, job_->snapshot.entries[d.second].alternative});
}

int AnalysisWindow::SelectedSet() const {
  const auto items = ui_->resolutionTree->selectedItems();
  return items.isEmpty() ? -1 : items.first()->data(0, Qt::UserRole).toInt();
}

void AnalysisWindow::SolveWithoutSelected() {
  const int k = SelectedSet();
  if (k < 0 || Busy()) return;
  std::vector<bool> dropped(job_->snapshot.statements.size(), false);
  for (int s : job_->resolutions.sets[static_cast<size_t>(k)]) dropped[static_cast<size_t>(s)] = true;
  std::vector<double> x;
  {
    // One small LP: solved here, with nothing to show and no stop to ask.
    kor::CollectingPlatform quiet;
    kor::ThreadPlatform scope(quiet);
    x = SolveWithout(job_->snapshot, dropped);
  }
  if (x.empty() || !ReproducesStatements(job_->snapshot, x, dropped)) {
    ShowError(OwnerOf(this), kNoModelText);
    return;
  }
  Adopt(x);
}

void AnalysisWindow::AdoptAverage() {
  if (!Busy() && job_ && job_->weights.status == AnalysisStatus::Done) Adopt(job_->weights.average);
}

void AnalysisWindow::Adopt(const std::vector<double>& increments) {
  if (!AdoptModel(problem_, job_->snapshot, increments)) return;
  problem_.modelAccepted = 1;
  emit modelChanged();
  Start();
}

void AnalysisWindow::HLP() {
  HelpWindow* help = ShowHelp(this, kHelpIndex);
  const int tab = std::clamp(ui_->tabs->currentIndex(), 0, 3);
  help->Browser()->setSource(QUrl(QStringLiteral("qrc:/help/%1").arg(QString::fromLatin1(kAnalysisHelpPages[tab]))));
}

bool RunAnalysis(QWidget* parent, Problem& problem, const FittedModel& model) {
  AnalysisWindow window(parent, problem, model);
  bool changed = false;
  QObject::connect(&window, &AnalysisWindow::modelChanged, &window, [&changed] { changed = true; });
  emit AnalysisWindowsAnnouncer().opened(&window);
  window.Start();
  window.exec();
  return changed;
}

/*
 * Runs a series of analyses over the models compatible with a ranking and shows their reports as
 * tables, charts and notes on tabs. Start copies the problem and the settings into a new Job and
 * hands it to a thread; Job::Run fills the reports stage by stage and posts its progress, then
 * Finished passes on the collected messages and calls the Fill methods. TabTable and TabChart
 * choose by tab number what the clipboard, CSV and picture exports receive. Adopting a model, or
 * undoing that, writes into the caller's problem, emits modelChanged and starts a fresh run.
 * RunAnalysis wraps it all in a modal dialog and tells whether the model changed.
 */
#include "results/analysis_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QSvgGenerator>
#include <QBuffer>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "analysis/acceptability.h"
#include "analysis/consistency.h"
#include "analysis/disagreements.h"
#include "analysis/extreme_ranks.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis/representative.h"
#include "files/atomic_file.h"
#include "desktop/help.h"
#include "desktop/screen_fit.h"
#include "desktop/owner.h"
#include "model/problem.h"
#include "port/messages.h"
#include "results/analysis_charts.h"
#include "ui_analysis_window.h"

namespace {
const char* const kNoModelText = "No model reproduces the other statements.";
// Both the range of the progress bar and the end of the last stage, so a finished run fills the
// bar exactly.
constexpr int kPermille = 1000;

// How the progress bar is shared among the analyses (in thousandths).
struct Stage {
  // Shown through fromLatin1, so the text must stay within Latin-1.
  const char* text;
  int from, to;
};
// Each stage starts where the one before it ends and they run in this order in Job::Run; a gap or
// an overlap would make the bar jump or step back.
constexpr Stage kResolutionStage{"Consistency and the statements to give up", 0, 150};
constexpr Stage kWeightStage{"Weight ranges", 150, 200};
constexpr Stage kPreferenceStage{"Necessary and possible preference", 200, 450};
constexpr Stage kRankStage{"Extreme ranks", 450, 650};
constexpr Stage kSampleStage{"Sampling the compatible models", 650, 980};
constexpr Stage kRepresentativeStage{"The representative model", 980, kPermille};

// A cell of a CSV file: quoted when it holds a separator, a quote or a line break.
QString CsvCell(const QString& cell) {
  // A cell without these three characters goes out unchanged. Otherwise inner quotes are doubled
  // and the whole is wrapped: the cell 5" pipe becomes "5"" pipe".
  if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n')))
    return cell;
  QString quoted = cell;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QStringLiteral("\"%1\"").arg(quoted);
}

// Three fixed decimals, 0.6667 becoming 0.667. QString::number uses a decimal point in every
// locale, so a number in a CSV file never needs quoting for a decimal comma.
QString Share(double v) { return QString::number(v, 'f', 3); }

QString Text(const std::string& s) { return QString::fromStdString(s); }
QString Number(double v) { return QString::number(v, 'f', 3); }

// "Set 2: give up 1 statement", "Set 3: give up 2 statements"; sets are numbered from 1.
QString GiveUpSetCaption(int set, size_t statements) {
  // set counts from 0 and is shown from 1: set 1 with 2 statements reads "Set 2: give up 2
  // statements".
  return (statements == 1 ? QStringLiteral("Set %1: give up %2 statement") : QStringLiteral("Set %1: give up %2 statements"))
      .arg(set + 1)
      .arg(statements);
}
const char* RelationText(Relation r) { return r == Relation::Preferred ? ">" : "="; }
}  // namespace

// What the analysing thread reads and writes; the window reads it only after the thread ended.
struct AnalysisWindow::Job {
  // Filled on the window's thread by Start before the worker begins, so the analyses work on this
  // copy and not on the problem the window may change.
  AnalysisProblem snapshot;
  AnalysisControl settings;  // margin, threshold's effect is in the snapshot, time limit, samples
  CompatibleSummary compatible;
  ConsistencyReport consistency;
  std::vector<Disagreement> disagreements;
  ResolutionReport resolutions;
  WeightReport weights;
  PreferenceReport preferences;
  ExtremeRankReport ranks;
  AcceptabilityReport acceptability;
  RepresentativeReport representative;
  // Messages raised while Run works are gathered here; Finished passes them on from the window's
  // thread.
  kor::CollectingPlatform messages;
  bool cancelled = false;

  // Executes on the worker thread. The analyses share one control, so a raised cancel flag reaches
  // each of them; a stage skipped for it leaves its report as constructed, which is why the Fill
  // methods look at the status of a report before using it.
  void Run(const std::atomic<bool>& cancel, const std::function<void(int, const char*)>& progress) {
    kor::ThreadPlatform scope(messages);
    // A copy, because the cancel pointer and the progress callback set below belong to this run
    // only and must not stay in settings.
    AnalysisControl control = settings;
    control.cancel = &cancel;
    auto stage = [&](const Stage& s) {
      // Maps the progress within an analysis onto the stage's part of the bar: in the rank stage,
      // 450 to 650, 3 of 4 steps give 450 + 200 * 3 / 4 = 600. max(1, total) avoids a division by
      // zero when an analysis has no steps to count.
      control.progress = [&progress, s](int done, int total) {
        progress(s.from + (s.to - s.from) * done / std::max(1, total), s.text);
      };
      progress(s.from, s.text);
    };
    // Done before the first stage is announced, and without the control, so it is neither
    // cancelled nor shown as progress.
    disagreements = FindDisagreements(snapshot);
    stage(kResolutionStage);
    {
      // The block ends the life of the set as soon as its summary is copied, before the longer
      // analyses start.
      CompatibleModels set(snapshot, control);
      if (set.Open()) compatible = set.Summary();
    }
    consistency = CheckConsistency(snapshot, control);
    // Statements to give up are sought only for an inconsistent ranking. For a consistent one the
    // status is set to Done by hand, since FillResolutions would otherwise report a search that
    // did not end.
    if (!consistency.consistent) resolutions = ResolveInconsistency(snapshot, control);
    else resolutions.status = AnalysisStatus::Done;
    stage(kWeightStage);
    if (!control.Cancelled()) weights = FindWeightRanges(snapshot, control);
    stage(kPreferenceStage);
    if (!control.Cancelled()) preferences = FindPreferences(snapshot, control);
    stage(kRankStage);
    // Takes the preferences of the stage before, so this stage must stay after FindPreferences.
    if (!control.Cancelled()) ranks = FindExtremeRanks(snapshot, control, &preferences);
    stage(kSampleStage);
    if (!control.Cancelled()) acceptability = SampleAcceptability(snapshot, control);
    stage(kRepresentativeStage);
    if (!control.Cancelled()) representative = FindRepresentative(snapshot, control);
    // Read once after the last stage, so a cancel at any earlier moment marks the whole run, even
    // if some reports were completed.
    cancelled = control.Cancelled();
    // Queued to the window ahead of the thread's finished signal, so the empty text is shown first
    // and Finished then writes the final status over it.
    progress(kPermille, "");
  }
};

AnalysisWindows& AnalysisWindowsAnnouncer() {
  // One object for the whole program, created on first use, so that code without a window at hand
  // can connect to it and learn of each window RunAnalysis opens.
  static AnalysisWindows announcer;
  return announcer;
}

namespace {

// Tabs in their order on the window.
enum Tab { kConsistencyTab, kDisagreementsTab, kWeightsTab, kPreferencesTab, kRanksTab, kWinningTab, kTabs };

void SetUpTable(QTableWidget* table, const QStringList& header) {
  // The columns must exist before the labels are set: setHorizontalHeaderLabels only labels
  // columns the table already has.
  table->setColumnCount(static_cast<int>(header.size()));
  table->setHorizontalHeaderLabels(header);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->setVisible(false);
}

QStringList HeaderOf(const QTableWidget* table) {
  QStringList header;
  // horizontalHeaderItem is null for a column without a label, so this may only be called for
  // tables prepared by SetUpTable.
  for (int c = 0; c < table->columnCount(); ++c) header << table->horizontalHeaderItem(c)->text();
  return header;
}

// Replaces all the cells. Columns from firstNumberColumn on are aligned to the right, and a row
// must not be longer than the header SetUpTable gave. The table takes ownership of the items and
// deletes the old ones in clearContents.
void FillTable(QTableWidget* table, const QList<QStringList>& rows, int firstNumberColumn) {
  table->clearContents();
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(rows[r][c]);
      if (c >= firstNumberColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(r, c, item);
    }
}

}  // namespace

AnalysisWindow::AnalysisWindow(QWidget* parent, Problem& problem, const FittedModel& model)
    : QDialog(parent), ui_(std::make_unique<Ui::AnalysisWindow>()), problem_(problem), model_(model) {
  ui_->setupUi(this);
  ui_->progressBar->setRange(0, kPermille);
  SetUpTable(ui_->disagreementTable,
             {QStringLiteral("Ranked better"), QStringLiteral("Stated"), QStringLiteral("Ranked worse"),
              QStringLiteral("Kind"), QStringLiteral("Its utility"), QStringLiteral("Their utility"),
              QStringLiteral("Gap")});
  SetUpTable(ui_->weightTable, {QStringLiteral("Criterion"), QStringLiteral("Least"), QStringLiteral("Greatest"),
                                QStringLiteral("Current"), QStringLiteral("Average"),
                                QStringLiteral("Representative")});
  ui_->marginSpin->setValue(kDefaultMargin);
  ui_->timeLimitSpin->setValue(kDefaultTimeLimit);
  ui_->samplesSpin->setValue(kDefaultSamples);
  connect(ui_->disagreementTable, &QTableWidget::itemSelectionChanged, this, &AnalysisWindow::DisagreementPicked);
  // Selecting a set or one of its statements enables the button, clearing the selection disables
  // it; during a run it stays off whatever is selected.
  connect(ui_->resolutionTree, &QTreeWidget::itemSelectionChanged, this,
          [this] { ui_->solveWithoutButton->setEnabled(!Busy() && SelectedSet() >= 0); });
  connect(ui_->solveWithoutButton, &QPushButton::clicked, this, &AnalysisWindow::SolveWithoutSelected);
  connect(ui_->adoptAverageButton, &QPushButton::clicked, this, &AnalysisWindow::AdoptAverage);
  connect(ui_->adoptRepresentativeButton, &QPushButton::clicked, this, &AnalysisWindow::AdoptRepresentative);
  connect(ui_->undoAdoptButton, &QPushButton::clicked, this, &AnalysisWindow::UndoAdopt);
  connect(ui_->analyseButton, &QPushButton::clicked, this, &AnalysisWindow::Start);
  connect(ui_->copyButton, &QPushButton::clicked, this, &AnalysisWindow::CopyTable);
  connect(ui_->saveCsvButton, &QPushButton::clicked, this, &AnalysisWindow::SaveTableAsCsv);
  connect(ui_->exportChartButton, &QPushButton::clicked, this, &AnalysisWindow::ExportChart);
  // The export button follows the tab, as the consistency and disagreement tabs have no chart.
  connect(ui_->tabs, &QTabWidget::currentChanged, this,
          [this](int tab) { ui_->exportChartButton->setEnabled(TabChart(tab) != nullptr); });
  // A cell of the winning matrix selects its two alternatives; one of the rank map its row's.
  connect(ui_->winningMatrix, &ShareMatrix::cellPicked, this, [this](int a, int b) {
    // Before the first run there is no snapshot to look the cell up in, and a cell on the diagonal
    // names one alternative twice.
    if (!job_ || a == b) return;
    emit alternativesSelected({job_->snapshot.alternatives[a].alternative, job_->snapshot.alternatives[b].alternative});
  });
  connect(ui_->acceptabilityMap, &ShareMatrix::cellPicked, this, [this](int a, int) {
    if (job_) emit alternativesSelected({job_->snapshot.alternatives[a].alternative});
  });
  connect(ui_->cancelButton, &QPushButton::clicked, this, &AnalysisWindow::Cancel);
  connect(ui_->helpButton, &QPushButton::clicked, this, &AnalysisWindow::HLP);
  connect(ui_->closeButton, &QPushButton::clicked, this, &AnalysisWindow::reject);
  // None of these has anything to work on until a run has finished or a model has been adopted;
  // Finished, Adopt and the selection handler enable them.
  for (QPushButton* b : {ui_->solveWithoutButton, ui_->adoptAverageButton, ui_->adoptRepresentativeButton,
                         ui_->undoAdoptButton, ui_->exportChartButton})
    b->setEnabled(false);
  // The notes keep to their text; the pictures take the rest of their tab.
  for (QLabel* note : {ui_->compatibleLabel, ui_->consistencyNote, ui_->disagreementsNote, ui_->weightsNote,
                       ui_->preferencesNote, ui_->ranksNote, ui_->winningNote})
    note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // The list type is spelled out because the charts are of different classes, from which the
  // compiler could not deduce a common element type.
  for (QWidget* picture : std::initializer_list<QWidget*>{ui_->weightChart, ui_->preferenceMatrix, ui_->rankChart,
                                                          ui_->acceptabilityMap, ui_->winningMatrix})
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  resize(860, 640);
  FitToScreen(this);
}

AnalysisWindow::~AnalysisWindow() {
  // The worker reads cancel_ and posts to this window, so it must have ended before the members
  // go; destroying a QThread that still runs would also abort the program.
  Cancel();
  Wait();
}

bool AnalysisWindow::Busy() const { return thread_ && thread_->isRunning(); }

// Only raises the flag. The thread ends once the analysis in progress notices it, and Finished
// then shows what was completed.
void AnalysisWindow::Cancel() { cancel_ = true; }

void AnalysisWindow::Wait() {
  // Blocks the window's thread until the worker ends. This cannot deadlock on progress, because
  // the worker queues its reports and does not wait for them to be handled. Call Cancel first, or
  // the wait lasts for the whole run.
  if (thread_) thread_->wait();
}

// Reached by the close button, by Escape and by closing the window, so each of these ways out
// stops the worker before the dialog ends.
void AnalysisWindow::reject() {
  Cancel();
  Wait();
  QDialog::reject();
}

// Begins a run with the present model and settings. The order matters: the snapshot is taken
// first, then job_ is replaced and the cancel flag lowered, and only then does the thread start.
void AnalysisWindow::Start() {
  if (Busy()) return;
  auto job = std::make_shared<Job>();
  // The model's own threshold unless the control gives another.
  FittedModel model = ModelWithFunctionsOf(model_, problem_);
  // Zero in the control means the model's own threshold. Only the local copy is changed, so model_
  // keeps its value for the next run.
  if (ui_->thresholdSpin->value() > 0.0) model.threshold = static_cast<float>(ui_->thresholdSpin->value());
  // On failure job_ is still the previous one, so the results on the tabs and the job behind them
  // stay together.
  if (!TakeAnalysisProblem(problem_, model, job->snapshot)) {
    ui_->statusLabel->setText(QStringLiteral("Nothing to analyse: the ranking needs two alternatives in use."));
    return;
  }
  job->settings.margin = ui_->marginSpin->value();
  job->settings.timeLimit = ui_->timeLimitSpin->value();
  job->settings.samples = ui_->samplesSpin->value();
  job_ = job;
  // Must follow the Busy check, as lowering the flag during a run would take back a cancel, and
  // must precede the start, as a flag left from the last cancel would stop the new run at once.
  cancel_ = false;
  ui_->cancelButton->setEnabled(true);
  // The undo button is not in this list; UndoAdopt itself does nothing while a run is going on.
  for (QPushButton* b : {ui_->solveWithoutButton, ui_->adoptAverageButton, ui_->adoptRepresentativeButton,
                         ui_->analyseButton})
    b->setEnabled(false);
  ShowProgress(0, QString::fromLatin1(kResolutionStage.text));
  // Called on the worker thread, where widgets must not be touched, so the update is queued to the
  // window's thread. An unchanged value is dropped to keep frequent reports from flooding the
  // event queue; last starts at -1 so that the first report, 0, still passes.
  auto progress = [this, last = -1](int permille, const char* stage) mutable {
    if (permille == last) return;
    last = permille;
    const QString text = QString::fromLatin1(stage);
    QMetaObject::invokeMethod(this, [this, permille, text] { ShowProgress(permille, text); }, Qt::QueuedConnection);
  };
  // The thread holds its own reference to the job, so the job lives as long as the thread needs
  // it. Resetting deletes the previous thread object, which has ended, since Busy was false above.
  // The lambda is mutable because progress remembers its last value.
  thread_.reset(QThread::create([job, this, progress]() mutable { job->Run(cancel_, progress); }));
  // Connected before the start, so that even a very short run cannot finish unnoticed. The signal
  // comes from the worker and is queued, so Finished runs on the window's thread.
  connect(thread_.get(), &QThread::finished, this, &AnalysisWindow::Finished);
  thread_->start();
}

void AnalysisWindow::ShowProgress(int permille, const QString& stage) {
  ui_->progressBar->setValue(permille);
  ui_->statusLabel->setText(stage);
}

// Called at the end of each run, cancelled or not. Reports that were completed are shown, and the
// others clear their chart and say so in their note.
void AnalysisWindow::Finished() {
  ui_->cancelButton->setEnabled(false);
  ui_->analyseButton->setEnabled(true);
  // Passed on only now because a message box has to be opened from the window's thread, with this
  // window as its owner.
  for (const auto& m : job_->messages.collected) kor::CurrentPlatform().Message(m.kind, OwnerOf(this), m.text);
  FillCompatible();
  FillResolutions();
  FillDisagreements();
  FillWeights();
  FillPreferences();
  FillRanks();
  FillWinning();
  // The filled charts ask for room of their own: the window keeps to the screen.
  FitToScreen(this);
  ui_->exportChartButton->setEnabled(TabChart(ui_->tabs->currentIndex()) != nullptr);
  // Tested before the representative model, because a cancelled run usually lacks that report too
  // and would otherwise be announced as an unsolved LP.
  if (job_->cancelled)
    ui_->statusLabel->setText(QStringLiteral("Cancelled"));
  else if (job_->representative.status != AnalysisStatus::Done)
    ui_->statusLabel->setText(QStringLiteral("An LP of the analyses could not be solved"));
  else
    ui_->statusLabel->setText(QStringLiteral("Done"));
  emit analysed();
}

void AnalysisWindow::FillCompatible() {
  const CompatibleSummary& c = job_->compatible;
  const QString extremes = c.ideal && c.antiIdeal ? QStringLiteral(", the ideal and the anti-ideal ranked")
                           : c.ideal              ? QStringLiteral(", the ideal ranked")
                           : c.antiIdeal          ? QStringLiteral(", the anti-ideal ranked")
                                                  : QString();
  // One arg call with all seven values fills the places %1 to %7 in a single pass.
  ui_->compatibleLabel->setText(
      QStringLiteral("Every tab ranges over the compatible models: those whose sum of errors at threshold %1%2 "
                     "is at most %3, the best %4 plus the margin %5. The current model's is %6: %7.")
          .arg(QString::number(c.threshold, 'f', 4), extremes, QString::number(c.bound, 'f', 4),
               QString::number(c.bestError, 'f', 4), QString::number(c.margin, 'f', 4),
               QString::number(c.currentError, 'f', 4),
               c.currentIncluded() ? QStringLiteral("it is one of them") : QStringLiteral("it is not one of them")));
}

void AnalysisWindow::FillDisagreements() {
  const AnalysisProblem& p = job_->snapshot;
  QList<QStringList> rows;
  for (const Disagreement& d : job_->disagreements)
    rows << QStringList{Text(p.entries[d.first].name), QString::fromLatin1(RelationText(d.relation)),
                        Text(p.entries[d.second].name), QString::fromLatin1(DisagreementKindText(d.kind)),
                        Number(d.utilityFirst), Number(d.utilitySecond), Number(d.gap)};
  // Columns from 4 on hold the two utilities and the gap. Rows keep the order of the
  // disagreements, and DisagreementPicked uses the row number as an index, so the table must not
  // be sorted.
  FillTable(ui_->disagreementTable, rows, 4);
  ui_->disagreementsNote->setText(
      job_->disagreements.empty()
          ? QStringLiteral("The current model keeps every pair of your reference ranking: each preferred "
                           "alternative above, each indifference tied.")
          : QStringLiteral("The current model breaks %1 pair(s) of your reference ranking: a preference it "
                           "inverts or ties, or an indifference it does not tie. The largest gap comes first; "
                           "pick a row to select the two alternatives.")
                .arg(job_->disagreements.size()));
}

void AnalysisWindow::FillResolutions() {
  const AnalysisProblem& p = job_->snapshot;
  auto* tree = ui_->resolutionTree;
  tree->clear();
  const auto& sets = job_->resolutions.sets;
  for (size_t k = 0; k < sets.size(); ++k) {
    auto* top = new QTreeWidgetItem(tree, {GiveUpSetCaption(static_cast<int>(k), sets[k].size())});
    // The set's index is stored on the set and on each of its statements, so SelectedSet gets the
    // same answer whichever of them is picked.
    top->setData(0, Qt::UserRole, static_cast<int>(k));
    for (int s : sets[k]) {
      const AnalysisStatement& st = p.statements[s];
      // A statement relates an entry to the one directly after it, hence upper and upper + 1. The
      // three texts go into one arg call, so a name that contains %2 is not taken for a place to
      // fill.
      auto* child = new QTreeWidgetItem(top, {QStringLiteral("%1 %2 %3").arg(Text(p.entries[st.upper].name),
                                                                           QString::fromLatin1(RelationText(st.relation)),
                                                                           Text(p.entries[st.upper + 1].name))});
      child->setData(0, Qt::UserRole, static_cast<int>(k));
    }
  }
  tree->expandAll();
  const ConsistencyReport& c = job_->consistency;
  QString note;
  // The unfinished case comes first, since neither consistent nor an empty list of sets means
  // anything before both steps are done.
  if (c.status != AnalysisStatus::Done || job_->resolutions.status != AnalysisStatus::Done)
    note = QStringLiteral("The consistency check or the search for statements to give up did not end.");
  else if (c.consistent)
    note = QStringLiteral("Your ranking is consistent: every statement can be reproduced, with gaps up to %1. "
                          "Nothing needs to be given up.")
               .arg(Number(c.epsilon));
  else if (sets.empty())
    note = QStringLiteral("Your ranking is inconsistent, and no set of your own statements to give up was found.");
  else
    note = QStringLiteral("Your ranking is inconsistent: no model keeps every statement apart by more than %1. "
                          "Each set is a smallest group of your statements (one relation between neighbours of "
                          "the ranking) that, once given up, leaves a consistent ranking. Pick a set and solve "
                          "without it.")
               .arg(QString::number(job_->settings.discrimination, 'g', 3));
  if (!job_->resolutions.proven)
    note += QStringLiteral(" The search ran out of time: the last set may not be a smallest one.");
  ui_->consistencyNote->setText(note);
}

void AnalysisWindow::FillWeights() {
  const WeightReport& w = job_->weights;
  std::vector<WeightRangeChart::Row> rows;
  QList<QStringList> table;
  const auto& representative = job_->representative.model;
  if (w.status == AnalysisStatus::Done)
    for (const WeightRange& r : w.ranges) {
      const AnalysisCriterion& c = job_->snapshot.criteria[r.criterion];
      double average = 0, typical = 0;
      // A weight is the sum of the criterion's increments, which lie side by side in the model
      // vector: with firstIncrement 3 and increments 2 it adds the entries 3 and 4, so 0.10 and
      // 0.25 give 0.35. The size test covers a run without a representative model, whose column is
      // then left blank instead of showing 0.
      for (int t = 0; t < c.increments; ++t) {
        average += w.average[c.firstIncrement + t];
        if (c.firstIncrement + t < static_cast<int>(representative.size())) typical += representative[c.firstIncrement + t];
      }
      rows.push_back({Text(r.name), r.min, r.max, r.current, average});
      table << QStringList{Text(r.name), Number(r.min), Number(r.max), Number(r.current), Number(average),
                           representative.empty() ? QString() : Number(typical)};
    }
  // Without a finished report both lists are empty, which removes the rows of an earlier run from
  // the chart and the table.
  ui_->weightChart->SetRows(rows);
  FillTable(ui_->weightTable, table, 1);
  // Each button depends on its own report, so the average can be adopted even when the
  // representative model is not available.
  ui_->adoptAverageButton->setEnabled(w.status == AnalysisStatus::Done);
  ui_->adoptRepresentativeButton->setEnabled(job_->representative.status == AnalysisStatus::Done);
  ui_->weightsNote->setText(
      w.status == AnalysisStatus::Done
          ? QStringLiteral("A criterion's weight is its utility at its best value; over the compatible models each "
                           "weight lies in its blue interval. The representative model keeps your strict "
                           "statements apart by the widest least gap (%1), its weights as even as that allows.")
                .arg(Number(job_->representative.leastGap))
          : QStringLiteral("The weight ranges were not computed."));
}

void AnalysisWindow::FillPreferences() {
  const PreferenceReport& r = job_->preferences;
  QStringList names;
  std::vector<PreferenceMatrix::Cell> cells;
  if (r.status == AnalysisStatus::Done) {
    for (const auto& a : job_->snapshot.alternatives) names << Text(a.name);
    // Filled row by row, as PreferenceMatrix::At reads it: with 3 alternatives, row 1 against
    // column 2 is cell 1 * 3 + 2 = 5. Necessary is tested before possible because a necessary
    // preference is also possible and would otherwise show as the weaker one.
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
          ? QStringLiteral("Each row's alternative compared with each column's over the compatible models. "
                           "Columns are numbered as the rows.")
          : QStringLiteral("The necessary and possible preference was not computed."));
}

void AnalysisWindow::FillRanks() {
  const ExtremeRankReport& r = job_->ranks;
  const AcceptabilityReport& a = job_->acceptability;
  QStringList names;
  for (const auto& alt : job_->snapshot.alternatives) names << Text(alt.name);
  std::vector<RankRangeChart::Row> rows;
  if (r.status == AnalysisStatus::Done)
    for (const ExtremeRank& e : r.ranks) rows.push_back({names[e.alternative], e.best, e.worst});
  ui_->rankChart->SetRows(rows);
  // The hover function is kept by the chart after this method returns, so it holds its own copy of
  // the names. Its rank is a column counted from 0, so rank 0 is worded as rank 1.
  if (a.status == AnalysisStatus::Done)
    ui_->acceptabilityMap->SetShares(names, a.alternatives, a.rankShares, [names](int row, int rank, double share) {
      return QStringLiteral("%1 at rank %2: %3 of the sampled models").arg(names[row]).arg(rank + 1).arg(Share(share));
    });
  else
    ui_->acceptabilityMap->SetShares({}, 0, {}, {});
  QString note = r.status == AnalysisStatus::Done
                     ? QStringLiteral("The bars span the best and the worst rank each alternative takes over the "
                                      "compatible models (a tie counts in its favour for the best, against it for "
                                      "the worst).")
                     : QStringLiteral("The extreme ranks were not computed.");
  // An interrupted search still gives bars, but they may be too short, so the note warns of it.
  if (r.status == AnalysisStatus::Done && !r.proven)
    note += QStringLiteral(" The time ran out: some bars may reach further.");
  if (a.status == AnalysisStatus::Done)
    note += QStringLiteral(" Below, the share of %1 sampled compatible models that place each alternative at each "
                           "rank; hover a cell for its share.")
                .arg(a.samples);
  ui_->ranksNote->setText(note);
}

void AnalysisWindow::FillWinning() {
  const AcceptabilityReport& a = job_->acceptability;
  QStringList names;
  for (const auto& alt : job_->snapshot.alternatives) names << Text(alt.name);
  // The diagonal gets an empty text, as an alternative is not compared with itself.
  if (a.status == AnalysisStatus::Done)
    ui_->winningMatrix->SetShares(names, a.alternatives, a.winning, [names](int row, int column, double share) {
      return row == column ? QString()
                           : QStringLiteral("%1 before %2 in %3 of the sampled models")
                                 .arg(names[row], names[column], Share(share));
    });
  else
    ui_->winningMatrix->SetShares({}, 0, {}, {});
  ui_->winningNote->setText(
      a.status == AnalysisStatus::Done
          ? QStringLiteral("The share of %1 sampled compatible models that place the row's alternative before the "
                           "column's; columns are numbered as the rows. Pick a cell to select its alternatives.")
                .arg(a.samples)
          : QStringLiteral("The pairwise winning shares were not computed."));
}

// The contents of a tab as text, the header in the first row. The result is empty before the first
// run, and for the preference and winning tabs when their report is not done. The consistency,
// preference, rank and winning tabs are built from the job, the other two are read back from their
// tables.
QList<QStringList> AnalysisWindow::TabTable(int tab) const {
  QList<QStringList> rows;
  if (!job_) return rows;
  const auto& alternatives = job_->snapshot.alternatives;
  auto tableRows = [&rows](const QTableWidget* table) {
    rows << HeaderOf(table);
    for (int r = 0; r < table->rowCount(); ++r) {
      QStringList cells;
      // A cell without an item becomes an empty text, so that the later columns do not shift to
      // the left.
      for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
      rows << cells;
    }
  };
  switch (tab) {
    case kConsistencyTab: {
      rows << QStringList{QStringLiteral("Set"), QStringLiteral("Ranked better"), QStringLiteral("Stated"),
                          QStringLiteral("Ranked worse")};
      const AnalysisProblem& p = job_->snapshot;
      // One row for each statement, with its set's number repeated: a second set of two statements
      // gives two rows that start with 2. That keeps the tree's grouping in a flat table.
      for (size_t k = 0; k < job_->resolutions.sets.size(); ++k)
        for (int s : job_->resolutions.sets[k]) {
          const AnalysisStatement& st = p.statements[s];
          rows << QStringList{QString::number(k + 1), Text(p.entries[st.upper].name),
                              QString::fromLatin1(RelationText(st.relation)), Text(p.entries[st.upper + 1].name)};
        }
      break;
    }
    case kDisagreementsTab: tableRows(ui_->disagreementTable); break;
    case kWeightsTab: tableRows(ui_->weightTable); break;
    case kPreferencesTab: {
      const PreferenceReport& r = job_->preferences;
      if (r.status != AnalysisStatus::Done) break;
      QStringList header{QString()};
      for (const auto& a : alternatives) header << Text(a.name);
      rows << header;
      for (int a = 0; a < r.alternatives; ++a) {
        QStringList cells{Text(alternatives[a].name)};
        for (int b = 0; b < r.alternatives; ++b)
          cells << (a == b ? QString() : r.Necessary(a, b) ? QStringLiteral("necessary")
                                       : r.Possible(a, b)  ? QStringLiteral("possible") : QStringLiteral("never"));
        rows << cells;
      }
      break;
    }
    case kRanksTab: {
      QStringList header{QStringLiteral("Alternative"), QStringLiteral("Best rank"), QStringLiteral("Worst rank")};
      const AcceptabilityReport& s = job_->acceptability;
      const bool sampled = s.status == AnalysisStatus::Done;
      // The rank columns appear only if sampling was done: with 4 alternatives the table has 3 + 4
      // = 7 columns, otherwise 3. The row loop below uses the same condition, so header and rows
      // have equal length.
      for (int k = 0; sampled && k < s.alternatives; ++k) header << QStringLiteral("Rank %1").arg(k + 1);
      rows << header;
      for (const ExtremeRank& e : job_->ranks.ranks) {
        QStringList cells{Text(alternatives[e.alternative].name), QString::number(e.best), QString::number(e.worst)};
        for (int k = 0; sampled && k < s.alternatives; ++k) cells << Share(s.RankShare(e.alternative, k));
        rows << cells;
      }
      break;
    }
    case kWinningTab: {
      const AcceptabilityReport& s = job_->acceptability;
      if (s.status != AnalysisStatus::Done) break;
      QStringList header{QString()};
      for (const auto& a : alternatives) header << Text(a.name);
      rows << header;
      for (int a = 0; a < s.alternatives; ++a) {
        QStringList cells{Text(alternatives[a].name)};
        for (int b = 0; b < s.alternatives; ++b) cells << (a == b ? QString() : Share(s.Winning(a, b)));
        rows << cells;
      }
      break;
    }
    default: break;
  }
  return rows;
}

// A null result means the tab has no picture, and the export button and both export methods rely
// on that.
QWidget* AnalysisWindow::TabChart(int tab) const {
  switch (tab) {
    case kWeightsTab: return ui_->weightChart;
    case kPreferencesTab: return ui_->preferenceMatrix;
    // The whole page rather than one chart, because this tab shows the rank bars and the
    // acceptability map together.
    case kRanksTab: return ui_->ranksPage;
    case kWinningTab: return ui_->winningMatrix;
    default: return nullptr;
  }
}

void AnalysisWindow::CopyTable() {
  QStringList lines;
  // Tabs between cells and a line break between rows let a spreadsheet paste the text as a table.
  for (const QStringList& row : TabTable(ui_->tabs->currentIndex())) lines << row.join(QLatin1Char('\t'));
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

namespace {

// Writes bytes to path crash-safely; on failure shows why, naming what was saved.
bool SaveBytes(QWidget* owner, const QByteArray& bytes, const QString& path, const char* what) {
  AtomicFile file(path.toStdString());
  // The order of the tests matters: Commit is reached only when the file is open and all bytes
  // were written, so a short write is never committed. No bytes at all counts as a failure, so a
  // tab without rows ends in the error message and not in an empty file.
  const bool ok = !bytes.isEmpty() && file.get() &&
                  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file.get()) ==
                      static_cast<size_t>(bytes.size()) &&
                  file.Commit();
  if (!ok)
    ShowError(OwnerOf(owner), FormatMessage("The %s could not be saved to %s: %s", what, file.Target().c_str(),
                                            file.Cause().c_str()));
  return ok;
}

}  // namespace

bool AnalysisWindow::SaveTableCsv(int tab, const QString& path) {
  QString text;
  for (const QStringList& row : TabTable(tab)) {
    QStringList cells;
    for (const QString& cell : row) cells << CsvCell(cell);
    text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return SaveBytes(this, text.toUtf8(), path, "table");
}

// The ending of the path decides the format: .svg in any case gives a vector picture, anything
// else a PNG. Returns false for a tab without a chart, without a message.
bool AnalysisWindow::SaveChart(int tab, const QString& path) {
  QWidget* chart = TabChart(tab);
  if (!chart) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator generator;
    // The generator opens the buffer itself when painting begins; the PNG branch has to open it by
    // hand.
    generator.setOutputDevice(&buffer);
    generator.setSize(chart->size());
    generator.setViewBox(QRect(QPoint(0, 0), chart->size()));
    // The ampersand marks the tab's shortcut key and does not belong in the title.
    generator.setTitle(ui_->tabs->tabText(tab).remove(QLatin1Char('&')));
    // Declared after the generator, so it is destroyed first at the end of the branch. That ends
    // the painting and completes the SVG text before SaveBytes reads it.
    QPainter painter(&generator);
    chart->render(&painter);
  } else {
    buffer.open(QIODevice::WriteOnly);
    chart->grab().save(&buffer, "PNG");
  }
  return SaveBytes(this, bytes, path, "chart");
}

void AnalysisWindow::SaveTableAsCsv() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the table as CSV"), QString(),
                                                    QStringLiteral("CSV files (*.csv)"));
  if (!path.isEmpty()) SaveTableCsv(ui_->tabs->currentIndex(), path);
}

void AnalysisWindow::ExportChart() {
  if (!TabChart(ui_->tabs->currentIndex())) return;
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export the chart"), QString(),
                                              QStringLiteral("SVG pictures (*.svg);;PNG pictures (*.png)"), &filter);
  if (path.isEmpty()) return;
  // An ending the user typed wins over the chosen filter, which decides only when there is neither
  // .svg nor .png. With the SVG filter, "plot" becomes plot.svg while "plot.PNG" stays a PNG; with
  // the PNG filter, "plot.jpg" becomes plot.jpg.png. SaveChart goes by the ending, so it has to be
  // there.
  const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                   (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && filter.contains(QStringLiteral("svg")));
  if (svg && !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) path += QStringLiteral(".svg");
  if (!svg && !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
  SaveChart(ui_->tabs->currentIndex(), path);
}

void AnalysisWindow::DisagreementPicked() {
  const auto rows = ui_->disagreementTable->selectionModel()->selectedRows();
  if (rows.isEmpty() || !job_) return;
  const Disagreement& d = job_->disagreements[static_cast<size_t>(rows.first().row())];
  emit alternativesSelected({job_->snapshot.entries[d.first].alternative, job_->snapshot.entries[d.second].alternative});
}

// The index of the picked set in the resolutions, counted from 0, or -1 when nothing is selected.
int AnalysisWindow::SelectedSet() const {
  const auto items = ui_->resolutionTree->selectedItems();
  return items.isEmpty() ? -1 : items.first()->data(0, Qt::UserRole).toInt();
}

void AnalysisWindow::SolveWithoutSelected() {
  const int k = SelectedSet();
  if (k < 0 || Busy()) return;
  // One flag for each statement of the snapshot: with 5 statements and the set {1, 3}, flags 1 and
  // 3 are true and the rest are kept.
  std::vector<bool> dropped(job_->snapshot.statements.size(), false);
  for (int s : job_->resolutions.sets[static_cast<size_t>(k)]) dropped[static_cast<size_t>(s)] = true;
  std::vector<double> x;
  {
    // One small LP: solved here, with nothing to show and no stop to ask.
    kor::CollectingPlatform quiet;
    // Keeps the solver's messages from the user. The block ends the redirection before ShowError,
    // whose message is meant to be seen.
    kor::ThreadPlatform scope(quiet);
    x = SolveWithout(job_->snapshot, dropped);
  }
  if (x.empty()) {
    ShowError(OwnerOf(this), kNoModelText);
    return;
  }
  Adopt(x);
}

void AnalysisWindow::AdoptAverage() {
  if (!Busy() && job_ && job_->weights.status == AnalysisStatus::Done) Adopt(job_->weights.average);
}

void AnalysisWindow::AdoptRepresentative() {
  if (!Busy() && job_ && job_->representative.status == AnalysisStatus::Done) Adopt(job_->representative.model);
}

void AnalysisWindow::UndoAdopt() {
  if (Busy() || !job_ || beforeAdopt_.empty()) return;
  // Taken out before it is applied, so there is one step of undo and no redo. The clear is needed
  // because a moved-from vector need not be empty, and emptiness is what tells that there is
  // nothing to undo.
  const std::vector<double> previous = std::move(beforeAdopt_);
  beforeAdopt_.clear();
  ui_->undoAdoptButton->setEnabled(false);
  if (!AdoptModel(problem_, job_->snapshot, previous)) return;
  emit modelChanged();
  Start();
}

// Writes a vector of increments into the problem and analyses again. It must have the layout of
// job_'s snapshot. It may also refer into job_, which Start replaces, so increments must not be
// used after that call.
void AnalysisWindow::Adopt(const std::vector<double>& increments) {
  // Read before AdoptModel, and stored for the undo only once that succeeded; a failed adoption
  // leaves the earlier undo step as it was.
  const std::vector<double> previous = CurrentModel(job_->snapshot);
  if (!AdoptModel(problem_, job_->snapshot, increments)) return;
  beforeAdopt_ = previous;
  ui_->undoAdoptButton->setEnabled(true);
  problem_.modelAccepted = 1;
  // Emitted before the new run, so listeners can show the adopted model without waiting for the
  // analysis.
  emit modelChanged();
  Start();
}

void AnalysisWindow::HLP() {
  HelpWindow* help = ShowHelp(this, kHelpIndex);
  // currentIndex is -1 when there is no tab, and the clamp turns that into the first. The help
  // pages are looked up by this number, so their order must match the Tab values.
  const int tab = std::clamp(ui_->tabs->currentIndex(), 0, kTabs - 1);
  help->Browser()->setSource(QUrl(QStringLiteral("qrc:/help/%1").arg(QString::fromLatin1(kAnalysisHelpPages[tab]))));
}

// Blocks until the dialog is closed and returns true if a model was adopted or an adoption undone,
// even when an undo brought back the first model.
bool RunAnalysis(QWidget* parent, Problem& problem, const FittedModel& model) {
  AnalysisWindow window(parent, problem, model);
  bool changed = false;
  QObject::connect(&window, &AnalysisWindow::modelChanged, &window, [&changed] { changed = true; });
  // Announced before the start, so that a listener can connect to the window's signals in time for
  // the first run. The window lives on this function's stack, so the pointer must not be kept
  // after the dialog closes.
  emit AnalysisWindowsAnnouncer().opened(&window);
  window.Start();
  window.exec();
  return changed;
}

/*
 * Shows the analyses of a fitted model in a dialog: it runs them on a thread of its own, fills the
 * tabs from the report and lets the user copy, save or adopt what they show. Start takes a
 * snapshot of the problem and hands it to the thread through running_; Finished moves that job
 * into job_, from which the Fill methods and the slots read. Until then job_ keeps the previous
 * report, so tabs and picks still match. Adopting a model writes it into problem_, emits
 * modelChanged and starts the next run. Closing the window cancels the thread and waits for it,
 * since the thread uses members of the window.
 */
#include "results/analysis_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/analysis_run.h"
#include "files/atomic_file.h"
#include "desktop/help.h"
#include "desktop/image_render.h"
#include "desktop/screen_fit.h"
#include "desktop/owner.h"
#include "model/problem.h"
#include "port/messages.h"
#include "results/analysis_charts.h"
#include "results/analysis_tables.h"
#include "ui_analysis_window.h"

namespace {
// Shown when SolveWithout returns an empty model for the statements that remain.
const char* const kNoModelText = "No model reproduces the other statements.";
constexpr int kPermille = 1000;

// What each step of the run is called while it runs.
QString StepText(AnalysisStep step) {
  // The switch has no default, so a compiler that checks enumerators can point out a step added
  // later; a value outside the list falls through to the empty text.
  switch (step) {
    case AnalysisStep::Consistency: return QStringLiteral("Consistency");
    case AnalysisStep::Disagreements: return QStringLiteral("The statements the model breaks");
    case AnalysisStep::Resolutions: return QStringLiteral("The statements to give up");
    case AnalysisStep::Weights: return QStringLiteral("Weight ranges");
    case AnalysisStep::Preferences: return QStringLiteral("Necessary and possible preference");
    case AnalysisStep::Ranks: return QStringLiteral("Extreme ranks");
    case AnalysisStep::Acceptability: return QStringLiteral("Sampling the compatible models");
    case AnalysisStep::Representative: return QStringLiteral("The representative model");
  }
  return QString();
}

// An exported chart is never narrower than this.
constexpr int kSmallestChartImageWidth = 640;

// How many alternatives the Rank next tab lists at most.
constexpr int kRankNextShown = 10;

// A cell of a CSV file: quoted when it holds a separator, a quote or a line break.
QString CsvCell(const QString& cell) {
  if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n')))
    return cell;
  // The quotes inside are doubled before the outer pair is added, as CSV readers expect: a"b
  // becomes "a""b". In the other order the outer quotes would be doubled too.
  QString quoted = cell;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QStringLiteral("\"%1\"").arg(quoted);
}

QString Share(double v) { return QString::number(v, 'f', 3); }

QString Text(const std::string& s) { return QString::fromStdString(s); }
QString Number(double v) { return QString::number(v, 'f', 3); }

}  // namespace

// One run and its report: the analysing thread writes the report, the window
// reads it only after the thread ended.
struct AnalysisWindow::Job {
  // The window and the thread's function share the job through a shared_ptr, so run and report
  // stay alive for as long as either holds it.
  std::unique_ptr<AnalysisRun> run;
  AnalysisReport report;
};

AnalysisWindows& AnalysisWindowsAnnouncer() {
  // Built at the first call and the same object at every later one, so a listener can connect to
  // it before a window exists. RunAnalysis emits opened through it.
  static AnalysisWindows announcer;
  return announcer;
}

namespace {

// Tabs in their order on the window.
enum Tab { kConsistencyTab, kDisagreementsTab, kWeightsTab, kPreferencesTab, kRanksTab, kWinningTab, kRankNextTab, kTabs };

// A tab's table: its model behind a proxy that sorts by the numbers the cells show.
QSortFilterProxyModel* SetUpTable(QTableView* view, QObject* owner, AnalysisTableModel*& model) {
  // The model goes back through the reference, and both objects belong to owner. The view gets its
  // selection model from setModel below, so connections to that selection can be made after this
  // function and not before.
  model = new AnalysisTableModel(owner);
  auto* sorted = new QSortFilterProxyModel(owner);
  sorted->setSourceModel(model);
  sorted->setSortRole(AnalysisTableModel::kSortRole);
  // The report's own order until the user sorts by a column's head.
  view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view->setModel(sorted);
  view->setSortingEnabled(true);
  // Column -1 puts the proxy back into the row order of its source.
  view->sortByColumn(-1, Qt::AscendingOrder);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view->horizontalHeader()->setStretchLastSection(true);
  view->verticalHeader()->setVisible(false);
  return sorted;
}

// The model's row of the view's selected row, or -1.
int SelectedSourceRow(const QTableView* view) {
  // The view counts rows as sorted, the tables as the report lists them: the first row on screen
  // may be row 7 of the model, hence the mapping. The cast relies on SetUpTable having put a proxy
  // into the view.
  const auto rows = view->selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  const auto* sorted = static_cast<const QSortFilterProxyModel*>(view->model());
  return sorted->mapToSource(rows.first()).row();
}

// Divides by 1024 x 1024 and shows no decimals: 5242880 bytes read "5", and less than half a
// megabyte reads "0".
QString Megabytes(long long bytes) { return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 0); }

}  // namespace

AnalysisWindow::AnalysisWindow(QWidget* parent, Problem& problem, const FittedModel& model)
    : QDialog(parent), ui_(std::make_unique<Ui::AnalysisWindow>()), problem_(problem), model_(model) {
  // Creates the widgets behind ui_, so it has to come before every line that touches one of them.
  ui_->setupUi(this);
  ui_->progressBar->setRange(0, kPermille);
  const std::pair<QTableView*, int> tables[] = {
      {ui_->resolutionTable, kConsistencyTab}, {ui_->disagreementTable, kDisagreementsTab},
      {ui_->weightTable, kWeightsTab},         {ui_->preferenceTable, kPreferencesTab},
      {ui_->rankTable, kRanksTab},             {ui_->winningTable, kWinningTab},
      {ui_->rankNextTable, kRankNextTab}};
  // Fills tables_ by tab number, which is how the rest of the class finds a tab's model. It also
  // gives the views their selection models, to which the connections below attach.
  for (const auto& [view, tab] : tables) SetUpTable(view, this, tables_[static_cast<size_t>(tab)]);
  ui_->marginSpin->setValue(kDefaultMargin);
  ui_->timeLimitSpin->setValue(kDefaultTimeLimit);
  ui_->samplesSpin->setValue(kDefaultSamples);
  connect(ui_->disagreementTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &AnalysisWindow::DisagreementPicked);
  // Runs at each change of the selection, also when the last row is deselected, so the button
  // follows both the selection and a run in progress.
  connect(ui_->resolutionTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ui_->solveWithoutButton->setEnabled(!Busy() && SelectedSet() >= 0); });
  connect(ui_->solveWithoutButton, &QPushButton::clicked, this, &AnalysisWindow::SolveWithoutSelected);
  connect(ui_->adoptAverageButton, &QPushButton::clicked, this, &AnalysisWindow::AdoptAverage);
  connect(ui_->adoptRepresentativeButton, &QPushButton::clicked, this, &AnalysisWindow::AdoptRepresentative);
  connect(ui_->undoAdoptButton, &QPushButton::clicked, this, &AnalysisWindow::UndoAdopt);
  connect(ui_->analyseButton, &QPushButton::clicked, this, &AnalysisWindow::Start);
  connect(ui_->copyButton, &QPushButton::clicked, this, &AnalysisWindow::CopyTable);
  connect(ui_->saveCsvButton, &QPushButton::clicked, this, &AnalysisWindow::SaveTableAsCsv);
  connect(ui_->exportChartButton, &QPushButton::clicked, this, &AnalysisWindow::ExportChart);
  connect(ui_->tabs, &QTabWidget::currentChanged, this,
          [this](int tab) { ui_->exportChartButton->setEnabled(TabChart(tab) != nullptr); });
  // A cell of the winning matrix selects its two alternatives; one of the rank map its row's.
  connect(ui_->winningMatrix, &ShareMatrix::cellPicked, this, [this](int a, int b) {
    // The diagonal compares an alternative with itself and holds no pair to select. The numbers a
    // and b count within the snapshot; its alternative field gives the number that the receivers
    // of the signal work with.
    if (!job_ || a == b) return;
    const auto& alternatives = job_->report.snapshot.alternatives;
    emit alternativesSelected({alternatives[a].alternative, alternatives[b].alternative});
  });
  // The column of this map is a rank, not an alternative, so it is left out of the selection.
  connect(ui_->acceptabilityMap, &ShareMatrix::cellPicked, this, [this](int a, int) {
    if (job_) emit alternativesSelected({job_->report.snapshot.alternatives[a].alternative});
  });
  connect(ui_->rankNextTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Busy is asked here too, because the old rows can still be picked while the next run is on
    // its way.
    ui_->rankNextButton->setEnabled(!Busy() && !ui_->rankNextTable->selectionModel()->selectedRows().isEmpty());
  });
  connect(ui_->rankNextTable, &QTableView::doubleClicked, this, &AnalysisWindow::RankNextPicked);
  connect(ui_->rankNextButton, &QPushButton::clicked, this, &AnalysisWindow::RankNextPicked);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &AnalysisWindow::Cancel);
  connect(ui_->helpButton, &QPushButton::clicked, this, &AnalysisWindow::Help);
  connect(ui_->closeButton, &QPushButton::clicked, this, &AnalysisWindow::reject);
  // None of these has anything to work on before the first report. Finished and its Fill methods,
  // a selection or an adoption enable them one by one.
  for (QPushButton* b : {ui_->solveWithoutButton, ui_->adoptAverageButton, ui_->adoptRepresentativeButton,
                         ui_->undoAdoptButton, ui_->exportChartButton, ui_->rankNextButton})
    b->setEnabled(false);
  // The notes keep to their text; the pictures take the rest of their tab.
  for (QLabel* note : {ui_->compatibleLabel, ui_->samplingNote, ui_->consistencyNote, ui_->disagreementsNote,
                       ui_->weightsNote, ui_->preferencesNote, ui_->ranksNote, ui_->winningNote, ui_->rankNextNote})
    note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // The list spells out its element type because the pictures are of different classes, from which
  // a plain braced list could not deduce a common pointer type.
  for (QWidget* picture : std::initializer_list<QWidget*>{ui_->weightChart, ui_->preferenceMatrix, ui_->rankChart,
                                                          ui_->acceptabilityMap, ui_->winningMatrix})
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The pictures keep the greater part of their tab; the tables under them scroll.
  for (QSplitter* split : {ui_->preferenceSplitter, ui_->ranksSplitter, ui_->winningSplitter}) {
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
  }
  // Tall enough that the tables under the pictures show rows of their own.
  resize(980, 900);
  FitToScreen(this);
}

// The thread holds a pointer to cancel_ and posts its progress to this object, and a QThread must
// not be destroyed while it runs. So it is told to stop and awaited before any member goes away.
AnalysisWindow::~AnalysisWindow() {
  Cancel();
  Wait();
}

// False before the first Start, when there is no thread yet, and again once the thread has ended.
bool AnalysisWindow::Busy() const { return thread_ && thread_->isRunning(); }

// Raises the flag that the run was given in its AnalysisControl and returns at once. The run ends
// in its own time, and Finished then shows whatever its report holds.
void AnalysisWindow::Cancel() { cancel_ = true; }

// Blocks the calling thread, here the window's, until the run has ended. Without a Cancel before
// it, that is as long as the analyses still take.
void AnalysisWindow::Wait() {
  if (thread_) thread_->wait();
}

// Escape, the close button and the window's frame all lead here. The wait comes before
// QDialog::reject, so exec does not return to its caller while the thread is still at work.
void AnalysisWindow::reject() {
  Cancel();
  Wait();
  QDialog::reject();
}

// Null until a run has finished. The pointer holds until the next run finishes and its job
// replaces this one, so it should not be kept across a Start.
const AnalysisReport* AnalysisWindow::Report() const { return job_ ? &job_->report : nullptr; }

// The flag also decides the last sentence of the Rank next note and whether a pick closes the
// dialog. The note is written when a run finishes, so call this before Start.
void AnalysisWindow::OfferRankingEditor(bool offered) {
  rankingEditorOffered_ = offered;
  ui_->rankNextButton->setText(offered ? QStringLiteral("Rank it in the &editor...") : QStringLiteral("&Select it"));
}

void AnalysisWindow::Start() {
  if (Busy()) return;
  // The model's own threshold unless the control gives another.
  FittedModel model = ModelWithFunctionsOf(model_, problem_);
  if (ui_->thresholdSpin->value() > 0.0) model.threshold = static_cast<float>(ui_->thresholdSpin->value());
  AnalysisProblem snapshot;
  // Nothing but the status line has changed when this fails: the earlier report, its tabs and the
  // buttons stay as they were.
  if (!TakeAnalysisProblem(problem_, model, snapshot)) {
    ui_->statusLabel->setText(QStringLiteral("Nothing to analyse: the ranking needs two alternatives in use."));
    return;
  }
  AnalysisControl control;
  control.margin = ui_->marginSpin->value();
  control.timeLimit = ui_->timeLimitSpin->value();
  control.samples = ui_->samplesSpin->value();
  // The run keeps a pointer to the window's own flag, one reason why the window has to outlive the
  // thread.
  control.cancel = &cancel_;
  AnalysisChoice choice = AnalysisChoice::All();
  choice.suggestions = kRankNextShown;
  auto job = std::make_shared<Job>();
  job->run = std::make_unique<AnalysisRun>(std::move(snapshot), choice, control);
  // The job waits in running_ and not in job_, because the thread writes into its report while the
  // tabs may still read the old one.
  running_ = job;
  // A flag left raised by an earlier Cancel would otherwise be seen by the new run. It is lowered
  // before the thread starts, so a Cancel from then on is not lost.
  cancel_ = false;
  ui_->cancelButton->setEnabled(true);
  // Finished turns on the analyse button and, where their step is done, the two adopt buttons. The
  // other two wait for a new pick, since a table reset clears the selection without a
  // selectionChanged signal.
  for (QPushButton* b : {ui_->solveWithoutButton, ui_->adoptAverageButton, ui_->adoptRepresentativeButton,
                         ui_->analyseButton, ui_->rankNextButton})
    b->setEnabled(false);
  ShowProgress(0, StepText(AnalysisStep::Consistency));
  // Each change of step or thousandth reaches the window, queued to its thread.
  auto progress = [this, last = -1, lastStep = -1](const AnalysisProgress& where) mutable {
    // Truncated to whole thousandths: fractions 0.1234 and 0.1238 both give 123, and the second
    // call returns early if the step is the same. This keeps a run that reports often from
    // flooding the event queue. With last at -1 the first report passes.
    const int permille = static_cast<int>(where.fraction * kPermille);
    const int step = static_cast<int>(where.step);
    if (permille == last && step == lastStep) return;
    last = permille;
    lastStep = step;
    const QString text = QStringLiteral("%1 (about %2 MB)").arg(StepText(where.step), Megabytes(where.memory.needed));
    // This runs on the analysing thread, which must not touch widgets. The text is built here and
    // captured by value, and the queued call sets it on the window's thread; with the window as
    // context, Qt drops calls still waiting when it is destroyed.
    QMetaObject::invokeMethod(this, [this, permille, text] { ShowProgress(permille, text); }, Qt::QueuedConnection);
  };
  // The reset deletes the previous thread object, which has ended, as Busy was false above. The
  // function owns its copies of job and progress, and the report is assigned before finished is
  // emitted, so Finished can read it without a lock.
  thread_.reset(QThread::create([job, progress]() mutable { job->report = job->run->Run(progress); }));
  // Connected before the start, so that even a very short run is noticed. The signal comes from
  // the other thread, which makes Qt queue Finished to the window's own.
  connect(thread_.get(), &QThread::finished, this, &AnalysisWindow::Finished);
  thread_->start();
}

// Called straight from Start and through the queue during the run. Progress is posted to the
// window before the thread's finished signal, and Qt keeps that order, so a late step text does
// not overwrite the final status.
void AnalysisWindow::ShowProgress(int permille, const QString& stage) {
  ui_->progressBar->setValue(permille);
  ui_->statusLabel->setText(stage);
}

void AnalysisWindow::Finished() {
  if (!running_) return;
  // The hand-over comes first, because every Fill method below reads job_. The previous report is
  // released here unless something else still holds it.
  job_ = std::move(running_);
  ui_->cancelButton->setEnabled(false);
  ui_->analyseButton->setEnabled(true);
  // The bar is filled for a cancelled or failed run as well; the status text below tells them
  // apart.
  ui_->progressBar->setValue(kPermille);
  FillCompatible();
  FillSampling();
  FillResolutions();
  FillDisagreements();
  FillWeights();
  FillPreferences();
  FillRanks();
  FillWinning();
  FillRankNext();
  // The filled charts ask for room of their own: the window keeps to the screen.
  FitToScreen(this);
  ui_->exportChartButton->setEnabled(TabChart(ui_->tabs->currentIndex()) != nullptr);
  const AnalysisReport& r = job_->report;
  // The first cause that applies is named: a cancelled run reads "Cancelled" even if the
  // compatible models are unknown or steps are undone as a result.
  if (r.cancelled)
    ui_->statusLabel->setText(QStringLiteral("Cancelled"));
  else if (!r.compatibleKnown)
    ui_->statusLabel->setText(QStringLiteral("An LP of the analyses could not be solved"));
  else if (!r.AllDone())
    ui_->statusLabel->setText(QStringLiteral("Done, some analyses not: see their tabs"));
  else
    ui_->statusLabel->setText(QStringLiteral("Done"));
  // Comes last, so that listeners find the tabs, the buttons and the status already set.
  emit analysed();
}

// Why a step shows nothing, in a sentence about what: empty when it is done.
QString AnalysisWindow::Unfinished(int step, const QString& what) const {
  // The empty text doubles as the sign that the step is done, and callers such as FillResolutions
  // test for it. No outcome at all means the report does not list the step, which gets a sentence
  // of its own.
  const AnalysisStepOutcome* o = job_->report.Outcome(static_cast<AnalysisStep>(step));
  if (!o) return QStringLiteral("%1 were not computed.").arg(what);
  switch (o->status) {
    case AnalysisStatus::Done: return QString();
    case AnalysisStatus::Refused:
      return QStringLiteral("%1 were not computed, for lack of memory: %2.")
          .arg(what, QString::fromStdString(NotEnoughMemoryForAnalysisText(o->memory)));
    case AnalysisStatus::Cancelled: return QStringLiteral("%1 were not computed: the analyses were cancelled.").arg(what);
    case AnalysisStatus::Failed:
      // One status covers two causes, and outOfMemory separates them; a Refused step, by contrast,
      // names the memory it would have needed.
      return o->outOfMemory ? QStringLiteral("%1 were not computed: the memory ran out.").arg(what)
                            : QStringLiteral("%1 were not computed: an LP could not be solved.").arg(what);
  }
  return QString();
}

void AnalysisWindow::FillCompatible() {
  // The sentence is put together from the summary without asking for a status. Each variant of
  // extremes brings its own leading comma, because it follows the threshold directly; with neither
  // extreme ranked it adds nothing.
  const CompatibleSummary& c = job_->report.compatible;
  const QString extremes = c.ideal && c.antiIdeal ? QStringLiteral(", the ideal and the anti-ideal ranked")
                           : c.ideal              ? QStringLiteral(", the ideal ranked")
                           : c.antiIdeal          ? QStringLiteral(", the anti-ideal ranked")
                                                  : QString();
  ui_->compatibleLabel->setText(
      QStringLiteral("Every tab ranges over the compatible models: those whose sum of errors at threshold %1%2 "
                     "is at most %3, the best %4 plus the margin %5. The current model's is %6: %7.")
          .arg(QString::number(c.threshold, 'f', 4), extremes, QString::number(c.bound, 'f', 4),
               QString::number(c.bestError, 'f', 4), QString::number(c.margin, 'f', 4),
               QString::number(c.currentError, 'f', 4),
               c.currentInside ? QStringLiteral("it is one of them")
                               : QStringLiteral("it is not one of them, and is shown beside them, never among them")));
}

QString SamplingNoteText(const AcceptabilityReport& a) {
  const SamplingSummary& s = a.sampling;
  const QString over = s.space == SampleSpace::Weights
                           ? QStringLiteral("the models that reproduce every statement (the weights alone)")
                           : QStringLiteral("the weights and the errors within the bound");
  // Each arg call fills the lowest marker still open, so the calls must stay in the order of the
  // numbers: samples, space, dimensions, chains, then the last two together. An R-hat that is not
  // finite is written as "unknown".
  QString text = QStringLiteral("The shares come from %1 models drawn evenly over %2, in %3 dimensions, by %4 "
                                "chains: as good as %5 independent draws (R-hat %6).")
                     .arg(a.samples)
                     .arg(over)
                     .arg(s.dimensions)
                     .arg(s.chains)
                     .arg(QString::number(s.effectiveSamples, 'f', 0),
                          std::isfinite(s.maxRhat) ? QString::number(s.maxRhat, 'f', 3) : QStringLiteral("unknown"));
  if (s.timedOut) text += QStringLiteral(" The time limit ended the sample early.");
  // Asks the same function that FillSampling asks for the colour, so the warning and the red text
  // appear together.
  if (SamplingDisagrees(a))
    text += QStringLiteral(" Warning: the chains disagree (R-hat above %1): the shares are not to be trusted; "
                           "more samples may help.")
                .arg(QString::number(kRhatWarning, 'f', 2));
  return text;
}

// Written as a negated comparison so that NaN counts as disagreement: every comparison with NaN is
// false, and the negation makes it true. A plain maxRhat > kRhatWarning would let an unknown R-hat
// pass without a warning.
bool SamplingDisagrees(const AcceptabilityReport& a) { return !(a.sampling.maxRhat <= kRhatWarning); }

// The sample in words, in red when its chains disagree.
void AnalysisWindow::FillSampling() {
  const AcceptabilityReport& a = job_->report.acceptability;
  const bool done = a.status == AnalysisStatus::Done;
  ui_->samplingNote->setText(done ? SamplingNoteText(a)
                                  : Unfinished(static_cast<int>(AnalysisStep::Acceptability),
                                               QStringLiteral("The shares of the sampled models")));
  // The empty style sheet takes away the red that an earlier run may have left on the label.
  ui_->samplingNote->setStyleSheet(done && SamplingDisagrees(a) ? QStringLiteral("color: #b00020;") : QString());
}

void AnalysisWindow::FillDisagreements() {
  const AnalysisReport& r = job_->report;
  // The table is set whatever the outcome, which also removes the rows of the previous report. The
  // note then explains an empty table: the step was not done, or there is nothing to list.
  tables_[kDisagreementsTab]->SetTable(DisagreementsTable(r));
  const QString unfinished =
      Unfinished(static_cast<int>(AnalysisStep::Disagreements), QStringLiteral("The broken statements"));
  ui_->disagreementsNote->setText(
      !unfinished.isEmpty() ? unfinished
      : r.disagreements.empty()
          ? QStringLiteral("The current model keeps every pair of your reference ranking: each preferred "
                           "alternative above, each indifference tied.")
          : QStringLiteral("The current model breaks %1 pair(s) of your reference ranking: a preference it "
                           "inverts or ties, or an indifference it does not tie. The largest gap comes first; "
                           "pick a row to select the two alternatives.")
                .arg(r.disagreements.size()));
}

void AnalysisWindow::FillResolutions() {
  const AnalysisReport& r = job_->report;
  const auto& sets = r.resolutions.sets;
  tables_[kConsistencyTab]->SetTable(ResolutionsTable(r));
  const ConsistencyReport& c = r.consistency;
  // An undone consistency step is reported before an undone search for sets, so the reader sees
  // the earlier of the two obstacles. An empty note after both tests means that both steps are
  // done.
  QString note = Unfinished(static_cast<int>(AnalysisStep::Consistency), QStringLiteral("The consistency"));
  if (note.isEmpty())
    note = Unfinished(static_cast<int>(AnalysisStep::Resolutions), QStringLiteral("The statements to give up"));
  // The branches go from no result to a full one. The empty epsilon has to be ruled out before the
  // consistent branch reads *c.epsilon; the first branch is blank because the note already holds
  // its reason.
  if (!note.isEmpty()) {
  } else if (!c.epsilon) {
    note = QStringLiteral("Your ranking is inconsistent: %1. Each set below is a smallest group of your "
                          "statements that, once given up, leaves a consistent ranking.")
               .arg(QString::fromLatin1(NoEpsilonReasonText(c.reason)));
  } else if (c.consistent) {
    note = QStringLiteral("Your ranking is consistent: every statement can be reproduced, with gaps up to %1. "
                          "Nothing needs to be given up.")
               .arg(Number(*c.epsilon));
  } else if (sets.empty()) {
    note = QStringLiteral("Your ranking is inconsistent, and no set of your own statements to give up was found.");
  } else {
    note = QStringLiteral("Your ranking is inconsistent: no model keeps every statement apart by more than %1. "
                          "Each set is a smallest group of your statements (one relation between neighbours of "
                          "the ranking) that, once given up, leaves a consistent ranking. Pick a set and solve "
                          "without it.")
               .arg(QString::number(r.settings.discrimination, 'g', 3));
  }
  // Added to whichever sentence was chosen above, and only for a finished step: an undone one has
  // already said that there are no sets.
  if (r.StepDone(AnalysisStep::Resolutions) && !r.resolutions.proven)
    note += QStringLiteral(" The search ran out of time: the last set may not be a smallest one.");
  ui_->consistencyNote->setText(note);
}

void AnalysisWindow::FillWeights() {
  const AnalysisReport& r = job_->report;
  const WeightReport& w = r.weights;
  std::vector<WeightRangeChart::Row> rows;
  const bool inside = r.compatible.currentInside;
  if (w.status == AnalysisStatus::Done)
    for (const WeightRange& range : w.ranges) {
      const AnalysisCriterion& c = r.snapshot.criteria[range.criterion];
      double average = 0;
      // Adds up the criterion's average increments, as WeightsTable does, so the mark in the chart
      // and the Average column agree: increments of 0.1, 0.15 and 0.05 make a weight of 0.3.
      for (int t = 0; t < c.increments; ++t) average += w.average[c.firstIncrement + t];
      // A current model outside the compatible ones gets no mark among their ranges.
      rows.push_back({Text(range.name), range.min, range.max, inside ? range.current : std::nan(""), average});
    }
  // When the step is not done, rows is empty and the call clears the bars of the previous run.
  ui_->weightChart->SetRows(rows);
  tables_[kWeightsTab]->SetTable(WeightsTable(r));
  // These are the conditions that AdoptAverage and AdoptRepresentative test again; change them in
  // both places.
  ui_->adoptAverageButton->setEnabled(w.status == AnalysisStatus::Done);
  ui_->adoptRepresentativeButton->setEnabled(r.representative.status == AnalysisStatus::Done);
  QString note =
      w.status == AnalysisStatus::Done
          ? QStringLiteral("A criterion's weight is its utility at its best value; over the compatible models each "
                           "weight lies in its blue interval.")
          : Unfinished(static_cast<int>(AnalysisStep::Weights), QStringLiteral("The weight ranges"));
  // Needs both steps: the representative model appears on this tab as a column of the weight
  // table, which has no rows when the weights are missing.
  if (w.status == AnalysisStatus::Done && r.representative.status == AnalysisStatus::Done)
    note += QStringLiteral(" The representative model keeps your strict statements apart by the widest least gap "
                           "(%1), its weights as even as that allows.")
                .arg(Number(r.representative.leastGap));
  if (w.status == AnalysisStatus::Done && !inside)
    note += QStringLiteral(" The current model is not one of the compatible models: its weights are listed, "
                           "not marked.");
  ui_->weightsNote->setText(note);
}

void AnalysisWindow::FillPreferences() {
  const AnalysisReport& report = job_->report;
  const PreferenceReport& r = report.preferences;
  QStringList names;
  std::vector<PreferenceMatrix::Cell> cells;
  if (r.status == AnalysisStatus::Done) {
    for (const auto& a : report.snapshot.alternatives) names << Text(a.name);
    // The cells go in row by row, the order PreferenceMatrix::At reads: of 4 alternatives, the
    // pair (2, 1) lands at 2 x 4 + 1 = 9. The order of the tests matches PreferencesTable, so
    // picture and table give a pair the same word.
    for (int a = 0; a < r.alternatives; ++a)
      for (int b = 0; b < r.alternatives; ++b)
        cells.push_back(a == b              ? PreferenceMatrix::Cell::Same
                        : r.Necessary(a, b) ? PreferenceMatrix::Cell::Necessary
                        : r.Possible(a, b)  ? PreferenceMatrix::Cell::Possible
                                            : PreferenceMatrix::Cell::Never);
  }
  // An undone step passes no names and no cells, which still meets the matrix's rule of names
  // squared and empties the picture.
  ui_->preferenceMatrix->SetMatrix(names, cells);
  tables_[kPreferencesTab]->SetTable(PreferencesTable(report));
  ui_->preferencesNote->setText(
      r.status == AnalysisStatus::Done
          ? QStringLiteral("Each row's alternative compared with each column's over the compatible models. "
                           "Columns are numbered as the rows.")
          : Unfinished(static_cast<int>(AnalysisStep::Preferences),
                       QStringLiteral("The necessary and possible preference")));
}

void AnalysisWindow::FillRanks() {
  const AnalysisReport& report = job_->report;
  const ExtremeRankReport& r = report.ranks;
  const AcceptabilityReport& a = report.acceptability;
  QStringList names;
  for (const auto& alt : report.snapshot.alternatives) names << Text(alt.name);
  std::vector<RankRangeChart::Row> rows;
  // Here e.alternative counts within the snapshot, the same order in which names was filled.
  if (r.status == AnalysisStatus::Done)
    for (const ExtremeRank& e : r.ranks) rows.push_back({names[e.alternative], e.best, e.worst});
  ui_->rankChart->SetRows(rows);
  tables_[kRanksTab]->SetTable(RanksTable(report));
  // A map of every rank of every alternative is drawn up to this many cells.
  constexpr long long kLargestMap = 4000000;
  // Four million cells are 2000 alternatives by as many ranks. The cast comes before the product,
  // because 50000 alternatives would give 2.5 billion, more than an int holds. Between 1001 and
  // 2000 alternatives the map shows the shares while the table leaves them out.
  const bool mapped =
      a.status == AnalysisStatus::Done && static_cast<long long>(a.alternatives) * a.alternatives <= kLargestMap;
  // The hover function copies names, because the map calls it long after this method has returned
  // and its local list is gone. Column 0 stands for rank 1, hence rank + 1.
  if (mapped)
    ui_->acceptabilityMap->SetShares(names, a.alternatives, a.RankShareTable(), [names](int row, int rank, double share) {
      return QStringLiteral("%1 at rank %2: %3 of the sampled models").arg(names[row]).arg(rank + 1).arg(Share(share));
    });
  else
    ui_->acceptabilityMap->SetShares({}, 0, {}, {});
  QString note = r.status == AnalysisStatus::Done
                     ? QStringLiteral("The bars span the best and the worst rank each alternative takes over the "
                                      "compatible models (a tie counts in its favour for the best, against it for "
                                      "the worst).")
                     : Unfinished(static_cast<int>(AnalysisStep::Ranks), QStringLiteral("The extreme ranks"));
  if (r.status == AnalysisStatus::Done && !r.proven)
    note += QStringLiteral(" The time ran out: some bars may reach further.");
  // The mapped shares and the ones too many to draw are both explained here; if the sampling
  // itself was not done, the reason stands in the sampling note that FillSampling writes.
  if (mapped)
    note += QStringLiteral(" Below, the share of %1 sampled compatible models that place each alternative at each "
                           "rank (tied alternatives share their ranks); hover a cell for its share.")
                .arg(a.samples);
  else if (a.status == AnalysisStatus::Done)
    note += QStringLiteral(" The shares of %1 alternatives at each rank are too many to draw: korplus-cli explain "
                           "--json lists them.")
                .arg(a.alternatives);
  ui_->ranksNote->setText(note);
}

void AnalysisWindow::FillWinning() {
  const AnalysisReport& report = job_->report;
  const AcceptabilityReport& a = report.acceptability;
  QStringList names;
  for (const auto& alt : report.snapshot.alternatives) names << Text(alt.name);
  // HasWinning is asked besides the status: a finished sample may come without the pairwise
  // shares. The empty call in the other branch clears the matrix of the run before.
  if (a.status == AnalysisStatus::Done && a.HasWinning())
    ui_->winningMatrix->SetShares(names, a.alternatives, a.winning, [names](int row, int column, double share) {
      return row == column ? QString()
                           : QStringLiteral("%1 before %2 in %3 of the sampled models")
                                 .arg(names[row], names[column], Share(share));
    });
  else
    ui_->winningMatrix->SetShares({}, 0, {}, {});
  tables_[kWinningTab]->SetTable(WinningTable(report));
  ui_->winningNote->setText(
      a.status == AnalysisStatus::Done && a.HasWinning()
          ? QStringLiteral("The share of %1 sampled compatible models that place the row's alternative before the "
                           "column's, a tie counting half to each; columns are numbered as the rows. Pick a cell to "
                           "select its alternatives.")
                .arg(a.samples)
          : Unfinished(static_cast<int>(AnalysisStep::Acceptability), QStringLiteral("The pairwise winning shares")));
}

void AnalysisWindow::FillRankNext() {
  const AnalysisReport& r = job_->report;
  tables_[kRankNextTab]->SetTable(RankNextTable(r));
  QString note;
  // The suggestions rest on the sample, so an undone sample has to be told apart from a ranking
  // that leaves no alternative out: in both cases the list may be empty.
  if (r.acceptability.status != AnalysisStatus::Done)
    note = Unfinished(static_cast<int>(AnalysisStep::Acceptability), QStringLiteral("The alternatives to rank next"));
  else if (r.suggestions.empty())
    note = QStringLiteral("Every alternative in use is in your reference ranking.");
  else
    note = QStringLiteral("The alternatives outside your reference ranking whose place the compatible models agree "
                          "on least, the least agreed first: the entropy of each one's ranks over the sampled "
                          "models (0 when they all give it one rank), and the ranks it can take. Ranking one of "
                          "the first tells the models the most.");
  // The closing sentence announces what RankNextPicked will do, and both go by the same flag.
  if (!r.suggestions.empty())
    note += rankingEditorOffered_ ? QStringLiteral(" Pick one and open the ranking editor with it selected.")
                                  : QStringLiteral(" Pick one to select it in the main window's table.");
  ui_->rankNextNote->setText(note);
}

// Reached by the button and by a double click. The button is disabled during a run but the table
// is not, so Busy is tested here as well.
void AnalysisWindow::RankNextPicked() {
  if (!job_ || Busy()) return;
  const int tag = tables_[kRankNextTab]->Tag(SelectedSourceRow(ui_->rankNextTable));
  // Without a selection the tag is -1, and the method leaves quietly.
  if (tag < 0 || tag >= static_cast<int>(job_->report.suggestions.size())) return;
  const auto& suggestion = job_->report.suggestions[static_cast<size_t>(tag)];
  // Two steps of lookup: the suggestion holds a place in the snapshot, and the entry there holds
  // the alternative's number in the problem.
  const int alternative = job_->report.snapshot.alternatives[suggestion.alternative].alternative;
  emit alternativesSelected({alternative});
  // The signal comes before accept, so the slot in RunAnalysis has stored the number by the time
  // exec returns. If no editor is offered, the window stays open and the pick just selects.
  emit rankNextRequested(alternative);
  if (rankingEditorOffered_) accept();
}

// Reads the model and not the proxy, so a copied or saved table keeps the report's order, however
// the view is sorted. The headings form the first row; a table without headings gives no rows at
// all.
QList<QStringList> AnalysisWindow::TabTable(int tab) const {
  QList<QStringList> rows;
  if (!job_ || tab < 0 || tab >= kTabs) return rows;
  const AnalysisTable& table = tables_[static_cast<size_t>(tab)]->Table();
  if (table.header.isEmpty()) return rows;
  rows << table.header;
  for (const AnalysisTable::Row& row : table.rows) rows << row.cells;
  return rows;
}

const AnalysisTableModel* AnalysisWindow::TabModel(int tab) const {
  return tab >= 0 && tab < kTabs ? tables_[static_cast<size_t>(tab)] : nullptr;
}

// Null means that the tab has no picture, and the export button is switched by that. The ranks tab
// answers with one widget for its two pictures, which TabPictures lists separately.
QWidget* AnalysisWindow::TabChart(int tab) const {
  switch (tab) {
    case kWeightsTab: return ui_->weightChart;
    case kPreferencesTab: return ui_->preferenceMatrix;
    case kRanksTab: return ui_->ranksPicture;
    case kWinningTab: return ui_->winningMatrix;
    default: return nullptr;
  }
}

void AnalysisWindow::CopyTable() {
  QStringList lines;
  // Tabs between the cells and a line per row are what spreadsheets split into columns when the
  // text is pasted.
  for (const QStringList& row : TabTable(ui_->tabs->currentIndex())) lines << row.join(QLatin1Char('\t'));
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

namespace {

// Writes bytes to path crash-safely; on failure shows why, naming what was saved.
bool SaveBytes(QWidget* owner, const QByteArray& bytes, const QString& path, const char* what) {
  AtomicFile file(path.toStdString());
  // The chain stops at the first failure, so Commit is reached only after every byte was written
  // and a short write does not replace the target. Empty bytes count as a failure: a table without
  // content ends in the error message, not in an empty file.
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
    // CSV rows end in CR LF by convention, whatever the platform.
    text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return SaveBytes(this, text.toUtf8(), path, "table");
}

// The order of the list is the order from top to bottom in an exported image. ChartImageSize and
// SaveChart both go by it, so the size offered fits what is drawn.
std::vector<const AnalysisPicture*> AnalysisWindow::TabPictures(int tab) const {
  switch (tab) {
    case kWeightsTab: return {ui_->weightChart};
    case kPreferencesTab: return {ui_->preferenceMatrix};
    case kRanksTab: return {ui_->rankChart, ui_->acceptabilityMap};
    case kWinningTab: return {ui_->winningMatrix};
    default: return {};
  }
}

// The tab's text without its access key: "&Necessary && possible" is "Necessary & possible".
QString AnalysisWindow::TabTitle(int tab) const {
  QString text = ui_->tabs->tabText(tab);
  // The doubled ampersands are parked as a control character while the single ones are removed,
  // then come back as one: "&Necessary && possible" becomes "&Necessary \x01 possible", then
  // "Necessary \x01 possible", then "Necessary & possible".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The file a tab's table or chart is first offered under: its title, "and" for "&".
QString AnalysisWindow::ProposedFileName(int tab, const char* extension) const {
  // For the title "Necessary & possible" and the extension csv this gives "Necessary and
  // possible.csv".
  return TabTitle(tab).replace(QStringLiteral("&"), QStringLiteral("and")) + QLatin1Char('.') +
         QLatin1String(extension);
}

QSize AnalysisWindow::ChartImageSize(int tab) const {
  const std::vector<const AnalysisPicture*> pictures = TabPictures(tab);
  if (pictures.empty()) return {};
  // As wide as the picture stands in the window, and as high as its content: no empty room.
  const int width = std::max(kSmallestChartImageWidth, TabChart(tab)->width());
  int height = TitleBandHeight(font());
  for (const AnalysisPicture* picture : pictures) height += picture->ContentHeight(width, font());
  return {width, height};
}

bool AnalysisWindow::SaveChart(int tab, const QString& path, std::optional<ImageOptions> options) {
  const std::vector<const AnalysisPicture*> pictures = TabPictures(tab);
  if (pictures.empty()) return false;
  // Without options the picture gets its own size, so nothing needs to be scaled or stretched.
  const ImageOptions chosen = options ? *options : ImageOptions{ChartImageSize(tab)};
  const QSize size = chosen.size;
  const QString title = TabTitle(tab);
  // The extension decides, in either case of letters; a path that does not end in .svg is written
  // as PNG.
  const ImageFormat format =
      path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? ImageFormat::kSvg : ImageFormat::kPng;
  const QFont shown = font();
  const QByteArray bytes = RenderImage(size, format, title, chosen.dpi, [&](QPainter& painter) {
    painter.setFont(shown);
    DrawTitleBand(painter, size.width(), title);
    const int band = TitleBandHeight(shown);
    // The pictures take the canvas below the title at their own height; when
    // they need more, they are drawn smaller, all of them, centred across.
    int wanted = 0;
    for (const AnalysisPicture* picture : pictures) wanted += picture->ContentHeight(size.width(), shown);
    // At least one pixel, even if the title band fills the whole image; otherwise the scale could
    // become zero or negative and the width below meaningless.
    const int room = std::max(1, size.height() - band);
    // On an image of 800 by 600 with a band of 40 the room is 560. Pictures that want 1120 get the
    // scale 0.5 and are laid out 1600 wide, which the painter shrinks to the full 800. Pictures
    // that fit keep the scale 1.
    const double scale = wanted > room ? static_cast<double>(room) / wanted : 1.0;
    const int width = static_cast<int>(size.width() / scale);
    // The move comes before the scale, so the band's height counts in unscaled units. Half of what
    // the rounding of width leaves over goes to each side.
    painter.translate((size.width() - width * scale) / 2, band);
    painter.scale(scale, scale);
    // Spare height is shared out equally: 100 units left and two pictures give 50 to each. A
    // scaled image has none to share, and pictures is not empty here, so the division holds.
    const int extra = scale < 1.0 ? 0 : (room - wanted) / static_cast<int>(pictures.size());
    int top = 0;
    for (const AnalysisPicture* picture : pictures) {
      // Measured again at the laid-out width, which is larger than the image's when the pictures
      // are scaled down.
      const int height = picture->ContentHeight(width, shown) + extra;
      // The paper palette replaces the window's own, so an export looks the same under a dark
      // theme.
      picture->Draw(painter, QRect(0, top, width, height), PaperPalette(), shown);
      top += height;
    }
  });
  return SaveBytes(this, bytes, path, "chart");
}

void AnalysisWindow::SaveTableAsCsv() {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save the table as CSV"),
                                   ProposedFileName(ui_->tabs->currentIndex(), "csv"), QStringLiteral("CSV files (*.csv)"));
  // An empty path means that the dialog was cancelled.
  if (!path.isEmpty()) SaveTableCsv(ui_->tabs->currentIndex(), path);
}

void AnalysisWindow::ExportChart() {
  const int tab = ui_->tabs->currentIndex();
  if (!TabChart(tab)) return;
  QString filter;
  QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Export the chart"), ProposedFileName(tab, "svg"),
                                   QStringLiteral("SVG pictures (*.svg);;PNG pictures (*.png)"), &filter);
  if (path.isEmpty()) return;
  // A typed extension wins over the chosen filter: "a.png" under the SVG filter becomes a PNG.
  // Without either extension the filter decides, and "a" becomes "a.svg" or "a.png" below. The
  // extension has to be there, as SaveChart picks the format by it.
  const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                   (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && filter.contains(QStringLiteral("svg")));
  if (svg && !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) path += QStringLiteral(".svg");
  if (!svg && !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
  // The picture's own size is offered first, in pixels or millimetres.
  const std::optional<ImageOptions> options =
      AskImageOptions(this, ImageOptions{ChartImageSize(tab)}, svg, QSize(1, 1), QStringLiteral("the chart"));
  // No options means that the user turned the size dialog down, and then nothing is written.
  if (options) SaveChart(tab, path, options);
}

void AnalysisWindow::DisagreementPicked() {
  if (!job_) return;
  // The selection also changes when a row is deselected; the tag is then -1 and nothing is
  // emitted.
  const int tag = tables_[kDisagreementsTab]->Tag(SelectedSourceRow(ui_->disagreementTable));
  if (tag < 0 || tag >= static_cast<int>(job_->report.disagreements.size())) return;
  const Disagreement& d = job_->report.disagreements[static_cast<size_t>(tag)];
  // The pair is stored as places in the ranking's entries, which in turn name the alternatives.
  emit alternativesSelected({job_->report.snapshot.entries[d.first].alternative, job_->report.snapshot.entries[d.second].alternative});
}

// The set's index in resolutions.sets, or -1 when no row is selected, since both lookups pass -1
// on.
int AnalysisWindow::SelectedSet() const {
  return tables_[kConsistencyTab]->Tag(SelectedSourceRow(ui_->resolutionTable));
}

void AnalysisWindow::SolveWithoutSelected() {
  const int k = SelectedSet();
  // A set can be selected only in rows that Finished put there, so k >= 0 also means that job_
  // exists.
  if (k < 0 || Busy()) return;
  // One flag per statement of the snapshot: the set {1, 3} out of five statements gives false,
  // true, false, true, false.
  std::vector<bool> dropped(job_->report.snapshot.statements.size(), false);
  for (int s : job_->report.resolutions.sets[static_cast<size_t>(k)]) dropped[static_cast<size_t>(s)] = true;
  std::vector<double> x;
  {
    // One small LP: solved here, with nothing to show and no stop to ask.
    kor::CollectingPlatform quiet;
    // Declared after quiet, so it is destroyed before the platform it refers to. The block closes
    // before ShowError below, which keeps the message out of this scope.
    kor::ThreadPlatform scope(quiet);
    x = SolveWithout(job_->report.snapshot, dropped);
  }
  if (x.empty()) {
    ShowError(OwnerOf(this), kNoModelText);
    return;
  }
  Adopt(x);
}

void AnalysisWindow::AdoptAverage() {
  // The buttons are enabled under the same conditions; the test is repeated so that a call from
  // elsewhere cannot adopt a model that the report does not hold.
  if (!Busy() && job_ && job_->report.weights.status == AnalysisStatus::Done) Adopt(job_->report.weights.average);
}

void AnalysisWindow::AdoptRepresentative() {
  if (!Busy() && job_ && job_->report.representative.status == AnalysisStatus::Done) Adopt(job_->report.representative.model);
}

void AnalysisWindow::UndoAdopt() {
  if (Busy() || !job_ || beforeAdopt_.empty()) return;
  // The stored model is moved out and the member then cleared, because a moved-from vector has no
  // guaranteed content and an empty beforeAdopt_ is the sign that nothing can be undone. Undoing
  // stores no model of its own, so it cannot be undone in turn.
  const std::vector<double> previous = std::move(beforeAdopt_);
  beforeAdopt_.clear();
  ui_->undoAdoptButton->setEnabled(false);
  if (!AdoptModel(problem_, job_->report.snapshot, previous)) return;
  emit modelChanged();
  Start();
}

// The argument may refer into job_'s own report. That holds throughout, because Start leaves job_
// alone and Finished, which replaces it, comes through the event queue after this call.
void AnalysisWindow::Adopt(const std::vector<double>& increments) {
  // Taken from the snapshot before problem_ changes; it is the model that the report on screen
  // describes.
  const std::vector<double> previous = CurrentModel(job_->report.snapshot);
  if (!AdoptModel(problem_, job_->report.snapshot, increments)) return;
  // Stored only after AdoptModel succeeded, so a refused adoption leaves the earlier undo as it
  // was. Each adoption overwrites the last one: undo goes back a single step.
  beforeAdopt_ = previous;
  ui_->undoAdoptButton->setEnabled(true);
  problem_.modelAccepted = 1;
  emit modelChanged();
  // The report on screen still describes the model before the change, so the analyses run again.
  Start();
}

void AnalysisWindow::Help() {
  HelpWindow* help = ShowHelp(this, kHelpIndex);
  // A tab widget without a current tab answers -1; the clamp keeps the index within the help
  // pages, which follow the order of Tab.
  const int tab = std::clamp(ui_->tabs->currentIndex(), 0, kTabs - 1);
  help->Browser()->setSource(QUrl(QStringLiteral("qrc:/help/%1").arg(QString::fromLatin1(kAnalysisHelpPages[tab]))));
}

bool RunAnalysis(QWidget* parent, Problem& problem, const FittedModel& model, int* rankNext) {
  AnalysisWindow window(parent, problem, model);
  bool changed = false;
  // Any adoption sets the flag, and so does an undo: true means that problem was written to, not
  // that its model differs from the one at the start.
  QObject::connect(&window, &AnalysisWindow::modelChanged, &window, [&changed] { changed = true; });
  // The pointer is optional. With it the caller learns the picked alternative, or -1 if the window
  // closes without a pick; without it the window does not offer the editor.
  if (rankNext) {
    *rankNext = -1;
    window.OfferRankingEditor(true);
    QObject::connect(&window, &AnalysisWindow::rankNextRequested, &window, [rankNext](int alternative) {
      *rankNext = alternative;
    });
  }
  // Emitted before Start, so a listener can connect to the window in time for its first run.
  emit AnalysisWindowsAnnouncer().opened(&window);
  // The run starts before the event loop of exec. Its progress and its end are queued and handled
  // once exec runs; the window lives on the stack, and its destructor waits for a thread still at
  // work.
  window.Start();
  window.exec();
  return changed;
}

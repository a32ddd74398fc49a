#pragma once
// The analysis window: over the models compatible with the one at hand
// (stated above the tabs, with the margin and threshold as controls), whether
// the reference ranking is consistent and what to give up when not, the
// statements the model breaks, the range of every weight, the necessary and
// possible preference, the ranks each alternative can take and how often, the
// pairwise winning shares, and the alternatives to rank next, one tab each.
// One AnalysisRun computes them off the window thread, with a progress bar
// that names each step and its memory, and Cancel; the window shows its
// report. Every tab's table copies to the clipboard and saves as CSV; its
// chart exports as SVG or PNG.
#include <QDialog>
#include <QList>
#include <QThread>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/image_size_dialog.h"
#include "solver/fitted_model.h"

class Problem;
struct AnalysisReport;
struct AcceptabilityReport;
class AnalysisPicture;
class AnalysisTableModel;
namespace Ui {
class AnalysisWindow;
}

// Help pages of the seven tabs, in tab order.
inline constexpr const char* kAnalysisHelpPages[] = {"analysis_resolutions.html",  "analysis_disagreements.html",
                                                     "analysis_weights.html",      "analysis_preferences.html",
                                                     "analysis_ranks.html",        "analysis_winning.html",
                                                     "analysis_rank_next.html"};

class AnalysisWindow : public QDialog {
  Q_OBJECT

 public:
  // Analyses the LP model was fitted with over problem, whose criteria in use hold model's functions.
  AnalysisWindow(QWidget* parent, Problem& problem, const FittedModel& model);
  ~AnalysisWindow() override;

  // Takes the model now in the problem and analyses it; the tabs fill when done.
  void Start();
  bool Busy() const;
  void Cancel();
  // Waits until the analyses ended (for tests and closing).
  void Wait();

  // The current tab's table as rows of cells, the header first: what Copy
  // and Save as CSV write.
  QList<QStringList> TabTable(int tab) const;
  // The model of a tab's table.
  const AnalysisTableModel* TabModel(int tab) const;
  // The current tab's chart, or null for a tab without one.
  QWidget* TabChart(int tab) const;
  // The report of the last run that ended, or null before the first.
  const AnalysisReport* Report() const;
  // Whether asking to rank an alternative next closes the window so that
  // whoever opened it opens the ranking editor (off: the request is only signalled).
  void OfferRankingEditor(bool offered);
  // Writes a tab's table as CSV, or its chart as SVG (a path ending in .svg)
  // or PNG, crash-safely; on failure shows why and returns false.
  bool SaveTableCsv(int tab, const QString& path);
  // The chart under the tab's title, on white paper, of the size given (by
  // default its own: as wide as on the screen and as high as its content).
  bool SaveChart(int tab, const QString& path, std::optional<ImageOptions> options = std::nullopt);
  QSize ChartImageSize(int tab) const;

 signals:
  // The problem's numbers of the alternatives the user picked: a disagreement's
  // two, a winning cell's two, a rank map row's one.
  void alternativesSelected(const QList<int>& alternatives);
  // The problem's criteria hold a new model (solved without some statements, or the average).
  void modelChanged();
  // The analyses ended, done or cancelled.
  void analysed();
  // The user asks to rank this alternative (the problem's number) next, in the ranking editor.
  void rankNextRequested(int alternative);

 protected:
  void reject() override;

 private:
  struct Job;
  void Finished();
  void ShowProgress(int permille, const QString& stage);
  std::vector<const AnalysisPicture*> TabPictures(int tab) const;
  QString TabTitle(int tab) const;
  QString ProposedFileName(int tab, const char* extension) const;
  void FillDisagreements();
  void FillResolutions();
  void FillWeights();
  void FillPreferences();
  void FillRanks();
  void FillWinning();
  void FillCompatible();
  void FillSampling();
  void FillRankNext();
  void RankNextPicked();
  QString Unfinished(int step, const QString& what) const;
  void DisagreementPicked();
  void CopyTable();
  void SaveTableAsCsv();
  void ExportChart();
  void AdoptRepresentative();
  void UndoAdopt();
  void SolveWithoutSelected();
  void AdoptAverage();
  void Adopt(const std::vector<double>& increments);
  int SelectedSet() const;
  void Help();

  std::unique_ptr<Ui::AnalysisWindow> ui_;
  Problem& problem_;
  FittedModel model_;
  std::shared_ptr<Job> running_;  // the run under way, read by the window only once its thread ended
  std::shared_ptr<Job> job_;      // the last run that ended
  bool rankingEditorOffered_ = false;
  std::unique_ptr<QThread> thread_;
  std::atomic<bool> cancel_{false};
  std::vector<double> beforeAdopt_;  // the model an adoption replaced, for Undo
  std::array<AnalysisTableModel*, 7> tables_{};  // each tab's table, in tab order
};

// The sample of the compatible models in words: how many models, over what,
// as how many independent draws, and a warning when its chains disagree.
QString SamplingNoteText(const AcceptabilityReport& sample);
// The chains' R-hat lies above the bound of trust (or is unknown).
bool SamplingDisagrees(const AcceptabilityReport& sample);

// Announces every analysis window as it opens, so that a window that shows the
// alternatives (the main window's performance table) can follow its picks.
class AnalysisWindows : public QObject {
  Q_OBJECT
 signals:
  void opened(AnalysisWindow* window);
};
AnalysisWindows& AnalysisWindowsAnnouncer();

// Opens the analysis window on the problem's model, modal over parent; true
// when the user put a new model into the problem. With rankNext given, the
// window offers to rank an alternative next: it closes and rankNext gets the
// problem's number of that alternative (else -1), for the caller to open the
// ranking editor on.
bool RunAnalysis(QWidget* parent, Problem& problem, const FittedModel& model, int* rankNext = nullptr);

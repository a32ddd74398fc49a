#pragma once
// The analysis window: for the model at hand, the reference statements it
// breaks, the smallest sets of statements to give up, the range of every
// weight over the models that fit as well, and the necessary and possible
// preference between the alternatives, one tab each. The analyses run off the
// window thread, with a progress bar and Cancel.
#include <QDialog>
#include <QList>
#include <QThread>
#include <atomic>
#include <memory>

#include "solver/fitted_model.h"

class Problem;
class QTreeWidgetItem;
namespace Ui {
class AnalysisWindow;
}

// Help pages of the four tabs, in tab order.
inline constexpr const char* kAnalysisHelpPages[] = {"analysis_disagreements.html", "analysis_resolutions.html",
                                                     "analysis_weights.html", "analysis_preferences.html"};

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

 signals:
  // The problem's numbers of the alternatives the user picked (a disagreement's two).
  void alternativesSelected(const QList<int>& alternatives);
  // The problem's criteria hold a new model (solved without some statements, or the average).
  void modelChanged();
  // The analyses ended, done or cancelled.
  void analysed();

 protected:
  void reject() override;

 private:
  struct Job;
  void Finished();
  void ShowProgress(int permille, const QString& stage);
  void FillDisagreements();
  void FillResolutions();
  void FillWeights();
  void FillPreferences();
  void DisagreementPicked();
  void SolveWithoutSelected();
  void AdoptAverage();
  void Adopt(const std::vector<double>& increments);
  int SelectedSet() const;
  void HLP();

  std::unique_ptr<Ui::AnalysisWindow> ui_;
  Problem& problem_;
  FittedModel model_;
  std::shared_ptr<Job> job_;
  std::unique_ptr<QThread> thread_;
  std::atomic<bool> cancel_{false};
};

// Announces every analysis window as it opens, so that a window that shows the
// alternatives (the main window's performance table) can follow its picks.
class AnalysisWindows : public QObject {
  Q_OBJECT
 signals:
  void opened(AnalysisWindow* window);
};
AnalysisWindows& AnalysisWindowsAnnouncer();

// Opens the analysis window on the problem's model, modal over parent; true
// when the user put a new model into the problem.
bool RunAnalysis(QWidget* parent, Problem& problem, const FittedModel& model);

#pragma once
// The dialog in which a solve runs: its Solve button starts the run, its rows
// show every pass with its threshold, Kendall's coefficient and iterations, and
// it ends on the run's result, which the user accepts as the problem's model
// or discards.
#include <QDialog>
#include <atomic>
#include <QString>
#include <QStringList>
#include <memory>
#include <functional>

#include "desktop/solve_progress.h"
#include "solver/solve_control.h"
#include "solver/solve_options.h"
#include "solver/solve_report.h"

class Problem;
class QLabel;
class QPushButton;
namespace Ui { class SolveProgressForm; }

// Runs one solve of the problem by the options, shown and stopped through
// control. Returns what the run found; the caller stores its model.
using SolveRunner =
    std::function<SolveReport(const Problem& problem, const SolveOptions& options, const SolveControl& control)>;

// The core's solve session.
SolveRunner CoreSolveRunner();

// The objectName of the progress dialog's control number id (107 solveButton,
// 120 passLabel1, 137 iterationsLabel5, ...); empty for a number it has not.
QString SolveBarControlName(int id);

// The caption of a run the user stopped.
inline constexpr const char* kStoppedCaption = "Calculation stopped";
// Said when the run ended while the user was being asked whether to stop it.
inline constexpr const char* kEndedWhileAsked = "The calculation ended before it could be stopped: its result is kept.";
// The result area's line for the chosen function's sum of errors.
inline constexpr const char* kErrorLine = "Sum of errors %.4f";

class SolveProgressDialog : public QDialog, public SolveProgress {
  Q_OBJECT
 public:
  SolveProgressDialog(QWidget* parent, const Problem& problem, QWidget* mainWindow, const SolveOptions& options,
                      SolveRunner runner);
  ~SolveProgressDialog() override;

  // Runs the solve, once; the dialog then shows the result and offers
  // Accept model (when the run found a model to accept) and Discard.
  void Start();
  void Cancel();
  // While the run is under way: stops it, as a Yes to "Stop calculation?" does.
  void Stop();
  void ShowSolveHelp();
  // Closes the dialog as Accepted when the run found a model to accept: the
  // caller stores Report()'s model. Discard closes it as Rejected, and the
  // problem keeps the model it had.
  void AcceptModel();
  void Discard();
  // Whether Accept model is offered: the run found a model and it was accepted
  // where its mode asked.
  bool CanAccept() const;
  // The result area: the run's confirmations, Kendall and the fit, the error.
  QString ResultText() const;

  void NextStep(float fThresh) override;
  void PrepPost() override;
  void DispKendall(float fKendall) override;
  void DispIter(int iIter) override;
  void CalcID();
  void SetSolveCaption(const QString& caption) override { setWindowTitle(caption); }
  void SetSolveButtonText(const QString& text) override;

  // The text of control number id (the rows' numbering), as the user sees it.
  QString TextOf(int id) const;
  // What the run found, once the Solve button ran it.
  const SolveReport& Report() const { return report_; }
  // While the run is under way on its worker thread.
  bool Running() const { return running_; }

 protected:
  // During the run a left click anywhere in the program asks "Stop calculation?".
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape and the close box: Discard, and during the run Stop.
  void reject() override;

 public:

  int iStep = -1;
  int iPassID = 0;
  int iThreshID = 0;
  int iKenID = 0;
  int iIterID = 0;

 private:
  void SetText(int id, const QString& text);
  // Runs the solve on a worker thread while this thread goes on painting and
  // answering: the run's messages and progress come here as queued calls.
  SolveReport RunOnWorker();
  SolveControl ForwardedHere(const SolveControl& shown);
  // The confirmation a run tells (a message of the Information kind), kept for the result area.
  int Tell(const SolveControl& shown, kor::MessageKind kind, const std::string& text);
  void AskToStop();
  // The run is over: a stop question still open has nothing left to stop.
  void RunEnded();
  void ShowResult();

  const Problem& problem_;
  QWidget* pTMyW;
  SolveOptions options_;
  int lFirst = 1;
  SolveRunner runner_;
  SolveReport report_;
  std::unique_ptr<Ui::SolveProgressForm> ui_;
  std::atomic<bool> stop_{false};
  bool running_ = false;
  bool asking_ = false;
  // The run ended while "Stop calculation?" was open.
  bool endedWhileAsked_ = false;
  // Confirmations that ask nothing come as boxes too, for those who keep the
  // boxes (the user's setting, read when the dialog opens).
  bool confirmationsAsBoxes_ = false;
  QStringList told_;
  // The iteration count shown is the latest; one update waits in the queue at most.
  std::atomic<int> latestIteration_{0};
  std::atomic<bool> iterationQueued_{false};
};

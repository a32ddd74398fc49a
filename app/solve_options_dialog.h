#pragma once
// The solve options: written into the problem, and how to solve it.
#include <QDialog>
#include <memory>

#include "solver/solve_run.h"

namespace Ui {
class D_EXEC;
}

// The solve modes the options dialog returns.
enum SolveMode : int {
  kNoSolve = 0,
  kDefaultThresholdSolve = 1,  // with MAIN::USESCALE set, from the preference intensities
  kUserThresholdSolve = 2,
};

class ExecD : public QDialog {
  Q_OBJECT

 public:
  ExecD(QWidget* parent, MAIN& problem, int* status, float* threshold);
  ~ExecD() override;

  void Start();
  void Canc();
  void Adv(int& ok);
  void HLP();

 private:
  std::unique_ptr<Ui::D_EXEC> ui_;
  MAIN* Global;
  int* Status;
  float* NewTresh;
};

// The Solve command's options dialog: writes the options into the problem and
// returns the solve mode; for the user-threshold mode, options hold the threshold.
int RunSolveOptions(QWidget* parent, MAIN& problem, SolveRunOptions& options);

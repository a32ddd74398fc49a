#pragma once
// The solve options: written into the problem, and how to solve it.
#include <QDialog>
#include <memory>

#include "solver/solve_run.h"

namespace Ui {
class D_EXEC;
}

// The solve modes the options dialog returns.
enum class SolveMode : int {
  NoSolve = 0,
  DefaultThreshold = 1,  // with Problem::useIntensities set, from the preference intensities
  UserThreshold = 2,
};

class SolveOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  SolveOptionsDialog(QWidget* parent, Problem& problem, SolveMode* status, float* threshold);
  ~SolveOptionsDialog() override;

  void Start();
  void Canc();
  void Adv(int& ok);
  void HLP();
  // The More button: shows or hides the advanced options (the LP engine).
  void ShowMore(bool shown);

 private:
  std::unique_ptr<Ui::D_EXEC> ui_;
  Problem* Global;
  SolveMode* Status;
  float* NewTresh;
};

// The Solve command's options dialog: writes the options into the problem and
// returns the solve mode; for the user-threshold mode, options hold the threshold.
SolveMode RunSolveOptions(QWidget* parent, Problem& problem, SolveRunOptions& options);

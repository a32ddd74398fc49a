#pragma once
// The solve options: one SolveOptions value the dialog fills, and how to solve.
#include <QDialog>
#include <memory>

#include "solver/solve_options.h"

class Problem;

namespace Ui {
class D_EXEC;
}

// The solve modes the options dialog returns.
enum class SolveMode : int {
  NoSolve = 0,
  DefaultThreshold = 1,  // or, with the intensities chosen, from the preference intensities
  UserThreshold = 2,
};

class SolveOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows options; the intensity choice is the problem's (its ranking files keep it).
  SolveOptionsDialog(QWidget* parent, Problem& problem, SolveOptions* options, SolveMode* status);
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
  SolveOptions* options_;
  SolveMode* Status;
};

// The Solve command's options dialog: fills options (the mode and, for the
// user-threshold mode, its threshold; the intensity choice also into the
// problem) and returns the solve mode.
SolveMode RunSolveOptions(QWidget* parent, Problem& problem, SolveOptions& options);

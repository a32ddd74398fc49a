#pragma once
// The solve options: the dialog shows the options of the last solve and
// returns what the user chose, as one value, and how to solve.
#include <QDialog>
#include <memory>
#include <optional>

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

// What "&Ok" chose: the options (the mode and, for the user-defined threshold,
// the threshold; the intensities when mode is ThresholdMode::Intensities) and
// how to solve. NoSolve when a user-defined threshold was asked for and not
// chosen: the options stand all the same.
struct SolveChoice {
  SolveOptions options;
  SolveMode mode = SolveMode::NoSolve;
};

class SolveOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows options: problem's ranking gives the thresholds to choose from.
  SolveOptionsDialog(QWidget* parent, const Problem& problem, const SolveOptions& options);
  ~SolveOptionsDialog() override;

  void Start();
  void Canc();
  // Runs the threshold dialog; the threshold chosen, or nothing.
  std::optional<float> Adv();
  void HLP();
  // The More button: shows or hides the advanced options (the LP engine).
  void ShowMore(bool shown);

  // What the user chose with "&Ok"; nothing while the dialog is open or after Cancel.
  const std::optional<SolveChoice>& Choice() const { return choice_; }

 private:
  std::unique_ptr<Ui::D_EXEC> ui_;
  const Problem& Global;
  SolveOptions shown_;
  std::optional<SolveChoice> choice_;
};

// The Solve command's options dialog: what the user chose, or nothing when
// the dialog was cancelled.
std::optional<SolveChoice> RunSolveOptions(QWidget* parent, const Problem& problem, const SolveOptions& options);

#pragma once
// The solve options: written into the problem, and how to solve it.
#include <QDialog>
#include <memory>

class MAIN;
namespace Ui {
class D_EXEC;
}

// The solve modes the options dialog returns.
enum SolveMode : int {
  kNoSolve = 0,
  kDefaultThresholdSolve = 1,  // with MAIN::USESCALE set, from the preference intensities
  kUserThresholdSolve = 2,
};

// What the user chose as preference threshold for a solve.
struct SolveThresholdChoice {
  bool userThreshold = false;
  float threshold = 0;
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
// returns the solve mode; for a user threshold, choice holds it.
int RunSolveOptions(QWidget* parent, MAIN& problem, SolveThresholdChoice& choice);

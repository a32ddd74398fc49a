#pragma once
// One linear program in equality form, minimised by a dense-tableau primal simplex.
//
// The tableau is held in double precision. The formulation writes its
// coefficients as floats (they keep exactly the values it computed); the
// pivots run in double with the usual safeguards of a floating-point simplex:
// no pivot on a coefficient below kPivotTolerance, right-hand sides within
// kFeasibilityTolerance of 0 taken as 0, a ratio test in two passes that
// prefers a sound pivot to a tiny one among rows that tie within the
// feasibility tolerance, an anti-cycling rule (smallest subscripts) once a
// run of pivots that hardly move the solution comes back to a basis or goes
// on too long, and a cap on the number of pivots. Every solution found is
// checked against the LP as it was given before it is reported.
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "model/array.h"
#include "solver/lp_engine.h"

// The ratio test starts from this bound: a row whose ratio is not below it never leaves.
inline constexpr double kRatioBound = 1.0e10;
// No pivot on a coefficient this small: it is rounding left of a cancellation.
inline constexpr double kPivotTolerance = 1.0e-9;
// A stricter pivot tolerance for the second, careful attempt.
inline constexpr double kCarefulPivotTolerance = 1.0e-7;
// A pivot below this share of the largest coefficient of its column would
// blow the tableau up: the next entering column is tried instead.
inline constexpr double kSoundPivotShare = 1.0e-5;
// Rows may fall this far below 0 in the ratio test, where they are taken as
// 0; a column enters only with an index-row entry above the optimality tolerance.
inline constexpr double kFeasibilityTolerance = 1.0e-9;
inline constexpr double kOptimalityTolerance = 1.0e-9;
// A right-hand side below this is 0.
inline constexpr double kZeroTolerance = 1.0e-11;
// Among the rows whose ratios tie within the feasibility tolerance, a pivot
// smaller than this share of the largest one is passed over.
inline constexpr double kHarrisShare = 1.0e-3;
// A pivot whose step is at most this moves the solution too little to count
// as progress: a cycle can hide in a run of such pivots.
inline constexpr double kDegenerateStep = 1.0e-7;
// A solution is accepted when every row of the given LP holds within this,
// relative to the row's size, and no variable is below -kCheckTolerance.
inline constexpr double kCheckTolerance = 1.0e-7;

class Tableau {
 public:
  CheckedMatrix<double> X;     // the tableau: rowCount + 1 rows (the last one spare) of columnCount coefficients
  CheckedMatrix<double> TmpX;  // work copy of the same dimensions
  int columnCount = 0;
  int rowCount = 0;
  int problemColumnCount = 0;
  CheckedArray<double> CB;
  CheckedArray<double> IndxRow;
  CheckedArray<double> RightV;
  CheckedArray<double> Goal;
  CheckedArray<double> savedGoal;
  CheckedArray<int> BaseVector;
  int CenC = 0;
  int CenR = 0;

  // Replaces the pivot step (TRTransformAll) when set: the benchmarks and tests
  // run the dense reference through it, or watch every pivot.
  std::function<void(Tableau&)> PivotHook;

  Tableau() = default;
  Tableau(const Tableau&) = delete;
  Tableau& operator=(const Tableau&) = delete;

  int NewProblem(int R, int C);
  void KillProblem();
  int SetRight(int i, double v);
  int SetGoal(int j, double v);
  // 1 solved (the solution passed its check), 0 no solution found, -1 stopped by the user.
  // Shows its iterations and polls for a stop through progress.
  int Solve(const LpProgress& progress = {});
  // The objective value of the current solution, rounded to float.
  float TakeGoalValue();
  // The same in double.
  double GoalValue();

  // The steps of a solve.
  int ArtifNumber();
  int CheckVector(int i);
  int TABExpandProblem(int A);
  int IniFirstIteration();
  int ArtiInBase();
  int NextCentral();
  // The pivot on (CenR, CenC): only the rows with a non-zero coefficient in the
  // pivot column and the columns with a non-zero coefficient in the pivot row
  // change, so the others are left alone, which keeps every value bit for bit
  // what the full dense pass would store.
  void TRTransformAll();
  // The pivot row divided by the pivot (one reciprocal, then products), which
  // every pivot does first.
  void NormalisePivotRow();
  // TmpX[i][j] for the pivot on (CenR, CenC) once the pivot row is normalised,
  // and its copy back into X: the dense form of the pivot that the reference
  // in solver/dense_reference.h runs.
  void ChangeEl(int i, int j);
  void RestoreX();
  // Right-hand sides after the pivot; those within the feasibility tolerance of 0 become 0.
  void UpdateRight(int i);
  void UpDateBaseCB();
  // The index row from scratch: every row's CB times its coefficients, summed
  // row by row, less the goal.
  void ProduceIndexRow();
  // The index row after the pivot, from the normalised pivot row, over the
  // columns in ColumnsOfPivot (and the pivot column, which becomes 0).
  void UpdateIndexRow();
  // The columns other than CenC whose pivot-row coefficient is not 0, as the last pivot found them.
  std::vector<int>& ColumnsOfPivot() { return cols_; }
  int BackToNormal();

  int InFirstPhase() const { return firstPhase_; }
  // 1 while the smallest-subscript rule breaks a cycle of pivots that do not move the solution.
  int BreakingCycle() const { return breakingCycle_; }
  // Pivots made by the last Solve, both phases and both attempts counted.
  int PivotCount() const { return pivots_; }
  // 1 when the last Solve needed its careful second attempt.
  int NeededSecondAttempt() const { return secondAttempt_; }
  // Whether x (one value per column of the LP as given to the last Solve)
  // satisfies that LP within kCheckTolerance.
  bool SatisfiesGivenLp(const std::vector<double>& x) const;
  // The values of the columns 0 … columns-1 in the current basis.
  std::vector<double> Solution(int columns) const;

 private:
  struct GivenEntry {
    int col;
    double value;
  };
  // The LP as the formulation gave it: the yardstick of every solution.
  struct GivenLp {
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<GivenEntry>> row;
    std::vector<double> rhs;
    std::vector<double> goal;
  };

  // The leaving row for entering column c (-1 for none), and how sound its
  // pivot is: its share of the column's largest coefficient.
  int LeavingRow(int c, double& soundness);
  // The first unit column of row i when rows 0 … rows-1 are looked at, or -1.
  int UnitColumnOf(int i, int rows);
  // Whether column j is a unit column of row i among all constraint rows.
  bool IsUnitColumnOf(int i, int j);
  void Pivot();
  // Polls for a stop through the solve's progress; 1 (and stopped_) when it asks to stop.
  int PollForStop(bool first);
  // NextCentral, and when it finds no pivot on an index row that was updated
  // pivot by pivot, NextCentral once more on the index row summed afresh.
  int NextPivot();
  // One solve of the tableau as it stands: the two phases of the method.
  // Solve with progress_ in place.
  int SolveGiven();
  int Attempt();
  // One pivot of a phase's loop with its bookkeeping; 0 (and capped_) when the cap is reached.
  int Step();
  // After the first phase: an artificial variable still basic at value 0
  // leaves on the largest sound coefficient of a column of the problem's own
  // in its row; a row without one is redundant and keeps it.
  void DriveOutArtificials();
  void ClampRight();
  void KeepGivenLp();
  int RestoreGivenLp();
  // Cycle watch: the basis as an order-free hash, and the bases met since the
  // last pivot that moved the solution. A basis met twice in such a run would
  // repeat for ever under the first choice.
  void StartCycleWatch();
  void NoteBasis(int leaving, bool degenerate);

  int firstPhase_ = 0;
  int pivots_ = 0;
  int attemptPivots_ = 0;
  int pivotCap_ = 0;
  int stopped_ = 0;
  const LpProgress* progress_ = nullptr;  // of the solve under way
  int capped_ = 0;
  int iteration_ = 0;
  int secondAttempt_ = 0;
  // 1 in the careful attempt: the smallest-subscript rule throughout.
  int careful_ = 0;
  double pivotTolerance_ = kPivotTolerance;
  // 1 while IndxRow is the sum ProduceIndexRow made, not yet updated by a pivot.
  int indexRowFresh_ = 0;
  int breakingCycle_ = 0;
  int degenerateRun_ = 0;
  uint64_t basisHash_ = 0;
  std::unordered_set<uint64_t> degenerateBases_;
  GivenLp given_;
  // Work lists of the skipping pivot.
  std::vector<int> rows_;
  std::vector<int> cols_;
};

#pragma once
// One linear program in equality form, minimised by a dense-tableau primal simplex.
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "model/array.h"
#include "port/platform.h"

// The question a stop request (a click during a solve) asks.
inline constexpr const char* kStopQuestion = "Stop calculation?";
// The ratio test starts from this bound: a row whose ratio is not below it never leaves.
inline constexpr float kRatioBound = 1.0e10f;

class PL {
 public:
  Arr X;     // the tableau: ConstrNumber + 1 rows (the last one spare) of VarNumber coefficients
  Arr TmpX;  // work copy of the same dimensions
  int VarNumber = 0;
  int ConstrNumber = 0;
  int OldVarNumber = 0;
  Arr1D<float> CB;
  Arr1D<float> IndxRow;
  Arr1D<float> RightV;
  Arr1D<float> Goal;
  Arr1D<float> TmpGoal;
  Arr1D<int> BaseVector;
  int CenC = 0;
  int CenR = 0;

  // Replaces the pivot step (TRTransformAll) when set: the benchmarks and tests
  // run the dense reference through it, or watch every pivot.
  std::function<void(PL&)> PivotHook;

  PL() = default;
  PL(const PL&) = delete;
  PL& operator=(const PL&) = delete;

  int NewProblem(int R, int C);
  void KillProblem();
  int SetRight(int i, float v);
  int SetGoal(int j, float v);
  int SolveTR(kor::Owner pObj, kor::Owner pSB);
  float TakeGoalValue();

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
  // TmpX[i][j] for the pivot on (CenR, CenC), and its copy back into X: the
  // dense form of the pivot that the reference in solver/dense_reference.h runs.
  void ChangeEl(int i, int j);
  void RestoreX();
  void UpDateBaseCB();
  // The index row from scratch: every row's CB times its coefficients, summed
  // row by row, less the goal.
  void ProduceIndexRow();
  int BackToNormal();

  int InFirstPhase() const { return firstPhase_; }
  // 1 while a cycle of degenerate pivots is being broken.
  int BreakingCycle() const { return breakingCycle_; }
  // Pivots made by the last SolveTR, both phases counted.
  int PivotCount() const { return pivots_; }

 private:
  // The first unit column of row i when rows 0 … rows-1 are looked at, or -1.
  int UnitColumnOf(int i, int rows);
  void Pivot();
  // Polls for stop requests; for each one asks whether to stop. Returns 1 on a Yes.
  int PollForStop(kor::Owner pObj, bool oneMessageAtMost);
  // The index row after a pivot: only the columns the pivot changed are summed again.
  void IndexRowAfterPivot();
  // Of two rows with the same ratio, whether row a is lexicographically smaller
  // than row b over the columns of the basis the cycle was met in, each row
  // divided by its pivot-column coefficient.
  bool LexicographicallyBefore(int a, int b);
  // Cycle watch: the basis as an order-free hash, and the bases met since the
  // last pivot that moved the solution. A basis met twice in such a run would
  // repeat for ever under the first choice.
  void StartCycleWatch();
  void NoteBasis(int leaving, bool degenerate);

  int firstPhase_ = 0;
  int pivots_ = 0;
  int stopped_ = 0;
  // 1 while IndxRow is the row-by-row sum over CB, so that a pivot only needs to
  // recompute the columns it changed; 0 after the first phase handed over its spare row.
  int indexRowIsSum_ = 0;
  int breakingCycle_ = 0;
  std::vector<int> lexColumns_;
  uint64_t basisHash_ = 0;
  std::unordered_set<uint64_t> degenerateBases_;
  // Work lists of the skipping pivot.
  std::vector<int> rows_;
  std::vector<int> cols_;
};

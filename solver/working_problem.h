#pragma once
// The problem as a solve session works on it: a copy of the caller's problem
// with the options of the run, the LP formed last, the tableau, the column
// layout, the extreme alternatives and the run's recorder. The solve modes,
// the formulation and post-optimality are its methods; they report through
// the run's control only.
#include <vector>

#include "model/array.h"
#include "model/problem.h"
#include "solver/lp_engine.h"
#include "solver/lp_runner.h"
#include "solver/simplex.h"
#include "solver/solve_control.h"
#include "solver/solve_options.h"
#include "solver/solve_recorder.h"

class WorkingProblem : public Problem {
 public:
  // The run's options, as the formulation reads them.
  int concaveFunctions = 0;
  int useIdeal = 0;
  int useAntiIdeal = 0;
  int useIntensities = 0;
  int beepAtEnd = 0;
  EngineKind engineKind = EngineKind::Auto;
  float threshold = 0;  // the threshold of the ranking rows of the LP formed next

  std::vector<Alternative> extremes;  // the ideal and the anti-ideal alternative while solving
  Tableau tableau;                    // the tableau the tableau engine works in
  LpData Lp;                          // the last LP formed
  LpRunner lpRunner;                  // solves Lp; holds its solution
  SolveRecorder recorder;             // the report of the run under way, if any
  Arr1D<int> incrementStart;
  int firstSurplusColumn = 0;
  int firstErrorColumn = 0;
  int addingSign = 0;

  // A working copy of problem (exactly, bit for bit) with the options of a run.
  WorkingProblem() = default;
  WorkingProblem(const Problem& problem, const SolveOptions& options);
  void SetOptions(const SolveOptions& options);
  // Where the run's messages, progress and stop polls go; the control must
  // outlive the runs. Without one, the runs tell nobody and never stop.
  void SetControl(const SolveControl* control) { control_ = control; }
  const SolveControl& Control() const;

  // --- the extreme alternatives (solver/formulation.cpp) ---
  int AddExtremeAlternatives();
  void RemoveExtremeAlternatives();
  int ExtremeSlot(int k) const { return k == kAntiIdealIndex ? 1 : 0; }
  // The alternative a ranking entry stands for, the extreme ones included.
  Alternative& AlternativeOfEntry(int realIndex) {
    return realIndex < 0 ? extremes[ExtremeSlot(realIndex)] : alternatives[realIndex];
  }

  // --- the LP formulation (solver/formulation.cpp) ---
  // The utilities of the ranking's entries, the extreme ones included.
  int ComputeUtilities() { return ComputeEntryUtilities(&extremes); }
  // The evaluation of ranking entry al on criterion cr (the extreme alternatives included).
  float EntryValue(int cr, int al);
  int FormRankingLp();
  int SetRankingRow(int k);
  void AddUtilityDifference(int Cons, int K);
  void SetPlus(int Sign) { addingSign = Sign; }
  void AddCoefficient(int Cons, int Var, float Val);
  // The coefficient of row, col in Lp, added as 0 when it is not there yet;
  // the rows are built one after the other.
  double& CoefficientOf(int row, int col);
  // Coefficients that added up to 0 are no coefficients.
  void DropZeroCoefficients();
  int IncrementColumn(int i, int j) { return incrementStart[i] + j; }
  int SurplusColumn(int Cons);
  int ErrorColumn(int Cons, int Sign) { return firstErrorColumn + 2 * Cons + (Sign ? 0 : 1); }
  int Pref(int k) { return ranking.IsPreferredToNext(k); }
  int SegmentOf(int cr, int al);
  float ShareInSegment(int cr, int al);
  void CheckThreshold();
  int TakeSolution(int WijNumber);
  // The sum of the error variables of the last solution (summed in double, rounded to float).
  float ErrorSum();
  // What FormRankingLp and FormPostOptimalityLp share: the layout of the columns (incrementStart,
  // firstSurplusColumn, firstErrorColumn) with the number of surplus columns P of the
  // preferences and C of the concavity rows; and their common rows.
  int PrepareLayout(int& P, int& C);
  // 1 when ranking entry k stands for an alternative that exists (the extreme
  // ones only while they do): the modes that do not clean the ranking meet
  // entries an editing left behind.
  int EntryExists(int k) { return EntryExistsAmong(k, &extremes); }
  void SetRankingRows();
  void SetConcavityRows(int firstRow, int firstColumn);

  // --- post-optimality (solver/postoptimality.cpp) ---
  int FormPostOptimalityLp(float F, float Teta);
  // errorSum, when given, receives the sum of errors of the function chosen when
  // the analysis chose one of its own.
  int RunPostOptimality(float F, float K, float& Kend, float& fNewError, float* errorSum = nullptr);

  // --- the solve modes (solver/solve_driver.cpp) ---
  // Problem::CleanRanking, telling through the run's control.
  int CleanRanking();
  int SolveAutomatic();
  int FindFirstFunction(float& kendall, float& RightV, float& Er);
  int SolveWithThreshold(float RV, float& kendall);
  int SolveWithIntensities(float& fError, float& kendall);
  // Solves Lp with the engine of engineKind, checked, the other engine trying
  // when the automatic choice's solution fails its check: 1 solved, 0 no
  // solution, -1 stopped, or no solution to be trusted (the user is told).
  int SolveLp();
  // The progress display of the solve modes, recorded in the run's report.
  void ShowStep(float threshold);
  void ShowPostopt();
  void ShowKendall(float kendall);

  // The run's messages, through its control: Message of any kind, Tell an
  // information, TellError an error, Ask a question (1 on Yes).
  int Message(kor::MessageKind kind, const std::string& text) const;
  void Tell(const std::string& text) const;
  void TellError(const std::string& text) const;
  int Ask(const std::string& text) const;
  void Beep(int type) const;

 private:
  const SolveControl* control_ = nullptr;
};

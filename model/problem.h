#pragma once
// The decision problem: criteria, alternatives, the reference ranking, the
// linear program and the solve options. One Problem lives for the whole run.
#include <cstdio>
#include <string>
#include <vector>

#include "model/array.h"
#include "model/criterion.h"
#include "model/reference_ranking.h"
#include "port/platform.h"
#include "solver/lp_engine.h"
#include "solver/lp_runner.h"
#include "solver/simplex.h"
#include "solver/solve_report.h"

// The alternative array always grows by this many slots.
inline constexpr int kAltGrowth = 5;

class Problem {
 public:
  int spareSlots = 0;
  int beepAtEnd = 0;
  int concaveFunctions = 0;
  int compensation = 0;
  int useIdeal = 0;
  int useAntiIdeal = 0;
  int useIntensities = 0;
  int criteriaInUse = 0;
  int criterionCount = 0;
  int alternativeCount = 0;
  int alternativesInUse = 0;
  int firstSurplusColumn = 0;
  int firstErrorColumn = 0;
  int addingSign = 0;
  float threshold = 0;
  std::vector<Alternative> alternatives;    // alternativeCount alternatives followed by spareSlots spare slots
  std::vector<Criterion> criteria;  // exactly criterionCount criteria
  std::vector<Alternative> extremes;  // the ideal and the anti-ideal alternative while solving
  Tableau tableau;      // the tableau the tableau engine works in
  LpData Lp;       // the last LP formed
  EngineKind engineKind = EngineKind::Auto;  // option: which engine solves the LPs
  LpRunner lpRunner;  // solves Lp; holds its solution
  SolveRecorder recorder;  // the report of the solve run under way, if any
  ReferenceRanking ranking;
  Arr1D<int> incrementStart;
  int modelAccepted = 0;

  Problem() = default;
  ~Problem() { Destroy(); }
  Problem(const Problem&) = delete;
  Problem& operator=(const Problem&) = delete;

  // --- the container (model/problem.cpp) ---
  void Destroy();
  void ClearProblem();
  int Produce(int crits, int alts);
  int AppendCriterion(const std::string& name);
  int AppendAlternative(const std::string& name);
  int AppendSpareSlot();
  int GrowAlternatives();
  int DeleteAlternative(int k);
  // Takes alternative k out of the reference ranking before it is deleted.
  void ForgetInRanking(int k);
  int DeleteCriterion(int j);
  int FindValueRanges();
  int PlaceAllBreakpoints();
  int BringCriteriaInUseForward();
  void ExchangePlaces(int a, int b);
  int NotActiveInCore(int n);
  int ActiveOutOfCore(int n);
  int MarkUsableAlternatives();
  int DropUnusableEntry();
  int CountDiscriminatingCriteria();
  int AddExtremeAlternatives();
  void RemoveExtremeAlternatives();
  int ExtremeSlot(int k) const { return k == kAntiIdealIndex ? 1 : 0; }
  // The alternative a ranking entry stands for, the extreme ones included.
  Alternative& AlternativeOfEntry(int realIndex) { return realIndex < 0 ? extremes[ExtremeSlot(realIndex)] : alternatives[realIndex]; }

  // --- the LP formulation (solver/formulation.cpp) ---
  int ComputeUtilities();
  float UtilityOf(int A);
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
  int EntryExists(int k);
  void SetRankingRows();
  void SetConcavityRows(int firstRow, int firstColumn);

  // --- post-optimality (solver/postoptimality.cpp) ---
  int FormPostOptimalityLp(float F, float Teta);
  // errorSum, when given, receives the sum of errors of the function chosen when
  // the analysis chose one of its own.
  int RunPostOptimality(float F, float K, float& Kend, kor::Owner pObj, float& fNewError, kor::Owner pSB,
                     float* errorSum = nullptr);

  // --- the solve modes (solver/solve_driver.cpp) ---
  int CheckSolvable();
  int CleanRanking();
  int SolveAutomatic(kor::Owner pObj, kor::Owner pSB);
  int FindFirstFunction(float& kendall, float& RightV, float& Er, kor::Owner pObj, kor::Owner pSB);
  int SolveWithThreshold(float RV, float& kendall, kor::Owner pObj, kor::Owner pSB);
  int SolveWithIntensities(float& fError, float& kendall, kor::Owner pObj, kor::Owner pSB);
  // Solves Lp with the engine of engineKind, checked, the other engine trying
  // when the automatic choice's solution fails its check: 1 solved, 0 no
  // solution, -1 stopped, or no solution to be trusted (the user is told).
  int SolveLp(kor::Owner pObj, kor::Owner pSB);
  // The progress display of the solve modes, recorded in the run's report.
  void ShowStep(kor::Owner pSB, float threshold);
  void ShowPostopt(kor::Owner pSB);
  void ShowKendall(kor::Owner pSB, float kendall);

  // --- the problem file (files/problem_file.cpp) ---
  int SwapProblem(const std::string& path);
  int TakeProblem(const std::string& path);
  // Imports a ".pc" problem (files/pc_import.cpp).
  int ImportPcProblem(const std::string& path);

  // Takes over the criteria and alternatives of another problem (the options stay).
  void AdoptContents(Problem& other);
};

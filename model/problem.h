#pragma once
// The decision problem: criteria, alternatives, the reference ranking, the
// linear program and the solve options. One MAIN lives for the whole run.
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

class MAIN {
 public:
  int Blank = 0;
  int BeepAfterAll = 0;
  int Concave = 0;
  int lCOMPENS = 0;
  int IDE = 0;
  int ANTI = 0;
  int USESCALE = 0;
  int UCrNumber = 0;
  int CrNumber = 0;
  int AlNumber = 0;
  int AltInUse = 0;
  int FirstWeek = 0;
  int FirstError = 0;
  int Plus = 0;
  float RightVAL = 0;
  std::vector<ALT> Alt;    // AlNumber alternatives followed by Blank spare slots
  std::vector<CRIT> Crit;  // exactly CrNumber criteria
  std::vector<ALT> IDEAL;  // the ideal and the anti-ideal alternative while solving
  PL Problem;      // the tableau the tableau engine works in
  LpData Lp;       // the last LP formed
  EngineKind LpEngine = EngineKind::Auto;  // option: which engine solves the LPs
  LpRunner Solver;  // solves Lp; holds its solution
  SolveRecorder Recorder;  // the report of the solve run under way, if any
  KOROrder KOROrd;
  Arr1D<int> WIJ;
  int FuncOK = 0;

  MAIN() = default;
  ~MAIN() { Destroy(); }
  MAIN(const MAIN&) = delete;
  MAIN& operator=(const MAIN&) = delete;

  // --- the container (model/problem.cpp) ---
  void Destroy();
  void ClearProblem();
  int Produce(int crits, int alts);
  int AppendCrit(const std::string& name);
  int AppendAlt(const std::string& name);
  int AppendBlank();
  int Realoc();
  int DelAltNr(int k);
  // Takes alternative k out of the reference ranking before it is deleted.
  void ForgetInRanking(int k);
  int DelCritNr(int j);
  int SetMinMax();
  int MakeAlfa();
  int CritForUse();
  void ExchangePlaces(int a, int b);
  int NotActiveInCore(int n);
  int ActiveOutOfCore(int n);
  int SetActiveAlts();
  int DeleteNotUsed();
  int NonZeroUTCrits();
  int IniIDEAL();
  void EndIDEAL();
  int IDEALIndex(int k) const { return k == kAntiIdealIndex ? 1 : 0; }
  // The alternative a ranking entry stands for, the extreme ones included.
  ALT& AltOfEntry(int realIndex) { return realIndex < 0 ? IDEAL[IDEALIndex(realIndex)] : Alt[realIndex]; }

  // --- the LP formulation (solver/formulation.cpp) ---
  int CalcUtilitys();
  float UTForAlt(int A);
  // The evaluation of ranking entry al on criterion cr (the extreme alternatives included).
  float EntryValue(int cr, int al);
  int FormKORStar();
  int SetConstr(int k);
  void SetUprim(int Cons, int K);
  void SetPlus(int Sign) { Plus = Sign; }
  void AddVAR(int Cons, int Var, float Val);
  // The coefficient of row, col in Lp, added as 0 when it is not there yet;
  // the rows are built one after the other.
  double& CoefficientOf(int row, int col);
  // Coefficients that added up to 0 are no coefficients.
  void DropZeroCoefficients();
  int wij(int i, int j) { return WIJ[i] + j; }
  int WeekIndex(int Cons);
  int ErrIndex(int Cons, int Sign) { return FirstError + 2 * Cons + (Sign ? 0 : 1); }
  int Pref(int k) { return KOROrd.IsPrefferd(k); }
  int GetJIK(int cr, int al);
  float GetTIK(int cr, int al);
  void VerifyRight();
  int TakeSolution(int WijNumber);
  // The sum of the error variables of the last solution (summed in double, rounded to float).
  float ErrorSum();
  // What FormKORStar and FormPostAnal share: the layout of the columns (WIJ,
  // FirstWeek, FirstError) with the number of surplus columns P of the
  // preferences and C of the concavity rows; and their common rows.
  int PrepareLayout(int& P, int& C);
  // 1 when ranking entry k stands for an alternative that exists (the extreme
  // ones only while they do): the modes that do not clean the ranking meet
  // entries an editing left behind.
  int EntryExists(int k);
  void SetRankingRows();
  void SetConcavityRows(int firstRow, int firstColumn);

  // --- post-optimality (solver/postoptimality.cpp) ---
  int FormPostAnal(float F, float Teta);
  // errorSum, when given, receives the sum of errors of the function chosen when
  // the analysis chose one of its own.
  int PostoptAnalyse(float F, float K, float& Kend, kor::Owner pObj, float& fNewError, kor::Owner pSB,
                     float* errorSum = nullptr);

  // --- the solve modes (solver/solve_driver.cpp) ---
  int GLOBALCheck();
  int CheckRank();
  int GlobalSOLVE(kor::Owner pObj, kor::Owner pSB);
  int CheckOutForFirstFunction(float& Kendal, float& RightV, float& Er, kor::Owner pObj, kor::Owner pSB);
  int UserSolve(float RV, float& Kendal, kor::Owner pObj, kor::Owner pSB);
  int ScaleSolve(float& fError, float& Kendal, kor::Owner pObj, kor::Owner pSB);
  // Solves Lp with the engine of LpEngine, checked, the other engine trying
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
  int TakeProblemPC(const std::string& path);

  // Takes over the criteria and alternatives of another problem (the options stay).
  void AdoptContents(MAIN& other);
};

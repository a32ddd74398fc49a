#pragma once
// The seam between the LPs the solver builds and the engines that solve them.
// An LP here is always in equality form: minimise cost·x subject to A·x = rhs
// and x >= 0. The formulation fills an LpData; an engine opens a session on it
// and solves it, again and again when only the right-hand side or the
// objective changes, each time from the basis the last solve left.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct LpEntry {
  int row = 0;
  int col = 0;
  double value = 0.0;
};

struct LpData {
  int rows = 0;
  int cols = 0;
  std::vector<LpEntry> entries;  // the non-zero coefficients of A, in any order, no (row, col) twice
  std::vector<double> rhs;       // rows values, each >= 0
  std::vector<double> cost;      // cols values

  void Resize(int r, int c) {
    rows = r;
    cols = c;
    entries.clear();
    rhs.assign(r, 0.0);
    cost.assign(c, 0.0);
  }
  void Add(int r, int c, double v) { entries.push_back({r, c, v}); }
};

// An LP with bounds, which only the library solves: minimise cost·x subject to
// rowLower <= A·x <= rowUpper and lower <= x <= upper (the infinities of
// kUnbounded). The dual of a pass LP whose rows are all equalities is one:
// few rows, its columns boxed.
inline constexpr double kUnbounded = 1e300;
struct BoundedLp {
  int rows = 0;
  int cols = 0;
  std::vector<LpEntry> entries;
  std::vector<double> cost, lower, upper;  // cols values
  std::vector<double> rowLower, rowUpper;  // rows values
};

// The numbers keep the simplex solver's own results: 1 solved, 0 no solution, -1 stopped.
enum class LpStatus { Optimal = 1, NoSolution = 0, Stopped = -1 };

struct LpResult {
  LpStatus status = LpStatus::NoSolution;
  std::vector<double> x;  // cols values when Optimal
  std::vector<double> rowDuals;  // rows values when Optimal, from a bounded LP
  double objective = 0.0;
  int iterations = 0;
  bool noMemory = false;  // the engine could not get the memory for the LP
};

// What an engine reports while it solves, by callback: the iteration the
// progress display shows, and a stop poll (first: the one before the first
// iteration) that ends the solve as Stopped when it answers true. The engines
// call nothing else; what the user sees and is asked is the caller's.
struct LpProgress {
  std::function<void(int iteration)> iterated;
  std::function<bool(bool first)> stop;

  void Iterated(int iteration) const {
    if (iterated) iterated(iteration);
  }
  bool Stop(bool first) const { return stop && stop(first); }
};

enum class EngineKind { Auto, Tableau, Library };

// A simplex basis: which columns and which rows' logicals are basic; every
// other column lies at 0 and every other row holds its right-hand side. Empty
// when an engine keeps none.
struct LpBasis {
  std::vector<bool> basicColumns;
  std::vector<bool> basicRows;
  // The basis is primal feasible (the primal simplex goes on from it); else dual feasible.
  bool primalFeasible = false;
  bool Empty() const { return basicColumns.empty() && basicRows.empty(); }
};

// One LP held by an engine between solves.
class LpSession {
 public:
  virtual ~LpSession() = default;
  virtual LpResult Solve(const LpProgress& progress) = 0;
  virtual void SetRhs(int row, double value) = 0;
  virtual void SetCost(const std::vector<double>& cost) = 0;
  virtual EngineKind Kind() const = 0;
  // Solves again another way after an answer that failed its check (another
  // algorithm, another scaling, from scratch). An engine with no other way finds nothing.
  virtual LpResult SolveAnotherWay(const LpProgress&) { return {}; }
  // The next solve starts from basis (of this LP's size) instead of the last
  // one; an engine that keeps no basis ignores it.
  virtual void StartFrom(const LpBasis&) {}
  // The next solve starts from the point x (one value per column, not
  // necessarily a vertex nor feasible) instead of a basis; an engine that
  // cannot start from a point ignores it.
  virtual void StartAt(const std::vector<double>&) {}
  // The basis the last optimal solve ended with; empty when the engine keeps none.
  virtual LpBasis FinalBasis() const { return {}; }
};

// Opens a session on lp with the engine kind asks for (Auto picks one by the LP's size).
std::unique_ptr<LpSession> OpenLp(const LpData& lp, EngineKind kind);

// Up to this many matrix cells (rows times columns) a cold solve by the tableau
// is as fast as by the library (bench/engine_bench, BM_PassLp and BM_PostoptLp:
// the tableau is ahead at 3.4k cells, behind at 5.4k): Auto takes the tableau
// up to it, the library above.
inline constexpr long long kTableauCellLimit = 4000;
// The engine Auto takes for lp.
EngineKind ChooseEngine(const LpData& lp);
// The engine to try when the one given failed.
EngineKind OtherEngine(EngineKind kind);
// "auto", "tableau", "library": the names on the command line and in reports.
const char* EngineName(EngineKind kind);

// cost·x.
double ObjectiveOf(const LpData& lp, const std::vector<double>& x);
// Whether a and b have the same size and the same coefficients in the same order,
// so that a session opened on one can solve the other by new right-hand sides and costs.
bool SameMatrix(const LpData& a, const LpData& b);

// The bytes an engine needs to solve lp, held and working: the dense tableau
// its rows times columns; the library its sparse matrix, factors and vectors.
long long EstimateLpMemory(const LpData& lp, EngineKind engine);
long long EstimateLpMemory(long long rows, long long cols, long long entries, EngineKind engine);

// The tolerance of CheckSolution for lp: the engines' own feasibility
// tolerance grows with the number of terms a row sums and the size of its
// coefficients, and so does the rounding of its activity.
double SolutionTolerance(const LpData& lp);
// Whether x solves lp within tolerance: x >= -tol and every row's activity within
// tol (relative to the row's size) of its right-hand side. A tolerance below 0
// stands for SolutionTolerance(lp).
bool CheckSolution(const LpData& lp, const std::vector<double>& x, double tol = -1.0);

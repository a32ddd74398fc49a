#pragma once
// The LPs that find a utility model, as a value: the LP of one pass (the
// ranking rows at a threshold, or asking the preference intensities), the
// post-optimality LP over it, and the point a solve of a pass LP may start
// from. A formulation reads the problem once, when it is made: what every
// ranking entry's evaluations cover of each criterion's segments. From then
// on it reads only its own data, so that the LPs of a run can be formed side
// by side on several threads.
//
// Columns of a pass LP: the increments w of the criteria in use (criterion i
// from incrementStart[i]), a surplus per strict preference between
// neighbours (none when the intensities ask the differences), two errors per
// entry (raising and lowering its utility), a surplus per concavity row. Rows:
// one per pair of neighbours (V(k) - V(k+1) - s = threshold for a preference,
// = 0 for an indifference, = the intensity difference without surplus), the
// weights' sum 1, the concavity rows. The sum of the errors is minimised.
#include <memory>
#include <vector>

#include "model/criterion.h"
#include "solver/lp_engine.h"

class Problem;

// What the ranking rows of an LP ask: a threshold, or the intensities of the
// ranking (the preference rows without surplus, each asking its difference
// when the differences are usable; else the threshold).
struct FormulationParameters {
  float threshold = 0.0f;
  bool intensities = false;
  bool operator==(const FormulationParameters&) const = default;
};

// Where a formed LP keeps what.
struct RankingLayout {
  int alternatives = 0;     // n, the ranking entries of the LP
  int increments = 0;       // the columns of the weights, 0 … increments-1
  int firstSurplusColumn = 0;
  int firstErrorColumn = 0;
  std::vector<int> incrementStart;  // per criterion in use, its first increment
  int IncrementColumn(int criterion, int segment) const { return incrementStart[criterion] + segment; }
  // Entry k's error raising its utility (sign 1) or lowering it (sign 0).
  int ErrorColumn(int k, int sign) const { return firstErrorColumn + 2 * k + (sign ? 0 : 1); }
};

struct FormedLp {
  LpData lp;
  RankingLayout layout;
  bool Formed() const { return layout.alternatives > 0; }
};

class RankingFormulation {
 public:
  // The LPs of problem's reference ranking. problem has its criteria in use
  // first and their breakpoints placed; extremes hold the ideal and the
  // anti-ideal alternative while the ranking holds their entries.
  RankingFormulation(Problem& problem, std::vector<Alternative>& extremes, bool concave);

  // Whether there are LPs to form: entries and criteria in use, and every
  // entry an alternative that exists (the modes that do not clean the ranking
  // meet entries an editing left behind).
  bool CanForm() const { return canForm_; }
  int Entries() const { return static_cast<int>(entries_.size()); }

  FormedLp PassLp(const FormulationParameters& parameters) const;
  // The LP of the functions whose sum of errors stays within F + teta that
  // minimises the largest single error z (its column follows the pass LP's
  // error columns; the error-sum row's surplus, then one surplus per error,
  // then the concavity surpluses come after it).
  FormedLp PostOptimalityLp(const FormulationParameters& parameters, float F, float teta) const;

  // A pass LP whose ranking rows are all equalities (the intensities ask
  // every difference, or the ranking is one class) ties every entry's value
  // V(k) = U(k) + its errors to the first one's: V(k) = c - gap(k), the
  // differences asked above k. Written with that offset c instead of the
  // chain it is a regression of least absolute errors, and its dual has a
  // row per weight and one for c, and a column per entry boxed within
  // [-1, 1] (one per concavity row besides): a few dozen rows that the dual
  // simplex solves in a few dozen iterations. The dual of pass; no rows for
  // a pass LP with surpluses.
  BoundedLp OffsetDual(const FormedLp& pass) const;
  // The weights of pass's optimum from the optimum of its OffsetDual (the
  // duals of its weight rows).
  std::vector<double> WeightsOfOffsetDual(const FormedLp& pass, const LpResult& dual) const;

  // The formulation of every other entry of the ranking (the last one
  // always): a pass LP of half the rows, whose optimum gives the weights a
  // solve of this one's starts from.
  RankingFormulation Coarser() const;

  // A point of the pass LP lp to start its solve from: the weights given
  // (concave if the LP asks concavity), and for them the errors as small as the
  // ranking rows allow, the entries' utilities kept in order by the least sum
  // of errors (a median of each run of entries that must share their order).
  std::vector<double> StartingPoint(const FormedLp& lp, const std::vector<double>& weights) const;

 private:
  // What an entry's utility is made of: coefficient value on increment column.
  struct Term {
    int column;
    float value;
  };
  // What the formulation read from the problem, shared by its coarser ones.
  struct Table {
    std::vector<Term> terms;
    std::vector<int> firstTerm;  // per entry of the ranking, and the end
    std::vector<float> intensity;
    std::vector<int> classOf;    // per entry, its class from the best
    RankingLayout layout;        // the increments' part
    std::vector<int> breaks;     // per criterion in use
    bool intensitiesOn = false;
    bool concave = false;
  };
  RankingFormulation(std::shared_ptr<const Table> table, std::vector<int> entries, bool canForm);

  bool Preferred(int k) const { return table_->classOf[entries_[k]] != table_->classOf[entries_[k + 1]]; }
  int ConcavityRows() const;
  RankingLayout LayoutOf(const FormulationParameters& parameters) const;
  // Rows 0 … n-1 of both LPs: the ranking rows and the weights' sum.
  void SetRankingRows(FormedLp& out, const FormulationParameters& parameters) const;
  void SetConcavityRows(FormedLp& out, int firstRow, int firstColumn) const;
  // The intensity differences as right-hand sides, when they are usable.
  void AskIntensities(FormedLp& out, const FormulationParameters& parameters) const;

  std::shared_ptr<const Table> table_;
  std::vector<int> entries_;  // the table's entries this formulation ranks, in order
  bool canForm_ = false;
};

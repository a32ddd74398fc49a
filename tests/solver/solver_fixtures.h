#pragma once
// Small LPs and problems for the solver tests, and a watch on every pivot.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/problem.h"
#include "solver/dense_reference.h"
#include "solver/formulation.h"
#include "solver/simplex.h"
#include "solver/solve_control.h"
#include "support/fake_platform.h"

// The progress of an LP solve as a run shows it through the installed
// platform: the iterations on the progress display, the platform's stop
// polls, each click confirmed by the stop question owned by stopOwner.
inline LpProgress PlatformProgress(kor::Owner stopOwner = nullptr) {
  const auto control = std::make_shared<SolveControl>(PlatformSolveControl(nullptr, nullptr, stopOwner));
  LpProgress progress;
  progress.iterated = [control](int iteration) { control->progress.iteration(iteration); };
  progress.stop = [control](bool first) { return control->ShouldStop(first); };
  return progress;
}

// Loads min c·x subject to a·x = b into pl.
inline void LoadLp(Tableau& pl, const std::vector<std::vector<float>>& a, const std::vector<float>& b,
                   const std::vector<float>& c) {
  const int rows = static_cast<int>(a.size());
  const int cols = static_cast<int>(c.size());
  pl.NewProblem(rows, cols);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) pl.X.Ar[i][j] = a[i][j];
    pl.SetRight(i, b[i]);
  }
  for (int j = 0; j < cols; ++j) pl.SetGoal(j, c[j]);
}

inline std::vector<float> SolutionOf(Tableau& pl, int columns) {
  const std::vector<double> x = pl.Solution(columns);
  return std::vector<float>(x.begin(), x.end());
}

// Every bit the solver keeps: tableau rows, right-hand sides, basis, CB and index row.
inline std::vector<uint64_t> Snapshot(Tableau& pl) {
  std::vector<uint64_t> bits;
  auto add = [&bits](const double* v, int n) {
    for (int k = 0; k < n; ++k) {
      uint64_t u;
      std::memcpy(&u, &v[k], sizeof u);
      bits.push_back(u);
    }
  };
  bits.push_back(static_cast<uint64_t>(pl.columnCount));
  bits.push_back(static_cast<uint64_t>(pl.rowCount));
  for (int i = 0; i < pl.X.Rows; ++i) add(pl.X.Ar[i].elements, pl.X.Ar[i].count);
  add(pl.RightV.elements, pl.RightV.count);
  add(pl.CB.elements, pl.CB.count);
  add(pl.IndxRow.elements, pl.IndxRow.count);
  for (int i = 0; i < pl.BaseVector.count; ++i) bits.push_back(static_cast<uint64_t>(pl.BaseVector.elements[i]));
  return bits;
}

// Records every pivot (and, if asked, the whole state after it) and makes it
// with the skipping pivot or the dense reference.
struct PivotLog {
  struct Pivot {
    int row;
    int column;
    int firstPhase;
    std::vector<uint64_t> tableau;
  };
  std::vector<Pivot> pivots;
  bool keepTableaux = true;

  void Watch(Tableau& pl, bool dense) {
    pl.PivotHook = [this, dense](Tableau& p) {
      Pivot entry{p.CenR, p.CenC, p.InFirstPhase(), {}};
      if (dense)
        DenseReferencePivot(p);
      else
        p.TRTransformAll();
      if (keepTableaux) entry.tableau = Snapshot(p);
      pivots.push_back(std::move(entry));
    };
  }
};

// A random LP with non-negative right-hand sides, mostly zeros, coefficients of
// the kinds the formulation writes and some unit columns.
inline void RandomLp(std::mt19937& random, std::vector<std::vector<float>>& a, std::vector<float>& b,
                     std::vector<float>& c) {
  std::uniform_int_distribution<int> rowsOf(1, 7), extraOf(0, 8), pick(0, 9);
  std::uniform_real_distribution<float> real(-3.0f, 3.0f), positive(0.0f, 5.0f);
  const int rows = rowsOf(random);
  const int cols = rows + extraOf(random);
  a.assign(static_cast<size_t>(rows), std::vector<float>(static_cast<size_t>(cols), 0.0f));
  for (auto& row : a)
    for (auto& v : row) {
      const int k = pick(random);
      v = k < 5 ? 0.0f : k == 5 ? 1.0f : k == 6 ? -1.0f : k == 7 ? 0.5f : real(random);
    }
  // Some rows get a unit column of their own.
  for (int i = 0; i < rows; ++i)
    if (pick(random) < 4) {
      const int j = std::uniform_int_distribution<int>(0, cols - 1)(random);
      for (int r = 0; r < rows; ++r) a[r][j] = r == i ? 1.0f : 0.0f;
    }
  b.resize(static_cast<size_t>(rows));
  for (auto& v : b) {
    const int k = pick(random);
    v = k < 3 ? 0.0f : k < 5 ? 1.0f : positive(random);
  }
  c.resize(static_cast<size_t>(cols));
  for (auto& v : c) {
    const int k = pick(random);
    v = k < 4 ? 0.0f : k < 7 ? 1.0f : -1.0f;
  }
}

struct CritSpec {
  int kind;  // 1 gain, 0 cost
  int breaks;
};

// A problem of the given criteria and alternatives (one row of evaluations each).
inline void MakeProblem(Problem& problem, const std::vector<CritSpec>& criteria,
                        const std::vector<std::vector<float>>& alternatives) {
  for (size_t j = 0; j < criteria.size(); ++j) {
    problem.AppendCriterion(std::string("c").append(std::to_string(j)));
    problem.criteria[j].SetDirection(criteria[j].kind);
    problem.criteria[j].SetBreaks(criteria[j].breaks);
  }
  for (size_t i = 0; i < alternatives.size(); ++i) {
    problem.AppendAlternative(std::string("a").append(std::to_string(i)));
    for (size_t j = 0; j < criteria.size(); ++j) problem.alternatives[i][static_cast<int>(j)] = alternatives[i][j];
  }
}

// Classes from the most preferred, each a list of alternative numbers.
inline void SetRanking(Problem& problem, const std::vector<std::vector<int>>& classes) {
  int count = 0;
  for (const auto& c : classes) count += static_cast<int>(c.size());
  problem.ranking.Allocate(count);
  int k = 0, flag = 0;
  for (const auto& c : classes) {
    for (int alt : c) {
      problem.ranking.alternativeIndex[k] = alt;
      problem.ranking.classFlag[k] = flag;
      ++k;
    }
    flag = 1 - flag;
  }
}

// Row row of lp, every column written out.
inline std::vector<float> RowOf(const LpData& lp, int row) {
  std::vector<float> dense(static_cast<size_t>(lp.cols), 0.0f);
  for (const LpEntry& e : lp.entries)
    if (e.row == row) dense[e.col] = static_cast<float>(e.value);
  return dense;
}

inline std::vector<float> GoalOf(const LpData& lp) { return std::vector<float>(lp.cost.begin(), lp.cost.end()); }

// The formulation of problem's ranking as a solve forms it: the criteria in
// use first, the breakpoints following the found ranges.
inline RankingFormulation FormulationOf(Problem& problem, bool concave = false) {
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  std::vector<Alternative> none;  // read when the formulation is made, not kept
  return RankingFormulation(problem, none, concave);
}

// Three alternatives on a gain criterion with 2 breakpoints and one with 3,
// both of scale [0, 10]: A is best on both, B sits on the inner breakpoint of
// the second, C halfway on the first.
inline void ThreeAlternatives(Problem& problem) {
  MakeProblem(problem, {{1, 2}, {1, 3}}, {{10, 10}, {0, 5}, {5, 0}});
}

// Random problems of the size the tests can afford, ranked in random classes.
inline void RandomProblem(std::mt19937& random, Problem& problem, int alternatives, int criteria) {
  std::uniform_int_distribution<int> breaks(2, 5), kind(0, 1), value(0, 20), classBreak(0, 2);
  std::vector<CritSpec> specs;
  for (int j = 0; j < criteria; ++j) specs.push_back({kind(random), breaks(random)});
  std::vector<std::vector<float>> values(static_cast<size_t>(alternatives));
  for (auto& row : values)
    for (int j = 0; j < criteria; ++j) row.push_back(static_cast<float>(value(random)) * 0.5f);
  MakeProblem(problem, specs, values);
  std::vector<int> order(static_cast<size_t>(alternatives));
  for (int i = 0; i < alternatives; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<std::vector<int>> classes(1);
  for (int alt : order) {
    if (!classes.back().empty() && classBreak(random) > 0) classes.emplace_back();
    classes.back().push_back(alt);
  }
  SetRanking(problem, classes);
}

// Every utility and breakpoint of the criteria in use, as bits.
inline std::vector<uint32_t> FunctionBits(Problem& problem) {
  std::vector<uint32_t> bits;
  for (int i = 0; i < problem.criteriaInUse; ++i)
    for (const CheckedArray<float>* a : {&problem.criteria[i].breakpoints, &problem.criteria[i].utilities})
      for (int t = 0; t < a->count; ++t) {
        uint32_t u;
        std::memcpy(&u, &a->elements[t], sizeof u);
        bits.push_back(u);
      }
  return bits;
}

#pragma once
// Solves the LPs of one problem one after another. It keeps a session per
// engine, so that an LP that differs from the last one only in right-hand
// sides or costs goes on from that session's basis; it checks every solution,
// lets an engine whose answer fails the check solve again another way and,
// under the automatic choice, gives an LP the tableau failed to the library.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "solver/lp_engine.h"

class Tableau;

struct LpRun {
  LpStatus status = LpStatus::NoSolution;
  // A solution was found but failed its check, and no engine found one that passes.
  bool unreliable = false;
  EngineKind engine = EngineKind::Auto;  // the engine whose solution is kept
  int iterations = 0;                    // of every engine that tried, together
  bool noMemory = false;                 // an engine could not get the memory for the LP
};

class LpRunner {
 public:
  // The model's own check of a solution, on top of CheckSolution.
  using Acceptance = std::function<bool(const std::vector<double>& x)>;
  // Opens the session of an engine (never Auto) on lp; the tableau engine works in tableau.
  using Opener = std::function<std::unique_ptr<LpSession>(EngineKind engine, const LpData& lp, Tableau* tableau)>;
  // The engines' own sessions.
  static std::unique_ptr<LpSession> OpenEngine(EngineKind engine, const LpData& lp, Tableau* tableau);

  // Solves lp with the engine kind asks for; the tableau engine works in
  // tableau (Problem's own, so that a pivot hook set on it stays).
  LpRun Solve(const LpData& lp, EngineKind kind, const LpProgress& progress, Tableau* tableau,
              const Acceptance& accept = {});
  // The next Solve starts from basis (of that LP's size), when its engine keeps bases.
  void StartFrom(LpBasis basis) { start_ = std::move(basis); }
  // The next Solve starts from the point x (one value per column of that LP), when its engine can.
  void StartAt(std::vector<double> x) { point_ = std::move(x); }
  // The basis the last accepted solution ended with; empty when its engine keeps none.
  const LpBasis& FinalBasis() const { return basis_; }
  // The engines that try lp in turn under kind.
  static std::vector<EngineKind> EnginesFor(const LpData& lp, EngineKind kind);
  // Forgets the sessions and the last solution.
  void Reset();
  // Opens sessions with opener from now on (the tests wrap the engines' sessions).
  void OpenWith(Opener opener);

  // The last accepted solution, every value at least 0, and its objective
  // (summed in double, rounded to float).
  const std::vector<double>& Solution() const { return solution_; }
  float GoalValue() const { return goalValue_; }
  double Objective() const { return objective_; }

 private:
  struct Warm {
    std::unique_ptr<LpSession> session;
    LpData lp;  // what the session holds now
  };
  LpSession& SessionFor(EngineKind kind, const LpData& lp, Tableau* tableau);
  void Keep(const LpData& lp, const std::vector<double>& x);

  Opener opener_ = &LpRunner::OpenEngine;
  Warm warm_[2];  // the tableau's, the library's
  std::vector<double> solution_;
  LpBasis basis_;
  LpBasis start_;
  std::vector<double> point_;
  float goalValue_ = 0.0f;
  double objective_ = 0.0;
};

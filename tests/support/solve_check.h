#pragma once
// Random solve runs checked against independent solves: small random problems
// (2 to 4 criteria, 4 to 12 alternatives, random classes) are solved under
// every combination of the options; every run must end, every accepted model
// must be normalised, and every LP of a run must be solved by each engine on
// its own to the objective the run took.
#include <functional>
#include <string>

struct SolveCheckFigures {
  int problems = 0;
  int accepted = 0;        // runs that ended with an accepted model
  int notNormalised = 0;   // accepted models whose maxima do not sum to 1 within 1e-6, or that fall somewhere
  int lps = 0;             // LPs the runs solved and the engines solved again
  int runFailures = 0;     // LPs a run could not solve that an engine solves on its own
  int engineFailures = 0;  // LPs an engine on its own could not solve, or solved to a point that fails the check
  int mismatches = 0;      // LPs whose objectives differ by more than the tolerance
  double largestDifference = 0;  // of the objectives, relative to 1 + |objective|
  int indexErrors = 0;     // index faults of the code
  double seconds = 0;
};

// The relative difference of objectives above which two solves of one LP disagree.
inline constexpr double kObjectiveTolerance = 1e-7;
// How far the maxima of an accepted model may sum away from 1.
inline constexpr double kNormalisationTolerance = 1e-6;

// Checks count problems drawn from seed; every fault found is described to onFault.
SolveCheckFigures CheckRandomSolves(int count, unsigned seed, const std::function<void(const std::string&)>& onFault);

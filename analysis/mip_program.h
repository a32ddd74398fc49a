#pragma once
// A mixed-integer program as a value, and its solve by CBC's branch and cut
// within a time limit, ended at once when the caller cancels. The analyses
// build their programs here and never touch the solver's own types.
#include <utility>
#include <vector>

#include "analysis/analysis_control.h"

struct MipProgram {
  std::vector<double> columnLower, columnUpper, objective;
  std::vector<char> integer;
  std::vector<double> rowLower, rowUpper;
  std::vector<std::vector<std::pair<int, double>>> rows;
  bool maximise = false;

  int AddColumn(double lower, double upper, double cost, bool isInteger);
  int AddRow(std::vector<std::pair<int, double>> terms, double lower, double upper);
  int Columns() const { return static_cast<int>(objective.size()); }
};

inline constexpr double kMipInfinity = 1e30;

enum class MipStatus {
  Optimal,     // proven
  Feasible,    // the time ran out with a solution that may not be the best
  Unfinished,  // the time ran out before any solution
  Infeasible,  // proven to have none
  Cancelled,
  Failed,
};

struct MipResult {
  MipStatus status = MipStatus::Failed;
  std::vector<double> x;   // with a solution
  double objective = 0;    // of x
  double bound = 0;        // the best the solver could prove
};

// Solves program within `seconds` (wall clock), polling control's cancel flag.
MipResult SolveMip(const MipProgram& program, double seconds, const AnalysisControl& control);

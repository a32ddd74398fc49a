/*
 * Collects a mixed-integer program in plain vectors and runs CBC's branch and cut on it. Rows
 * refer to columns by the index AddColumn returned, and the column vectors must keep one common
 * length, since the solve reads them in parallel. SolveMip copies everything into a Clp model,
 * drives CBC through its command-line entry points and turns the outcome into a MipStatus. Costs
 * are negated on the way in for a maximisation, and the objective and bound negated back on the
 * way out.
 */
#include "analysis/mip_program.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Ends the branch and cut at its next event once the caller cancelled.
class CancelHandler : public CbcEventHandler {
 public:
  explicit CancelHandler(const AnalysisControl* control) : control_(control) {}
  CancelHandler(const CancelHandler& other) = default;
  // CBC keeps a clone of the handler it is passed; each copy points at the same control, which
  // must therefore outlive the solve.
  CbcEventHandler* clone() const override { return new CancelHandler(*this); }
  CbcAction event(CbcEvent) override { return control_->Cancelled() ? stop : noAction; }

 private:
  const AnalysisControl* control_;
};

// CbcMain1 wants a callback; returning 0 lets it carry on at every stage.
int NoCallBack(CbcModel*, int) { return 0; }

// Values at or beyond 1e30 either way become Coin's own infinity; smaller ones pass unchanged.
double Bound(double v) { return v >= kMipInfinity ? COIN_DBL_MAX : v <= -kMipInfinity ? -COIN_DBL_MAX : v; }

}  // namespace

int MipProgram::AddColumn(double lower, double upper, double cost, bool isInteger) {
  columnLower.push_back(lower);
  columnUpper.push_back(upper);
  objective.push_back(cost);
  integer.push_back(isInteger);
  return Columns() - 1;
}

// Equal bounds make the row an equation, and a bound of kMipInfinity or its negative leaves that
// side open.
int MipProgram::AddRow(std::vector<std::pair<int, double>> terms, double lower, double upper) {
  rows.push_back(std::move(terms));
  rowLower.push_back(lower);
  rowUpper.push_back(upper);
  return static_cast<int>(rows.size()) - 1;
}

MipResult SolveMip(const MipProgram& program, double seconds, const AnalysisControl& control) {
  MipResult result;
  if (control.Cancelled()) {
    result.status = MipStatus::Cancelled;
    return result;
  }
  const int columns = program.Columns();
  CoinPackedMatrix matrix(false, 0, 0);
  // Fixing the width first keeps columns that no row uses, so the matrix matches the bound and
  // cost arrays.
  matrix.setDimensions(0, columns);
  for (const auto& row : program.rows) {
    CoinPackedVector v;
    for (const auto& [col, value] : row)
      if (value != 0.0) v.insert(col, value);
    matrix.appendRow(v);
  }
  std::vector<double> lower(columns), upper(columns), rowLower, rowUpper;
  for (int j = 0; j < columns; ++j) {
    lower[j] = Bound(program.columnLower[j]);
    upper[j] = Bound(program.columnUpper[j]);
  }
  for (size_t i = 0; i < program.rows.size(); ++i) {
    rowLower.push_back(Bound(program.rowLower[i]));
    rowUpper.push_back(Bound(program.rowUpper[i]));
  }
  std::vector<double> cost = program.objective;
  if (program.maximise)
    for (double& c : cost) c = -c;
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.loadProblem(matrix, lower.data(), upper.data(), cost.data(), rowLower.data(), rowUpper.data());
  for (int j = 0; j < columns; ++j)
    if (program.integer[j]) solver.setInteger(j);
  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  CancelHandler handler(&control);
  model.passInEventHandler(&handler);
  // Taken before the driver starts, with the same floor as its own limit, to tell later whether it
  // ended early.
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(std::max(0.01, seconds)));
  CbcSolverUsefulData data;
  data.noPrinting_ = true;
  CbcMain0(model, data);
  char limit[32];
  std::snprintf(limit, sizeof limit, "%.3f", std::max(0.01, seconds));
  // The options are carried out in order, so the limit and its wall-clock mode must come before
  // the solve.
  const char* argv[] = {"korplus", "-log", "0", "-sec", limit, "-timeMode", "elapsed", "-solve", "-quit"};
  CbcMain1(static_cast<int>(sizeof argv / sizeof argv[0]), argv, model, NoCallBack, data);
  // Tested before any status is read: a cancelled search returns no solution, even if it had found
  // one.
  if (control.Cancelled()) {
    result.status = MipStatus::Cancelled;
    return result;
  }
  const double sign = program.maximise ? -1.0 : 1.0;
  // A maximum of 7 is solved as a minimum of -7 and comes back as 7.
  result.bound = sign * model.getBestPossibleObjValue();
  if (model.bestSolution()) {
    result.x.assign(model.bestSolution(), model.bestSolution() + columns);
    result.objective = sign * model.getObjValue();
  }
  if (model.isProvenOptimal())
    result.status = result.x.empty() ? MipStatus::Failed : MipStatus::Optimal;
  // The driver stopped by its clock in its preprocessing may call a feasible
  // program infeasible: only a search that ended before its time proves it.
  else if (model.isProvenInfeasible() && !model.isSecondsLimitReached() && std::chrono::steady_clock::now() < until)
    result.status = MipStatus::Infeasible;
  else if (model.isProvenInfeasible()) {
    result.status = MipStatus::Unfinished;
    result.bound = program.maximise ? kMipInfinity : -kMipInfinity;  // nor is its bound one
  } else if (model.isSecondsLimitReached() || model.isNodeLimitReached())
    result.status = result.x.empty() ? MipStatus::Unfinished : MipStatus::Feasible;
  else
    result.status = result.x.empty() ? MipStatus::Failed : MipStatus::Feasible;
  return result;
}

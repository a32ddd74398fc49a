#include "solver/tableau_engine.h"

#include "solver/simplex.h"

int LoadTableau(Tableau& pl, const LpData& lp) {
  if (!pl.NewProblem(lp.rows, lp.cols)) return 0;
  for (const LpEntry& e : lp.entries) pl.X.Ar[e.row].elements[e.col] = e.value;
  for (int i = 0; i < lp.rows; ++i) pl.SetRight(i, lp.rhs[i]);
  for (int j = 0; j < lp.cols; ++j) pl.SetGoal(j, lp.cost[j]);
  return 1;
}

namespace {

class TableauSession : public LpSession {
 public:
  TableauSession(const LpData& lp, Tableau* tableau) : lp_(lp), pl_(tableau) {
    // A tableau passed in is borrowed: it must outlive the session, and each solve overwrites it.
    if (!pl_) {
      owned_ = std::make_unique<Tableau>();
      pl_ = owned_.get();
    }
  }

  LpResult Solve(const LpProgress& progress) override {
    LpResult result;
    if (!LoadTableau(*pl_, lp_)) {
      result.noMemory = true;
      return result;
    }
    const int solved = pl_->Solve(progress);
    result.status = static_cast<LpStatus>(solved);
    result.iterations = pl_->PivotCount();
    if (result.status != LpStatus::Optimal) return result;
    // A basic variable has its row's right-hand side; the others are 0.
    result.x.assign(static_cast<size_t>(lp_.cols), 0.0);
    for (int i = 0; i < pl_->rowCount; ++i) {
      const int b = pl_->BaseVector.elements[i];
      if (b >= 0 && b < lp_.cols) result.x[b] = pl_->RightV.elements[i];
    }
    result.objective = ObjectiveOf(lp_, result.x);
    KeepBasis();
    return result;
  }

  LpBasis FinalBasis() const override { return final_; }

  void SetRhs(int row, double value) override {
    if (row >= 0 && row < lp_.rows) lp_.rhs[row] = value;
  }

  void SetCost(const std::vector<double>& cost) override {
    // A cost vector of another length is ignored and the old costs stay.
    if (static_cast<int>(cost.size()) == lp_.cols) lp_.cost = cost;
  }

  EngineKind Kind() const override { return EngineKind::Tableau; }

 private:
  // The basis of the final tableau in the library's terms: its basic
  // columns, and a row's logical where an artificial variable or none holds
  // the row (a redundant row), so that every row has one basic variable.
  void KeepBasis() {
    final_.basicColumns.assign(static_cast<size_t>(lp_.cols), false);
    final_.basicRows.assign(static_cast<size_t>(lp_.rows), false);
    for (int i = 0; i < lp_.rows && i < pl_->rowCount; ++i) {
      const int b = pl_->BaseVector.elements[i];
      if (b >= 0 && b < lp_.cols && !final_.basicColumns[b])
        final_.basicColumns[b] = true;
      else
        final_.basicRows[i] = true;
    }
    final_.primalFeasible = true;
  }

  LpBasis final_;
  LpData lp_;
  std::unique_ptr<Tableau> owned_;
  Tableau* pl_;
};

}  // namespace

std::unique_ptr<LpSession> OpenTableauLp(const LpData& lp, Tableau* tableau) {
  return std::make_unique<TableauSession>(lp, tableau);
}

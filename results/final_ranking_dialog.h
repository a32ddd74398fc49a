#pragma once
// The final ranking: every alternative in use ordered by its global utility,
// in a table of rank, name, utility and reference class that sorts by any
// column, with how the model fits the reference ranking beneath. The list can
// be saved, a saved list loaded back for viewing, and the ranking exported as
// text or CSV and printed.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/problem.h"
#include "solver/fitted_model.h"

namespace Ui {
class FinalRankingDialog;
}
class ProblemDocument;
class QTableWidget;

// Help page of the final ranking.
inline constexpr int kFinalRankingHelp = 1012;

// The table's columns, left to right.
enum class FinalRankingColumn { kRank, kName, kUtility, kReferenceClass };

class FinalRankingDialog : public QDialog {
  Q_OBJECT

 public:
  // fileName is the problem's file, empty when it has none: it proposes the
  // names of saved files, and loading needs it. The Analysis button takes the
  // problem's functions as a loaded model.
  FinalRankingDialog(QWidget* parent, Problem* problem, int mode, const std::string& fileName);
  // The ranking of the document's current model, refreshed whenever the
  // document says its model or data changed while the dialog is open; the
  // Analysis button analyses the LP the model was fitted with.
  FinalRankingDialog(QWidget* parent, ProblemDocument& document);
  ~FinalRankingDialog() override;

  void FillLB();
  void ShowFit();
  void OK();
  void HLP();
  void Save();
  void Load();
  void SaveTXT();
  void SaveCsv();
  void Print();
  // Puts the selected rows on the clipboard as tab-separated text under the column heads.
  void CopyRows();
  QString SelectedRows() const;

  // The lines as they are saved: "r.  1. U=0.800    Car A", in ranking order
  // whatever column the table is sorted by.
  std::vector<std::string> Lines() const { return lines_; }

 private:
  // The path the user confirmed for a new file, after asking before an overwrite.
  bool ChooseTarget(char letter, std::string& path);
  // Shows the listed lines in the table; classes hold the reference class of
  // each line (0: none), or are empty for a loaded list, whose lines only mark
  // reference alternatives.
  void ShowLines(const std::vector<std::string>& lines, const std::vector<int>& classes);

  std::unique_ptr<Ui::FinalRankingDialog> ui_;
  ProblemDocument* document_ = nullptr;
  Problem* Data;
  int Mode;
  QTableWidget* LB;
  std::string cFileName;
  std::vector<std::string> lines_;
};

// Shows the final ranking of the document's model; the caller opens it only
// while the model is accepted.
void RunFinalRanking(QWidget* parent, ProblemDocument& document);

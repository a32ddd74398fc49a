#pragma once
// The final ranking: every alternative in use ordered by its global utility,
// with dense ranks and the reference alternatives marked. The list can be
// saved, a saved list loaded back for viewing, and the ranking exported as text.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/problem.h"
#include "solver/fitted_model.h"

namespace Ui {
class SHOWUT;
}
class QListWidget;

// Help page of the final ranking.
inline constexpr int kFinalRankingHelp = 1012;

class FinalRankingDialog : public QDialog {
  Q_OBJECT

 public:
  // fileName is the problem's file, empty when it has none: it proposes the
  // names of saved files, and loading needs it.
  // model, when given, is how the problem's model was fitted: the Analysis button analyses its LP.
  FinalRankingDialog(QWidget* parent, Problem* problem, int mode, const std::string& fileName,
                     const FittedModel* model = nullptr);
  ~FinalRankingDialog() override;

  void FillLB();
  void ShowFit();
  void OK();
  void HLP();
  void Save();
  void Load();
  void SaveTXT();
  void Print();

  std::vector<std::string> Lines() const;

 private:
  // The path the user confirmed for a new file, after asking before an overwrite.
  bool ChooseTarget(char letter, std::string& path);

  std::unique_ptr<Ui::SHOWUT> ui_;
  Problem* Data;
  std::optional<FittedModel> model_;
  int Mode;
  QListWidget* LB;
  std::string cFileName;
};

// Shows the final ranking of the problem; the caller opens it only while the
// model is accepted (Problem::modelAccepted).
void RunFinalRanking(QWidget* parent, Problem& problem, const std::string& problemPath,
                     const FittedModel* model = nullptr);

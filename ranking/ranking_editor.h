#pragma once
// The ranking editor: the user moves alternatives into the reference ranking,
// before or after the selected position, takes them out again and sets the
// relation between neighbouring positions. It edits a working copy that is
// written into the problem only when the user confirms the changes on leaving.
#include <QDialog>
#include <functional>
#include <QString>
#include <memory>

#include "model/problem.h"
#include "model/tmp_ord.h"

namespace Ui {
class RankingEditor;
}
class QListWidget;
class QListWidgetItem;

// Help page of the ranking editor.
inline constexpr int kRankingEditorHelp = 1013;

class RankingEditor : public QDialog {
  Q_OBJECT

 public:
  RankingEditor(QWidget* parent, Problem* global, ReferenceRanking* ranking);
  ~RankingEditor() override;

  // Button handlers.
  void Insert();
  void Delete();
  void Pref1();
  void Pref2();
  void Done();
  // Leaves without writing anything: the reference ranking stays as it was.
  void Cancel();
  void reject() override;
  void HLP();

  // Moves unranked entry u before or after ranking line s (nothing selected: -1).
  void InsertAt(int u, int s, int after);
  // Takes ranking line p back to the unranked alternatives.
  void DeleteAt(int p);
  // Selects the problem's alternative of this number among the unranked ones, when it is one.
  void SelectUnranked(int alternative);

  // 1 once the confirmed changes were written into the reference ranking.
  int Updated() const { return updated_; }

  RankingDraft TmpOrd;
  int Changed = 0;

 private:
  // The question "Keep the changes to the reference ranking?": Yes writes the
  // ranking and closes, No runs leaveUnchanged, Cancel stays in the dialog.
  void LeaveWithChanges(const std::function<void()>& leaveUnchanged);
  void TakeRanking();
  void FillRanking();
  void UpdateComboSection();
  void UpdateRanking();
  QString NameAt(int pos) const;
  // Whether the class of position pos holds others too.
  bool Tied(int pos) const;
  // Adds a line for every position of the working copy to the ranking list.
  void AddLines();
  QString Relation(int upper) const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SelectRanking(int line);
  void ChangeRelation(int p);
  void DropOnRanking(QListWidget* source, int sourceRow, int targetRow, bool after);
  void DropOnUnranked(QListWidget* source, int sourceRow);

  std::unique_ptr<Ui::RankingEditor> ui_;
  Problem* Global;
  ReferenceRanking* DataO;
  QListWidget* LBAlt;
  QListWidget* LBRank;
  int updated_ = 0;
};

// Runs the editor on the problem's reference ranking; 1 when the user confirmed
// changes and the ranking was replaced. The caller first brings the ranking in
// line with the alternatives in use (Problem::CleanRanking) and afterwards updates its
// menu state.
// With an alternative given, the editor opens with it selected among the unranked ones.
int RunRankingEditor(QWidget* parent, Problem& problem, int selected = -1);

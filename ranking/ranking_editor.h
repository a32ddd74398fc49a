#pragma once
// The ranking editor: the user moves alternatives into the reference ranking,
// before or after the selected position, takes them out again and sets the
// relation between neighbouring positions. It edits a working copy that is
// written into the problem only when the user confirms the changes on leaving.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/problem.h"
#include "model/ranking_draft.h"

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
  void Help();

  // Moves unranked entry u before or after ranking line s (nothing selected: -1).
  void InsertAt(int u, int s, int after);
  // Takes ranking line p back to the unranked alternatives.
  void DeleteAt(int p);

  // 1 once the confirmed changes were written into the reference ranking.
  int Updated() const { return updated_; }
  // Selects the alternative's line, in whichever list holds it.
  void SelectAlternative(int alternative);

  RankingDraft draft;
  int changed = 0;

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
  Problem* problem_;
  ReferenceRanking* ranking_;
  QListWidget* unrankedList_;
  QListWidget* rankedList_;
  int updated_ = 0;
};

// A reference ranking as the editor confirms it: the alternative at each
// position, the best first, and each position's class flag.
struct RankingOrder {
  std::vector<int> alternatives;
  std::vector<int> classFlags;
  bool operator==(const RankingOrder&) const = default;
};

// Makes order the problem's reference ranking (an empty order removes it); the
// model fitted to the old one is no longer valid.
void ApplyRanking(Problem& problem, const RankingOrder& order);

// Runs the editor on a working copy of the problem's reference ranking,
// brought in line with the alternatives in use, with the line of alternative
// selected (-1: the editor's own choice). The ranking the user confirmed, or
// nothing when the user left without confirming changes; the problem is left
// as it is.
std::optional<RankingOrder> RunRankingEditor(QWidget* parent, const Problem& problem, int selected = -1);

/*
 * Edits a draft of the reference ranking through two lists, one of unranked alternatives and one
 * of ranked positions, whose row numbers serve as indexes into the draft. Insertions and removals
 * by button, key, double click or drop end in InsertAt and DeleteAt, relation changes in
 * ChangeRelation; these change the draft first, then rebuild the ranking list and refresh the
 * relation section. UpdateRanking copies the draft into the ranking once the user says Yes on
 * leaving. RunRankingEditor does all this on a copy of the problem and returns an order that
 * ApplyRanking can write into a problem.
 */
#include "ranking/ranking_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>
#include <vector>

#include "desktop/help.h"
#include "desktop/screen_fit.h"
#include "model/problem_snapshot.h"
#include "port/messages.h"
#include "ranking/class_lines.h"
#include "ranking/ranking_list_widget.h"
#include "ui_ranking_editor.h"

namespace {
const char* const kPreference = "Preference";
const char* const kIndifference = "Indifference";
const char* const kUpdateCaption = "Update ranking?";
const char* const kKeepQuestion = "Keep the changes to the reference ranking?";
constexpr int kPreferenceIndex = 0;
constexpr int kIndifferenceIndex = 1;
constexpr int kRelationTextLength = 20;

bool IsKey(const QKeyEvent* key, std::initializer_list<int> keys) {
  // The keypad's Enter key carries KeypadModifier, so that one is let through; with Ctrl, Shift or
  // another modifier the key is not taken.
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  for (int k : keys)
    if (key->key() == k) return true;
  return false;
}
}  // namespace

RankingEditor::RankingEditor(QWidget* parent, Problem* global, ReferenceRanking* ranking)
    : QDialog(parent), ui_(std::make_unique<Ui::RankingEditor>()), problem_(global), ranking_(ranking) {
  ui_->setupUi(this);
  FitToScreen(this);
  unrankedList_ = ui_->unrankedList;
  rankedList_ = ui_->rankingList;

  connect(ui_->insertButton, &QPushButton::clicked, this, &RankingEditor::Insert);
  connect(ui_->removeButton, &QPushButton::clicked, this, &RankingEditor::Delete);
  connect(ui_->okButton, &QPushButton::clicked, this, &RankingEditor::Done);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &RankingEditor::Cancel);
  connect(ui_->helpButton, &QPushButton::clicked, this, &RankingEditor::Help);
  connect(rankedList_, &QListWidget::currentRowChanged, this, &RankingEditor::UpdateComboSection);
  connect(ui_->upperRelationCombo, &QComboBox::currentIndexChanged, this, &RankingEditor::Pref1);
  connect(ui_->lowerRelationCombo, &QComboBox::currentIndexChanged, this, &RankingEditor::Pref2);
  connect(unrankedList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { InsertAt(unrankedList_->row(item), rankedList_->currentRow(), 1); });
  connect(ui_->rankingList, &RankingListWidget::dropRequested, this, &RankingEditor::DropOnRanking);
  connect(ui_->unrankedList, &RankingListWidget::dropRequested, this,
          [this](QListWidget* source, int sourceRow, int, bool) { DropOnUnranked(source, sourceRow); });
  // Enter in a list moves its selected line, Delete takes one out of the
  // ranking: neither reaches the dialog's default button.
  unrankedList_->installEventFilter(this);
  rankedList_->installEventFilter(this);

  for (QComboBox* combo : {ui_->upperRelationCombo, ui_->lowerRelationCombo}) {
    // Pref1 and Pref2 are already connected and take an index change as the user's wish to toggle
    // a relation, so the lists are filled with their signals blocked.
    const QSignalBlocker quiet(combo);
    combo->addItem(QString::fromLatin1(kPreference));
    combo->addItem(QString::fromLatin1(kIndifference));
    combo->setMinimumContentsLength(kRelationTextLength);
    combo->setCurrentIndex(kPreferenceIndex);
  }
  TakeRanking();
}

RankingEditor::~RankingEditor() = default;

// The position is not checked here: pos must lie below draft.rankedCount.
QString RankingEditor::NameAt(int pos) const {
  return QString::fromStdString(problem_->alternatives[draft.ranked.elements[pos]].Name);
}

bool RankingEditor::Tied(int pos) const {
  // SameClass(i) relates positions i and i + 1, so the pair above and the pair below are both
  // asked; the first position has no pair above it and the last none below.
  return (pos > 0 && draft.SameClass(pos - 1)) || (pos + 1 < draft.rankedCount && draft.SameClass(pos));
}

// One line per position, "2. = Garden flat", so that ties show at a glance.
void RankingEditor::AddLines() {
  const std::vector<int> classes = ClassNumbers(draft.classFlag.elements, draft.rankedCount);
  for (int k = 0; k < draft.rankedCount; ++k)
    ShowClassLine(new QListWidgetItem(rankedList_), classes[static_cast<size_t>(k)], Tied(k), NameAt(k), palette());
}

void RankingEditor::TakeRanking() {
  const int alternatives = problem_->alternativeCount;
  // Marked once from the ranking's entries: asking the ranking for every
  // alternative in turn scans it once per alternative.
  std::vector<char> inRanking(static_cast<size_t>(std::max(alternatives, 0)), 0);
  for (int k = 0; k < ranking_->entryCount; ++k) {
    const int a = ranking_->alternativeIndex[k];
    if (a >= 0 && a < alternatives) inRanking[static_cast<size_t>(a)] = 1;
  }
  auto isRanked = [&inRanking](int a) { return inRanking[static_cast<size_t>(a)] != 0; };
  int ranked = 0, unranked = 0;
  for (int a = 0; a < alternatives; ++a) {
    if (!problem_->alternatives[a].IsUsed) continue;
    ++(isRanked(a) ? ranked : unranked);
  }
  // The alternatives are counted first because the draft gets its room, for ranked and unranked
  // ones together, before any entry is written.
  if (ranked + unranked == 0 || !draft.Reserve(ranked + unranked)) return;

  int in = 0;
  for (int a = 0; a < alternatives; ++a) {
    if (!problem_->alternatives[a].IsUsed || isRanked(a)) continue;
    unrankedList_->addItem(QString::fromStdString(problem_->alternatives[a].Name));
    draft.SetUnranked(in++, a);
  }
  draft.unrankedCount = unranked;

  // Only entries of alternatives in use have room in the working copy. Skipping
  // another entry keeps the classes of the rest: two entries share a class
  // exactly when they did in the reference ranking.
  int out = 0;
  int previous = -1;
  // ranked counts alternatives, not entries, so the bound on out keeps a ranking that names an
  // alternative twice within the room counted for it.
  for (int k = 0; k < ranking_->entryCount && out < ranked; ++k) {
    const int a = ranking_->alternativeIndex[k];
    if (a < 0 || a >= alternatives || !problem_->alternatives[a].IsUsed) continue;
    if (previous < 0) {
      draft.classFlag[out] = ranking_->classFlag[k];
    } else {
      // Copying the flags would merge classes when an entry between them is skipped: of flags 0,
      // 0, 1, 0 without the third, 0, 0, 0 would remain, one class instead of two. So each entry
      // is compared with the last one kept, and the flag flips when the class differs, which gives
      // 0, 0, 1 here.
      const bool sameClass = ranking_->Pref(previous, k) == 0.5f;
      draft.classFlag[out] = sameClass ? draft.classFlag[out - 1] : 1 - draft.classFlag[out - 1];
    }
    draft.ranked[out] = a;
    previous = k;
    ++out;
  }
  draft.rankedCount = out;
  {
    const QSignalBlocker quiet(rankedList_);
    AddLines();
    if (out > 0) rankedList_->setCurrentRow(out - 1);
  }
  if (unrankedList_->count() > 0) unrankedList_->setCurrentRow(0);
  // With the last position selected above, this makes the next insertion go to the end of the
  // ranking.
  ui_->afterButton->setChecked(true);
  UpdateComboSection();
}

void RankingEditor::FillRanking() {
  // A change at one position can alter the class numbers of the lines after it, so the whole list
  // is rebuilt. The selection is restored by row number; when that row no longer exists, the
  // caller selects another.
  const QSignalBlocker quiet(rankedList_);
  const int selected = rankedList_->currentRow();
  rankedList_->clear();
  AddLines();
  if (selected >= 0 && selected < rankedList_->count()) rankedList_->setCurrentRow(selected);
}

void RankingEditor::SelectRanking(int line) {
  // The blocked signal means that the relation section is not refreshed from here; a caller calls
  // UpdateComboSection itself once the draft and the list agree again.
  const QSignalBlocker quiet(rankedList_);
  rankedList_->setCurrentRow(line);
}

// "Park view flat is preferred to Garden flat": what the relation between
// positions upper and upper + 1 means.
QString RankingEditor::Relation(int upper) const {
  // There must be a position after upper, which the caller has to make sure of.
  return draft.SameClass(upper) ? QStringLiteral("%1 and %2 are indifferent.").arg(NameAt(upper), NameAt(upper + 1))
                                 : QStringLiteral("%1 is preferred to %2.").arg(NameAt(upper), NameAt(upper + 1));
}

void RankingEditor::UpdateComboSection() {
  const int n = rankedList_->count();
  const int s = rankedList_->currentRow();
  if (n == 0 || s < 0) return;
  const int t = s >= 1 ? s - 1 : 0;
  QComboBox* upper = ui_->upperRelationCombo;
  QComboBox* lower = ui_->lowerRelationCombo;
  // Both lists are set by code here; unblocked, that would call Pref1 or Pref2 and toggle the
  // relation that is only being shown.
  const QSignalBlocker quiet1(upper);
  const QSignalBlocker quiet2(lower);
  ui_->firstNameLabel->setText(NameAt(t));
  QStringList summary;
  if (t + 1 < n) {
    upper->setCurrentIndex(draft.SameClass(t) ? kIndifferenceIndex : kPreferenceIndex);
    ui_->secondNameLabel->setText(NameAt(t + 1));
    summary << Relation(t);
  } else {
    ui_->secondNameLabel->clear();
  }
  if (t + 2 < n) {
    lower->setCurrentIndex(draft.SameClass(t + 1) ? kIndifferenceIndex : kPreferenceIndex);
    ui_->thirdNameLabel->setText(NameAt(t + 2));
    summary << Relation(t + 1);
  } else {
    ui_->thirdNameLabel->clear();
  }
  // Each list says which pair it relates, to the eye and to a screen reader.
  upper->setEnabled(t + 1 < n);
  lower->setEnabled(t + 2 < n);
  upper->setToolTip(t + 1 < n ? Relation(t) : QString());
  lower->setToolTip(t + 2 < n ? Relation(t + 1) : QString());
  upper->setAccessibleDescription(upper->toolTip());
  lower->setAccessibleDescription(lower->toolTip());
  ui_->relationSummary->setText(summary.join(u' '));
}

// Any change of a relation list toggles the relation between p - 1 and p; what
// the list now shows is not read.
void RankingEditor::ChangeRelation(int p) {
  // p is the lower position of the pair; when it lies past the end there is no such pair and
  // nothing is toggled.
  if (p < draft.rankedCount) {
    draft.ReverseFrom(p);
    FillRanking();
    changed = 1;
  }
  UpdateComboSection();
}

void RankingEditor::Pref1() {
  const int s = rankedList_->currentRow();
  if (draft.rankedCount == 0 || s < 0) return;
  ChangeRelation(s == 0 ? 1 : s);
}

void RankingEditor::Pref2() {
  const int s = rankedList_->currentRow();
  if (draft.rankedCount == 0 || s < 0) return;
  ChangeRelation(s == 0 ? 2 : s + 1);
}

void RankingEditor::Insert() { InsertAt(unrankedList_->currentRow(), rankedList_->currentRow(), ui_->beforeButton->isChecked() ? 0 : 1); }

void RankingEditor::InsertAt(int u, int s, int after) {
  if (u < 0 || u >= draft.unrankedCount) return;
  // An empty ranking has no line to select, so s matters only once there are entries; otherwise
  // the first alternative could not be inserted.
  if (draft.rankedCount > 0 && (s < 0 || s >= draft.rankedCount)) return;
  const int pos = draft.Insert(u, s, 1, 1, after);
  FillRanking();
  // takeItem gives up the list's ownership of the line, hence the delete. The next line moves up
  // to row u and is selected, so that repeated insertions walk down the list: taking row 1 of
  // three selects the former row 2, and taking the last row goes back to row 0.
  delete unrankedList_->takeItem(u);
  if (u < unrankedList_->count()) {
    unrankedList_->setCurrentRow(u);
  } else if (unrankedList_->count() > 0) {
    unrankedList_->setCurrentRow(0);
  }
  SelectRanking(pos);
  changed = 1;
  UpdateComboSection();
}

void RankingEditor::Delete() { DeleteAt(rankedList_->currentRow()); }

void RankingEditor::DeleteAt(int p) {
  if (p < 0 || p >= draft.rankedCount) return;
  // The name and the alternative are taken from position p before RemoveRanked, since afterwards p
  // stands for the next entry or for none.
  const QString name = NameAt(p);
  draft.AppendAlternative(p);
  draft.RemoveRanked(p);
  const int unrankedSelection = unrankedList_->currentRow();
  unrankedList_->addItem(name);
  FillRanking();
  unrankedList_->setCurrentRow(unrankedSelection);
  // Selects the entry that moved up to p, or the new last one: removing position 2 of three
  // selects 1, and removing the only entry gives -1, which selects nothing.
  SelectRanking(p < draft.rankedCount ? p : p - 1);
  changed = 1;
  UpdateComboSection();
}

void RankingEditor::DropOnRanking(QListWidget* source, int sourceRow, int targetRow, bool after) {
  // Only lines from the unranked list are taken, so dragging a line within the ranking does not
  // reorder it.
  if (source != unrankedList_) return;
  InsertAt(sourceRow, targetRow, after ? 1 : 0);
}

void RankingEditor::DropOnUnranked(QListWidget* source, int sourceRow) {
  if (source != rankedList_) return;
  DeleteAt(sourceRow);
}

void RankingEditor::Done() {
  if (!changed) {
    accept();
    return;
  }
  LeaveWithChanges([this] { accept(); });
}

// Calls the base class directly, because this class's own reject would ask about the changes
// first.
void RankingEditor::Cancel() { QDialog::reject(); }

// Esc and the close button ask about changes as "&OK" does: none is lost
// unasked. The Cancel button is the way to drop them on purpose.
void RankingEditor::reject() {
  if (!changed) {
    QDialog::reject();
    return;
  }
  LeaveWithChanges([this] { QDialog::reject(); });
}

void RankingEditor::LeaveWithChanges(const std::function<void()>& leaveUnchanged) {
  QMessageBox question(QMessageBox::Question, QString::fromLatin1(kUpdateCaption), QString::fromLatin1(kKeepQuestion),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  // Keeping the edits is what a user who made them means by leaving.
  question.setDefaultButton(QMessageBox::Yes);
  // Esc in the question returns to the editor with the edits still there, neither kept nor
  // dropped.
  question.setEscapeButton(QMessageBox::Cancel);
  switch (question.exec()) {
    case QMessageBox::Yes:
      UpdateRanking();
      problem_->modelAccepted = 0;
      updated_ = 1;
      accept();
      break;
    case QMessageBox::No:
      leaveUnchanged();
      break;
    default:
      break;
  }
}

void RankingEditor::UpdateRanking() {
  const int n = draft.rankedCount;
  if (n == 0) {
    ranking_->Destroy();
    return;
  }
  // Without room for the new entries nothing is copied, since the loop below writes n of them.
  if (!ranking_->Allocate(n)) return;
  for (int k = 0; k < n; ++k) {
    ranking_->alternativeIndex[k] = draft.ranked[k];
    ranking_->classFlag[k] = draft.classFlag[k];
  }
  // The intensities belonged to the positions of the old ranking, which Allocate cleared.
  ranking_->intensitiesOn = 0;
}

bool RankingEditor::eventFilter(QObject* watched, QEvent* event) {
  // Returning true further down consumes the key; everything else, including Delete in the
  // unranked list, takes the normal way through QDialog.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == unrankedList_ && IsKey(key, {Qt::Key_Return, Qt::Key_Enter})) {
    Insert();
    return true;
  }
  if (watched == rankedList_ && IsKey(key, {Qt::Key_Delete, Qt::Key_Backspace})) {
    Delete();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void RankingEditor::Help() { ShowHelp(this, kRankingEditorHelp); }

void RankingEditor::SelectAlternative(int alternative) {
  // An unranked one is selected where the next insertion takes it from, with the focus.
  for (int u = 0; u < draft.unrankedCount && u < unrankedList_->count(); ++u)
    if (draft.unranked[u] == alternative) {
      unrankedList_->setCurrentRow(u);
      unrankedList_->setFocus();
      return;
    }
  // SelectRanking sends no signal, so the relation section is refreshed by hand here. An
  // alternative found in neither list leaves the selection as it was.
  for (int p = 0; p < draft.rankedCount; ++p)
    if (draft.ranked[p] == alternative) {
      SelectRanking(p);
      UpdateComboSection();
      return;
    }
}

// The order must hold as many class flags as alternatives, because n counts the alternatives and
// both vectors are read up to it. An order that is empty or finds no room leaves the problem
// without a ranking, and modelAccepted is cleared in either case.
void ApplyRanking(Problem& problem, const RankingOrder& order) {
  ReferenceRanking& ranking = problem.ranking;
  const int n = static_cast<int>(order.alternatives.size());
  problem.modelAccepted = 0;
  if (n == 0 || !ranking.Allocate(n)) {
    ranking.Destroy();
    return;
  }
  for (int k = 0; k < n; ++k) {
    ranking.alternativeIndex[k] = order.alternatives[static_cast<size_t>(k)];
    ranking.classFlag[k] = order.classFlags[static_cast<size_t>(k)];
  }
  // The intensities belonged to the positions of the old ranking.
  ranking.intensitiesOn = 0;
}

std::optional<RankingOrder> RunRankingEditor(QWidget* parent, const Problem& problem, int selected) {
  // The editor works on a copy whose ranking holds the alternatives in use only.
  Problem copy;
  ProblemSnapshot::Of(problem).RestoreInto(copy);
  // The alternatives no longer in use leave the ranking, and the user is told how many.
  if (const RankingCleaning cleaning = copy.CleanRanking(); cleaning.removed > 0) ShowInfo(CleaningNotice(cleaning));
  RankingEditor dialog(parent, &copy, &copy.ranking);
  if (selected >= 0) dialog.SelectAlternative(selected);
  dialog.exec();
  // The dialog's result code would not do here, because Done also closes with accept when nothing
  // was changed or the user answered No. Taking out unused alternatives is no change of the
  // user's, so without a confirmed edit nothing is returned even if the notice was shown.
  if (!dialog.Updated()) return std::nullopt;
  RankingOrder order;
  for (int k = 0; k < copy.ranking.entryCount; ++k) {
    order.alternatives.push_back(copy.ranking.alternativeIndex[k]);
    order.classFlags.push_back(copy.ranking.classFlag[k]);
  }
  return order;
}

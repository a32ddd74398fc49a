#include "ranking/ranking_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <functional>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "desktop/help.h"
#include "ranking/ranking_list_widget.h"
#include "ui_ranking_editor.h"

namespace {
// Lines of the indented classes: wider when the dialog opens than after a redraw.
const QString kOpeningIndent = QStringLiteral("     ");
const QString kRedrawIndent = QStringLiteral("   ");
const char* const kPreference = "Preference";
const char* const kIndifference = "Indifference";
constexpr int kPreferenceIndex = 0;
constexpr int kIndifferenceIndex = 1;
constexpr int kRelationTextLength = 20;
}  // namespace

RankingEditor::RankingEditor(QWidget* parent, Problem* global, ReferenceRanking* ranking)
    : QDialog(parent), ui_(std::make_unique<Ui::TEST_TAKEPREF>()), Global(global), DataO(ranking) {
  ui_->setupUi(this);
  LBAlt = ui_->id101;
  LBRank = ui_->id103;

  connect(ui_->id105, &QPushButton::clicked, this, &RankingEditor::Insert);
  connect(ui_->id106, &QPushButton::clicked, this, &RankingEditor::Delete);
  connect(ui_->id102, &QPushButton::clicked, this, &RankingEditor::Done);
  connect(ui_->id104, &QPushButton::clicked, this, &RankingEditor::HLP);
  connect(LBRank, &QListWidget::currentRowChanged, this, &RankingEditor::UpdateComboSection);
  connect(ui_->id121, &QComboBox::currentIndexChanged, this, &RankingEditor::Pref1);
  connect(ui_->id123, &QComboBox::currentIndexChanged, this, &RankingEditor::Pref2);
  connect(LBAlt, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { InsertAt(LBAlt->row(item), LBRank->currentRow(), 1); });
  connect(ui_->id103, &RankingListWidget::dropRequested, this, &RankingEditor::DropOnRanking);
  connect(ui_->id101, &RankingListWidget::dropRequested, this,
          [this](QListWidget* source, int sourceRow, int, bool) { DropOnUnranked(source, sourceRow); });

  for (QComboBox* combo : {ui_->id121, ui_->id123}) {
    const QSignalBlocker quiet(combo);
    combo->addItem(QString::fromLatin1(kPreference));
    combo->addItem(QString::fromLatin1(kIndifference));
    combo->setMinimumContentsLength(kRelationTextLength);
    combo->setCurrentIndex(kPreferenceIndex);
  }
  TakeRanking();
}

RankingEditor::~RankingEditor() = default;

QString RankingEditor::NameAt(int pos) const {
  return QString::fromStdString(Global->alternatives[TmpOrd.RIndexOut.Row[pos]].Name);
}

QString RankingEditor::RankingLine(int pos, const QString& indent) const {
  return (TmpOrd.Class.Row[pos] == 1 ? indent : QString()) + NameAt(pos);
}

void RankingEditor::TakeRanking() {
  const int alternatives = Global->alternativeCount;
  auto isRanked = [this](int a) { return !DataO->LacksAlternative(a); };
  int ranked = 0, unranked = 0;
  for (int a = 0; a < alternatives; ++a) {
    if (!Global->alternatives[a].IsUsed) continue;
    ++(isRanked(a) ? ranked : unranked);
  }
  if (ranked + unranked == 0 || !TmpOrd.SetMaxSize(ranked + unranked)) return;

  int in = 0;
  for (int a = 0; a < alternatives; ++a) {
    if (!Global->alternatives[a].IsUsed || isRanked(a)) continue;
    LBAlt->addItem(QString::fromStdString(Global->alternatives[a].Name));
    TmpOrd.SetAltIndx(in++, a);
  }
  TmpOrd.SizeIn = unranked;

  // Only entries of alternatives in use have room in the working copy. Skipping
  // another entry keeps the classes of the rest: two entries share a class
  // exactly when they did in the reference ranking.
  int out = 0;
  int previous = -1;
  for (int k = 0; k < DataO->entryCount && out < ranked; ++k) {
    const int a = DataO->alternativeIndex[k];
    if (a < 0 || a >= alternatives || !Global->alternatives[a].IsUsed) continue;
    if (previous < 0) {
      TmpOrd.Class[out] = DataO->classFlag[k];
    } else {
      const bool sameClass = DataO->Pref(previous, k) == 0.5f;
      TmpOrd.Class[out] = sameClass ? TmpOrd.Class[out - 1] : 1 - TmpOrd.Class[out - 1];
    }
    TmpOrd.RIndexOut[out] = a;
    previous = k;
    ++out;
  }
  TmpOrd.SizeOut = out;
  {
    const QSignalBlocker quiet(LBRank);
    for (int k = 0; k < out; ++k) LBRank->addItem(RankingLine(k, kOpeningIndent));
    if (out > 0) LBRank->setCurrentRow(out - 1);
  }
  if (LBAlt->count() > 0) LBAlt->setCurrentRow(0);
  ui_->id116->setChecked(true);
  UpdateComboSection();
}

void RankingEditor::FillRanking() {
  const QSignalBlocker quiet(LBRank);
  const int selected = LBRank->currentRow();
  LBRank->clear();
  for (int k = 0; k < TmpOrd.SizeOut; ++k) LBRank->addItem(RankingLine(k, kRedrawIndent));
  if (selected >= 0 && selected < LBRank->count()) LBRank->setCurrentRow(selected);
}

void RankingEditor::SelectRanking(int line) {
  const QSignalBlocker quiet(LBRank);
  LBRank->setCurrentRow(line);
}

void RankingEditor::UpdateComboSection() {
  const int n = LBRank->count();
  const int s = LBRank->currentRow();
  if (n == 0 || s < 0) return;
  const int t = s >= 1 ? s - 1 : 0;
  const QSignalBlocker quiet1(ui_->id121);
  const QSignalBlocker quiet2(ui_->id123);
  ui_->id120->setText(NameAt(t));
  if (t + 1 < n) {
    ui_->id121->setCurrentIndex(TmpOrd.SameClass(t) ? kIndifferenceIndex : kPreferenceIndex);
    ui_->id122->setText(NameAt(t + 1));
  } else {
    ui_->id122->clear();
  }
  if (t + 2 < n) {
    ui_->id123->setCurrentIndex(TmpOrd.SameClass(t + 1) ? kIndifferenceIndex : kPreferenceIndex);
    ui_->id124->setText(NameAt(t + 2));
  } else {
    ui_->id124->clear();
  }
}

// Any change of a relation list toggles the relation between p - 1 and p; what
// the list now shows is not read.
void RankingEditor::ChangeRelation(int p) {
  if (p < TmpOrd.SizeOut) {
    TmpOrd.ReverseFrom(p);
    FillRanking();
    Changed = 1;
  }
  UpdateComboSection();
}

void RankingEditor::Pref1() {
  const int s = LBRank->currentRow();
  if (TmpOrd.SizeOut == 0 || s < 0) return;
  ChangeRelation(s == 0 ? 1 : s);
}

void RankingEditor::Pref2() {
  const int s = LBRank->currentRow();
  if (TmpOrd.SizeOut == 0 || s < 0) return;
  ChangeRelation(s == 0 ? 2 : s + 1);
}

void RankingEditor::Insert() { InsertAt(LBAlt->currentRow(), LBRank->currentRow(), ui_->id114->isChecked() ? 0 : 1); }

void RankingEditor::InsertAt(int u, int s, int after) {
  if (u < 0 || u >= TmpOrd.SizeIn) return;
  if (TmpOrd.SizeOut > 0 && (s < 0 || s >= TmpOrd.SizeOut)) return;
  const int pos = TmpOrd.Insert(u, s, 1, 1, after);
  FillRanking();
  delete LBAlt->takeItem(u);
  if (u < LBAlt->count()) {
    LBAlt->setCurrentRow(u);
  } else if (LBAlt->count() > 0) {
    LBAlt->setCurrentRow(0);
  }
  SelectRanking(pos);
  Changed = 1;
  UpdateComboSection();
}

void RankingEditor::Delete() { DeleteAt(LBRank->currentRow()); }

void RankingEditor::DeleteAt(int p) {
  if (p < 0 || p >= TmpOrd.SizeOut) return;
  const QString name = NameAt(p);
  TmpOrd.AppendAlternative(p);
  TmpOrd.DelRank(p);
  const int unrankedSelection = LBAlt->currentRow();
  LBAlt->addItem(name);
  FillRanking();
  LBAlt->setCurrentRow(unrankedSelection);
  SelectRanking(p < TmpOrd.SizeOut ? p : p - 1);
  Changed = 1;
  UpdateComboSection();
}

void RankingEditor::DropOnRanking(QListWidget* source, int sourceRow, int targetRow, bool after) {
  if (source != LBAlt) return;
  InsertAt(sourceRow, targetRow, after ? 1 : 0);
}

void RankingEditor::DropOnUnranked(QListWidget* source, int sourceRow) {
  if (source != LBRank) return;
  DeleteAt(sourceRow);
}

void RankingEditor::Done() {
  if (!Changed) {
    accept();
    return;
  }
  LeaveWithChanges([this] { accept(); });
}

// Esc and the close button ask about changes as "&OK" does: none is lost unasked.
void RankingEditor::reject() {
  if (!Changed) {
    QDialog::reject();
    return;
  }
  LeaveWithChanges([this] { QDialog::reject(); });
}

void RankingEditor::LeaveWithChanges(const std::function<void()>& leaveUnchanged) {
  QMessageBox question(QMessageBox::Question, QStringLiteral("Update ranking?"),
                       QStringLiteral("There were changes."),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  // Keeping the edits is what a user who made them means by leaving.
  question.setDefaultButton(QMessageBox::Yes);
  question.setEscapeButton(QMessageBox::Cancel);
  switch (question.exec()) {
    case QMessageBox::Yes:
      UpdateRanking();
      Global->modelAccepted = 0;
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
  const int n = TmpOrd.SizeOut;
  if (n == 0) {
    DataO->Destroy();
    return;
  }
  if (!DataO->Allocate(n)) return;
  for (int k = 0; k < n; ++k) {
    DataO->alternativeIndex[k] = TmpOrd.RIndexOut[k];
    DataO->classFlag[k] = TmpOrd.Class[k];
  }
  // The intensities belonged to the positions of the old ranking, which Allocate cleared.
  DataO->intensitiesOn = 0;
}

void RankingEditor::HLP() { ShowHelp(this, kRankingEditorHelp); }

int RunRankingEditor(QWidget* parent, Problem& problem) {
  RankingEditor dialog(parent, &problem, &problem.ranking);
  dialog.exec();
  return dialog.Updated();
}

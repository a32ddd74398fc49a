#include "app/problem_editor.h"

#include <QKeyEvent>

#include "app/criterion_dialog.h"
#include "app/problem_edits.h"
#include "app/values_editor.h"
#include "desktop/editor_fields.h"
#include "desktop/help.h"
#include "desktop/list_selection.h"
#include "desktop/owner.h"
#include "model/problem.h"
#include "port/messages.h"
#include "ui_problem_editor.h"

namespace {

constexpr int kHelpContext = 1001;

}  // namespace

ProblemEditor::ProblemEditor(QWidget* parent, Problem& problem)
    : QDialog(parent), ui_(std::make_unique<Ui::D_EDITION>()), Data(&problem) {
  ui_->setupUi(this);
  LBCrit = ui_->criterionList;
  LBAlt = ui_->alternativeList;
  ui_->alternativesButton->setChecked(true);
  for (QListWidget* list : {LBAlt, LBCrit}) list->installEventFilter(this);
  FillLists();

  connect(ui_->addButton, &QPushButton::clicked, this, &ProblemEditor::Add);
  connect(ui_->deleteButton, &QPushButton::clicked, this, &ProblemEditor::Delete);
  connect(ui_->editButton, &QPushButton::clicked, this, &ProblemEditor::Edit);
  connect(ui_->doneButton, &QPushButton::clicked, this, &ProblemEditor::Done);
  connect(ui_->helpButton, &QPushButton::clicked, this, &ProblemEditor::HLP);
  connect(ui_->nameEdit, &QLineEdit::returnPressed, this, &ProblemEditor::Add);
  connect(ui_->alternativesButton, &QRadioButton::clicked, this, [this] { ActivateAlternatives(true); });
  connect(ui_->criteriaButton, &QRadioButton::clicked, this, [this] { ActivateCriteria(true); });
  connect(LBAlt, &QListWidget::itemPressed, this, [this] { ActivateAlternatives(false); });
  connect(LBCrit, &QListWidget::itemPressed, this, [this] { ActivateCriteria(false); });
  connect(LBAlt, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenAlternative(LBAlt->row(item)); });
  connect(LBCrit, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenCriterion(LBCrit->row(item)); });
}

ProblemEditor::~ProblemEditor() {
  for (QListWidget* list : {LBAlt, LBCrit}) list->removeEventFilter(this);
}

// Names show as typed; a criterion out of use is greyed, as in the table.
QListWidgetItem* ProblemEditor::CriterionItem(int criterion) const {
  auto* item = new QListWidgetItem(ListedCriterionName(*Data, criterion));
  if (!Data->criteria[static_cast<size_t>(criterion)].Active)
    item->setForeground(LBCrit->palette().color(QPalette::Disabled, QPalette::Text));
  return item;
}

void ProblemEditor::FillLists() {
  LBCrit->clear();
  for (int j = 0; j < Data->criterionCount; ++j) LBCrit->addItem(CriterionItem(j));
  LastCrit = 0;
  LBAlt->clear();
  for (int i = 0; i < Data->alternativeCount; ++i) LBAlt->addItem(shown_name(Data->alternatives[i].Name));
  LastAlt = 0;
  LBCrit->clearSelection();
  LBAlt->clearSelection();
}

QListWidget* ProblemEditor::ActiveList() const { return AltActive ? LBAlt : LBCrit; }

void ProblemEditor::ActivateCriteria(bool moveFocus) {
  if (AltActive) {
    LastAlt = selected_row(LBAlt);
    LBAlt->clearSelection();
    select_row(LBCrit, LastCrit);
    AltActive = 0;
    ui_->criteriaButton->setChecked(true);
  }
  if (moveFocus) LBCrit->setFocus();
}

void ProblemEditor::ActivateAlternatives(bool moveFocus) {
  if (!AltActive) {
    LastCrit = selected_row(LBCrit);
    LBCrit->clearSelection();
    select_row(LBAlt, LastAlt);
    AltActive = 1;
    ui_->alternativesButton->setChecked(true);
  }
  if (moveFocus) LBAlt->setFocus();
}

void ProblemEditor::Add() {
  const std::string name = stored_name(ui_->nameEdit->text(), kMaxNameLength, Data->nameEncoding);
  if (name.empty()) return;
  const QString shown = shown_name(name);
  if (AltActive) {
    if (!AddAlternativeNamed(*Data, name)) return;
    LBAlt->addItem(shown);
  } else {
    if (!AddCriterionNamed(*Data, name)) return;
    LBCrit->addItem(shown);
  }
  ui_->nameEdit->clear();
}

void ProblemEditor::Delete() {
  QListWidget* list = ActiveList();
  const int row = selected_row(list);
  if (row < 0) return;
  const QString shown = list->item(row)->text();
  const int deleted = AltActive ? DeleteAlternativeAsked(this, *Data, row, shown)
                                : DeleteCriterionAsked(this, *Data, row, shown);
  if (!deleted) return;
  delete list->takeItem(row);
  list->clearSelection();
}

void ProblemEditor::Edit() {
  const int row = selected_row(ActiveList());
  if (row < 0) return;
  if (AltActive)
    OpenAlternative(row);
  else
    OpenCriterion(row);
}

void ProblemEditor::HLP() { ShowHelp(this, kHelpContext); }

void ProblemEditor::OpenAlternative(int row) {
  if (row < 0 || row >= Data->alternativeCount) return;
  if (Data->criterionCount == 0) {
    ShowError(OwnerOf(this), "No criteria defined!");
    return;
  }
  ValuesEditor editor(this, *Data, row, LBAlt);
  editor.exec();
}

void ProblemEditor::OpenCriterion(int row) {
  if (row < 0 || row >= Data->criterionCount) return;
  int changed = 0;
  {
    CriterionDialog dialog(this, *Data, Data->criteria[row], &changed);
    dialog.exec();
  }
  if (!changed) return;
  LBCrit->insertItem(row, CriterionItem(row));
  delete LBCrit->takeItem(row + 1);
  select_row(LBCrit, row);
}

bool ProblemEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LBAlt || watched == LBCrit) {
    if (event->type() == QEvent::FocusIn) {
      if (watched == LBAlt)
        ActivateAlternatives(false);
      else
        ActivateCriteria(false);
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Delete) {
        Delete();
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Edit();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void RunProblemEditor(QWidget* parent, Problem& problem) {
  ProblemEditor dialog(parent, problem);
  dialog.exec();
}

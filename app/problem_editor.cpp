/*
 * Keeps two lists, alternatives and criteria, in step with a Problem that the dialog edits
 * directly. One list is active at a time: a radio button, a press on an item or the focus reaching
 * a list leads to ActivateAlternatives or ActivateCriteria, and Add, Delete and Edit then work on
 * the active one. A row number doubles as the index into the problem, so an addition or deletion
 * is made in the problem first and on the list only when that succeeded.
 */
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

// Only a pointer to the problem is kept, so the problem must outlive the dialog.
ProblemEditor::ProblemEditor(QWidget* parent, Problem& problem)
    : QDialog(parent), ui_(std::make_unique<Ui::ProblemEditorForm>()), problem_(&problem) {
  ui_->setupUi(this);
  criterionList_ = ui_->criterionList;
  alternativeList_ = ui_->alternativeList;
  ui_->alternativesButton->setChecked(true);
  for (QListWidget* list : {alternativeList_, criterionList_}) list->installEventFilter(this);
  FillLists();

  connect(ui_->addButton, &QPushButton::clicked, this, &ProblemEditor::Add);
  connect(ui_->deleteButton, &QPushButton::clicked, this, &ProblemEditor::Delete);
  connect(ui_->editButton, &QPushButton::clicked, this, &ProblemEditor::Edit);
  connect(ui_->doneButton, &QPushButton::clicked, this, &ProblemEditor::Done);
  connect(ui_->helpButton, &QPushButton::clicked, this, &ProblemEditor::Help);
  connect(ui_->nameEdit, &QLineEdit::returnPressed, this, &ProblemEditor::Add);
  // setChecked does not emit clicked, so the Activate methods can set these buttons without being
  // called again.
  connect(ui_->alternativesButton, &QRadioButton::clicked, this, [this] { ActivateAlternatives(true); });
  connect(ui_->criteriaButton, &QRadioButton::clicked, this, [this] { ActivateCriteria(true); });
  connect(alternativeList_, &QListWidget::itemPressed, this, [this] { ActivateAlternatives(false); });
  connect(criterionList_, &QListWidget::itemPressed, this, [this] { ActivateCriteria(false); });
  connect(alternativeList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenAlternative(alternativeList_->row(item)); });
  connect(criterionList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenCriterion(criterionList_->row(item)); });
}

ProblemEditor::~ProblemEditor() {
  // The lists are child widgets, deleted by the base class after this body has run, so the filter
  // comes off while the dialog is still whole.
  for (QListWidget* list : {alternativeList_, criterionList_}) list->removeEventFilter(this);
}

// Names show as typed; a criterion out of use is greyed, as in the table.
QListWidgetItem* ProblemEditor::CriterionItem(int criterion) const {
  // The item belongs to the caller until addItem or insertItem hands it to the list.
  auto* item = new QListWidgetItem(ListedCriterionName(*problem_, criterion));
  if (!problem_->criteria[static_cast<size_t>(criterion)].Active)
    item->setForeground(criterionList_->palette().color(QPalette::Disabled, QPalette::Text));
  return item;
}

void ProblemEditor::FillLists() {
  criterionList_->clear();
  for (int j = 0; j < problem_->criterionCount; ++j) criterionList_->addItem(CriterionItem(j));
  // The first switch to the criteria will select row 0.
  LastCrit = 0;
  alternativeList_->clear();
  for (int i = 0; i < problem_->alternativeCount; ++i) alternativeList_->addItem(shown_name(problem_->alternatives[i].Name));
  LastAlt = 0;
  criterionList_->clearSelection();
  alternativeList_->clearSelection();
}

QListWidget* ProblemEditor::ActiveList() const { return AltActive ? alternativeList_ : criterionList_; }

// Switches only when the other list was active. setFocus brings a FocusIn that calls this again
// through eventFilter, and without the test that second call would overwrite LastAlt with the
// selection just cleared.
void ProblemEditor::ActivateCriteria(bool moveFocus) {
  if (AltActive) {
    // Read before the selection is cleared: leaving the alternatives at row 3 lets
    // ActivateAlternatives select row 3 again.
    LastAlt = selected_row(alternativeList_);
    alternativeList_->clearSelection();
    select_row(criterionList_, LastCrit);
    AltActive = 0;
    ui_->criteriaButton->setChecked(true);
  }
  if (moveFocus) criterionList_->setFocus();
}

void ProblemEditor::ActivateAlternatives(bool moveFocus) {
  if (!AltActive) {
    LastCrit = selected_row(criterionList_);
    criterionList_->clearSelection();
    select_row(alternativeList_, LastAlt);
    AltActive = 1;
    ui_->alternativesButton->setChecked(true);
  }
  if (moveFocus) alternativeList_->setFocus();
}

void ProblemEditor::Add() {
  const std::string name = stored_name(ui_->nameEdit->text(), kMaxNameLength, problem_->nameEncoding);
  if (name.empty()) return;
  // Converted back from the stored form, so the new row reads as FillLists would show it.
  const QString shown = shown_name(name);
  if (AltActive) {
    // A refused name stays in the box, where the user can change it and try again.
    if (!AddAlternativeNamed(*problem_, name)) return;
    alternativeList_->addItem(shown);
  } else {
    if (!AddCriterionNamed(*problem_, name)) return;
    criterionList_->addItem(shown);
  }
  ui_->nameEdit->clear();
}

void ProblemEditor::Delete() {
  QListWidget* list = ActiveList();
  const int row = selected_row(list);
  if (row < 0) return;
  const QString shown = list->item(row)->text();
  const int deleted = AltActive ? DeleteAlternativeAsked(this, *problem_, row, shown)
                                : DeleteCriterionAsked(this, *problem_, row, shown);
  if (!deleted) return;
  // takeItem gives up ownership of the item, so it has to be deleted here.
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

void ProblemEditor::Help() { ShowHelp(this, kHelpContext); }

void ProblemEditor::OpenAlternative(int row) {
  if (row < 0 || row >= problem_->alternativeCount) return;
  // Values are held per criterion, so without criteria there is nothing to edit.
  if (problem_->criterionCount == 0) {
    ShowError(OwnerOf(this), "No criteria defined!");
    return;
  }
  ValuesEditor editor(this, *problem_, row, alternativeList_);
  editor.exec();
}

void ProblemEditor::OpenCriterion(int row) {
  if (row < 0 || row >= problem_->criterionCount) return;
  int changed = 0;
  {
    CriterionDialog dialog(this, *problem_, problem_->criteria[row], &changed);
    dialog.exec();
  }
  if (!changed) return;
  // The row is rebuilt because its name or its greying may have changed. For row 2 the new item
  // goes in at 2, the old one moves to 3 and is taken out from there.
  criterionList_->insertItem(row, CriterionItem(row));
  delete criterionList_->takeItem(row + 1);
  select_row(criterionList_, row);
}

bool ProblemEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == alternativeList_ || watched == criterionList_) {
    // The focus decides the active list before a key arrives, so Delete and Edit below act on the
    // list that the user sees focused. The event still goes on to the list.
    if (event->type() == QEvent::FocusIn) {
      if (watched == alternativeList_)
        ActivateAlternatives(false);
      else
        ActivateCriteria(false);
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Delete) {
        Delete();
        return true;
      }
      // Returning true ends the key here; passed on, Enter could also press the dialog's default
      // button.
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
  // The result of exec is not needed: however the dialog closes, the problem already holds the
  // changes.
  dialog.exec();
}

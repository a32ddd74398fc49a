#include "app/problem_editor.h"

#include <QKeyEvent>

#include "app/criterion_dialog.h"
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
// The delete question shows this much of a name.
constexpr int kQuestionNameLength = 15;

bool IsListed(const QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The case convention: the stored name of a used criterion is in capitals.
QString ApplyCase(CRIT& criterion) {
  criterion.CritName = cased_criterion_name(criterion.CritName, criterion.Active != 0);
  return shown_name(criterion.CritName);
}

}  // namespace

XEditDial::XEditDial(QWidget* parent, MAIN& problem)
    : QDialog(parent), ui_(std::make_unique<Ui::D_EDITION>()), Data(&problem) {
  ui_->setupUi(this);
  LBCrit = ui_->id108;
  LBAlt = ui_->id106;
  ui_->id111->setChecked(true);
  for (QListWidget* list : {LBAlt, LBCrit}) list->installEventFilter(this);
  FillLists();

  connect(ui_->id103, &QPushButton::clicked, this, &XEditDial::Add);
  connect(ui_->id104, &QPushButton::clicked, this, &XEditDial::Delete);
  connect(ui_->id105, &QPushButton::clicked, this, &XEditDial::Edit);
  connect(ui_->id110, &QPushButton::clicked, this, &XEditDial::Done);
  connect(ui_->id107, &QPushButton::clicked, this, &XEditDial::HLP);
  connect(ui_->id113, &QLineEdit::returnPressed, this, &XEditDial::Add);
  connect(ui_->id111, &QRadioButton::clicked, this, [this] { ActivateAlternatives(true); });
  connect(ui_->id112, &QRadioButton::clicked, this, [this] { ActivateCriteria(true); });
  connect(LBAlt, &QListWidget::itemPressed, this, [this] { ActivateAlternatives(false); });
  connect(LBCrit, &QListWidget::itemPressed, this, [this] { ActivateCriteria(false); });
  connect(LBAlt, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenAlternative(LBAlt->row(item)); });
  connect(LBCrit, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenCriterion(LBCrit->row(item)); });
}

XEditDial::~XEditDial() {
  for (QListWidget* list : {LBAlt, LBCrit}) list->removeEventFilter(this);
}

void XEditDial::FillLists() {
  LBCrit->clear();
  for (int j = 0; j < Data->CrNumber; ++j) LBCrit->addItem(ApplyCase(Data->Crit[j]));
  LastCrit = 0;
  LBAlt->clear();
  for (int i = 0; i < Data->AlNumber; ++i) LBAlt->addItem(shown_name(Data->Alt[i].Name));
  LastAlt = 0;
  LBCrit->clearSelection();
  LBAlt->clearSelection();
}

QListWidget* XEditDial::ActiveList() const { return AltActive ? LBAlt : LBCrit; }

void XEditDial::ActivateCriteria(bool moveFocus) {
  if (AltActive) {
    LastAlt = selected_row(LBAlt);
    LBAlt->clearSelection();
    select_row(LBCrit, LastCrit);
    AltActive = 0;
    ui_->id112->setChecked(true);
  }
  if (moveFocus) LBCrit->setFocus();
}

void XEditDial::ActivateAlternatives(bool moveFocus) {
  if (!AltActive) {
    LastCrit = selected_row(LBCrit);
    LBCrit->clearSelection();
    select_row(LBAlt, LastAlt);
    AltActive = 1;
    ui_->id111->setChecked(true);
  }
  if (moveFocus) LBAlt->setFocus();
}

void XEditDial::Add() {
  const std::string name = stored_name(ui_->id113->text(), kMaxNameLength);
  if (name.empty()) return;
  const QString shown = shown_name(name);
  if (IsListed(ActiveList(), shown)) return;
  if (AltActive) {
    if (!Data->AppendAlt(name)) return;
    LBAlt->addItem(shown);
    Data->FuncOK = 0;
  } else {
    if (!Data->AppendCrit(name)) return;
    LBCrit->addItem(shown);
  }
  ui_->id113->clear();
}

void XEditDial::Delete() {
  QListWidget* list = ActiveList();
  const int row = selected_row(list);
  if (row < 0) return;
  const std::string name = list->item(row)->text().left(kQuestionNameLength).toStdString();
  const std::string question =
      AltActive ? "Delete alternative \n" + name + " ?" : "Delete criterion\n" + name + " ?";
  if (!Ask1(OwnerOf(this), question)) return;
  const int deleted = AltActive ? Data->DelAltNr(row) : Data->DelCritNr(row);
  if (!deleted) {
    Warn1(OwnerOf(this), AltActive ? "Can't delete alternative!" : "Can't delete criterion!");
    return;
  }
  delete list->takeItem(row);
  list->clearSelection();
  Data->FuncOK = 0;
}

void XEditDial::Edit() {
  const int row = selected_row(ActiveList());
  if (row < 0) return;
  if (AltActive)
    OpenAlternative(row);
  else
    OpenCriterion(row);
}

void XEditDial::HLP() { ShowHelp(this, kHelpContext); }

void XEditDial::OpenAlternative(int row) {
  if (row < 0 || row >= Data->AlNumber) return;
  if (Data->CrNumber == 0) {
    Err1(OwnerOf(this), "No criteria defined!");
    return;
  }
  XEditAlt editor(this, *Data, row, LBAlt);
  editor.exec();
}

void XEditDial::OpenCriterion(int row) {
  if (row < 0 || row >= Data->CrNumber) return;
  int changed = 0;
  {
    XCritDial dialog(this, *Data, Data->Crit[row], &changed);
    dialog.exec();
  }
  if (!changed) return;
  LBCrit->insertItem(row, ApplyCase(Data->Crit[row]));
  delete LBCrit->takeItem(row + 1);
  select_row(LBCrit, row);
}

bool XEditDial::eventFilter(QObject* watched, QEvent* event) {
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

void RunProblemEditor(QWidget* parent, MAIN& problem) {
  XEditDial dialog(parent, problem);
  dialog.exec();
}

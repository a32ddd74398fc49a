/*
 * Shows the selected breakpoint of an edit session in a panel of controls and turns typing and
 * button presses into calls on that session. The constructor wires both directions: widget signals
 * go to the session, and the session's signals come back to the Show methods and TakeTyping.
 * ShowSelection decides what is enabled and then refreshes the rest, while ShowValues rewrites the
 * numbers alone. The panel keeps no copy of the model and reads the session at each refresh. Text
 * being typed is its own state, marked by the line edit's modified flag, which has to be cleared
 * before ShowValues will replace that text in a focused field.
 */
#include "functions/function_inspector.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

#include "desktop/help.h"
#include "functions/edit_session.h"
#include "functions/jump_dialog.h"
#include "model/criterion.h"
#include "solver/function_edit.h"
#include "ui_function_inspector.h"

namespace {

constexpr const char* kLoadedNotCalculated = "Function loaded, not calculated. Option is not supported.";

// QString::number ignores the locale, so the decimal sign is a point everywhere: 0.25 gives
// "0.250".
QString Three(float u) { return QString::number(u, 'f', 3); }

// An unnamed criterion gets its chart number, which counts from 0, so the first one reads "Crit
// 0".
QString NameOf(const Criterion& c, int n) {
  return c.name.empty() ? QString::asprintf("Crit %d", n) : QString::fromStdString(c.name);
}

// A typed number in the user's way of writing it or in the plain one.
std::optional<float> NumberOf(const QString& text) {
  bool ok = false;
  float value = QLocale().toFloat(text.trimmed(), &ok);
  // The plain form is tried only when the locale refuses the text, so a text valid in both is read
  // the locale's way. Empty text fails both and gives nullopt.
  if (!ok) value = text.trimmed().toFloat(&ok);
  return ok ? std::optional<float>(value) : std::nullopt;
}

}  // namespace

FunctionInspector::FunctionInspector(FunctionEditSession& session, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::FunctionInspectorForm>()), session_(session) {
  setObjectName(QStringLiteral("inspectorPanel"));
  ui_->setupUi(this);
  ui_->utilityEdit->setToolTip(tr("Type the breakpoint's utility and press Enter; a value that would lower Kendall's "
                                  "coefficient or leave the bounds is refused"));
  ui_->stepEdit->setToolTip(tr("The utility one press of Up or Down moves the breakpoint; one pixel's worth of the "
                               "chart until you set another"));
  ui_->upButton->setToolTip(tr("Raise the breakpoint's utility by one step (Up key; Shift+Up: ten steps)"));
  ui_->downButton->setToolTip(tr("Lower the breakpoint's utility by one step (Down key; Shift+Down: ten steps)"));
  ui_->calcMaxButton->setToolTip(tr("The highest utility that keeps Kendall's coefficient and the bounds (Page Up)"));
  ui_->calcMinButton->setToolTip(tr("The lowest utility that keeps Kendall's coefficient and the bounds (Page Down)"));
  ui_->giveButton->setToolTip(tr("Move the amount of weight from this criterion to the one chosen"));
  ui_->takeButton->setToolTip(tr("Move the amount of weight from the criterion chosen to this one"));
  ui_->reachValue->setToolTip(tr("The utilities the breakpoint can take without changing Kendall's coefficient"));
  // Nothing to step shows no number.
  ui_->stepEdit->setSpecialValueText(QStringLiteral("\u2013"));
  ui_->utilityEdit->installEventFilter(this);
  connect(ui_->utilityEdit, &QLineEdit::returnPressed, this, &FunctionInspector::ApplyTyped);
  // textEdited fires for the user's edits and not for setText, so a refresh by ShowValues never
  // becomes a pending value.
  connect(ui_->utilityEdit, &QLineEdit::textEdited, this, [this](const QString& text) { session_.SetPending(NumberOf(text)); });
  // valueChanged also fires when code sets the value, which is why ShowStep blocks the signals of
  // this box.
  connect(ui_->stepEdit, &QDoubleSpinBox::valueChanged, this,
          [this](double step) { session_.SetStep(static_cast<float>(step)); });
  connect(ui_->upButton, &QPushButton::clicked, this, [this] { session_.Step(kUp); });
  connect(ui_->downButton, &QPushButton::clicked, this, [this] { session_.Step(kDown); });
  connect(ui_->calcMaxButton, &QPushButton::clicked, this, [this] { SearchRange(kUp); });
  connect(ui_->calcMinButton, &QPushButton::clicked, this, [this] { SearchRange(kDown); });
  connect(ui_->giveButton, &QPushButton::clicked, this, [this] { Transfer(1); });
  connect(ui_->takeButton, &QPushButton::clicked, this, [this] { Transfer(-1); });
  connect(ui_->helpButton, &QPushButton::clicked, this, [this] { ShowHelp(this, kInspectorHelp); });
  connect(&session_, &FunctionEditSession::selectionChanged, this, &FunctionInspector::ShowSelection);
  connect(&session_, &FunctionEditSession::statusChanged, this, &FunctionInspector::ShowSelection);
  connect(&session_, &FunctionEditSession::activeChartChanged, this, &FunctionInspector::ShowSelection);
  // These two change numbers but not what is enabled or which targets are listed, so the lighter
  // refresh is enough.
  connect(&session_, &FunctionEditSession::functionsChanged, this, &FunctionInspector::ShowValues);
  connect(&session_, &FunctionEditSession::dragChanged, this, &FunctionInspector::ShowValues);
  connect(&session_, &FunctionEditSession::stepChanged, this, &FunctionInspector::ShowStep);
  connect(&session_, &FunctionEditSession::typingRequested, this, &FunctionInspector::TakeTyping);
  // Fills the panel from the session's present state, before any signal has arrived.
  ShowSelection();
}

// Defined here because the header only forward-declares the form, and unique_ptr needs the
// complete type to delete it.
FunctionInspector::~FunctionInspector() = default;

// Tells three states apart: nothing selected, an inner breakpoint, and the maximum, which is
// selected but not inner.
void FunctionInspector::ShowSelection() {
  const bool selected = session_.HasSelection();
  const bool inner = selected && !session_.MaximumSelected();
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->utilityEdit, ui_->upButton, ui_->downButton, ui_->rangeGroup,
                                                    ui_->transferGroup})
    w->setEnabled(selected);
  // The maximum moves by transfers alone: its utility is shown, not typed, and its step is fixed.
  ui_->utilityEdit->setReadOnly(!inner);
  ui_->stepEdit->setEnabled(inner);
  ui_->reachLabel->setVisible(inner);
  ui_->reachValue->setVisible(inner);
  // Tested first, so a model that can't be edited shows this hint whatever is selected.
  if (!session_.Editable())
    ui_->hintLabel->setText(QString::fromLatin1(kLoadedNotCalculated));
  else if (!selected)
    ui_->hintLabel->setText(tr("Click a breakpoint of a chart, or drag it; its utility and what it can do show here."));
  else if (!inner)
    ui_->hintLabel->setText(tr("The last breakpoint is the criterion's weight: Up and Down move 0.01 of it to or "
                               "from another criterion, Min/Max searches the largest transfer."));
  else
    ui_->hintLabel->setText(tr("Type a utility and press Enter, step it, or drag it in its chart."));
  // Without a selection the active chart still gives the criterion name, while the breakpoint
  // fields stay empty.
  const int shown = selected ? session_.SelectedChart() : session_.ActiveChart();
  if (session_.Charted(shown)) {
    const Criterion& c = session_.CriterionOf(shown);
    QString name = NameOf(c, shown);
    if (!c.unit.empty()) name += QStringLiteral(" [%1]").arg(QString::fromStdString(c.unit));
    ui_->criterionName->setText(name);
  } else {
    ui_->criterionName->clear();
  }
  FillTargets();
  ShowValues();
  ShowStep();
}

// Rebuilds the target list without the selected chart and keeps the earlier choice if it is still
// there. With charts 0, 1 and 2 and target 2, selecting chart 1 lists 0 and 2 and keeps 2;
// selecting chart 2 lists 0 and 1 and leaves the first entry, 0, current.
void FunctionInspector::FillTargets() {
  const QSignalBlocker blocker(ui_->transferTarget);
  // Items carry chart numbers from 0 up, so -1 matches none of them in findData.
  const int previous = ui_->transferTarget->currentData().isValid() ? ui_->transferTarget->currentData().toInt() : -1;
  ui_->transferTarget->clear();
  if (!session_.HasSelection()) return;
  for (int n = 0; n < session_.ChartCount(); ++n)
    if (n != session_.SelectedChart() && session_.Charted(n))
      ui_->transferTarget->addItem(NameOf(session_.CriterionOf(n), n), n);
  const int again = ui_->transferTarget->findData(previous);
  if (again >= 0) ui_->transferTarget->setCurrentIndex(again);
}

void FunctionInspector::ShowValues() {
  ui_->kendallValue->setText(Three(session_.Kendall()));
  if (!session_.HasSelection()) {
    ui_->breakpointValue->clear();
    ui_->utilityEdit->clear();
    ui_->reachValue->clear();
    return;
  }
  const Criterion& c = session_.CriterionOf(session_.SelectedChart());
  const int B = session_.SelectedBreakpoint();
  QString value = QString::asprintf("%.*f", c.decimals, c.breakpoints[B]);
  if (!c.unit.empty()) value += QLatin1Char(' ') + QString::fromStdString(c.unit);
  // Breakpoints count from 0: with Breaks at 5 the maximum is number 4.
  ui_->breakpointValue->setText(B == c.Breaks - 1 ? tr("Breakpoint %1, the maximum, at %2").arg(B).arg(value)
                                                  : tr("Breakpoint %1, at %2").arg(B).arg(value));
  // What the user is typing stays until it is applied or dropped.
  if (!(ui_->utilityEdit->hasFocus() && ui_->utilityEdit->isModified())) {
    ui_->utilityEdit->setText(Three(session_.Utility()));
    ui_->utilityEdit->setModified(false);
  }
  if (!session_.MaximumSelected()) {
    // While a drag is running the range comes from the drag's band instead of from Reach.
    const UtilityRange reach = session_.Dragging() ? session_.DragBand() : session_.Reach();
    ui_->reachValue->setText(reach.low == reach.high ? tr("%1 only").arg(Three(reach.low))
                                                     : tr("%1 to %2").arg(Three(reach.low), Three(reach.high)));
  }
}

void FunctionInspector::ShowStep() {
  // Without the blocker, setValue would send the shown step, rounded to the box's decimals, back
  // through SetStep as if the user had chosen it.
  const QSignalBlocker blocker(ui_->stepEdit);
  ui_->stepEdit->setValue(session_.StepSize(kUp));
}

void FunctionInspector::TakeTyping() {
  ui_->utilityEdit->setFocus(Qt::OtherFocusReason);
  // Selecting everything lets the first key replace the old number. The field isn't modified until
  // then, so a refresh can still update it.
  ui_->utilityEdit->selectAll();
}

void FunctionInspector::ApplyTyped() {
  // The field is read-only for the maximum, whose utility changes by transfers and not by typing.
  if (!session_.HasSelection() || ui_->utilityEdit->isReadOnly()) return;
  const std::optional<float> value = NumberOf(ui_->utilityEdit->text());
  if (!value) {
    session_.SetPending(std::nullopt);
    session_.Tell(tr("\"%1\" is not a number: nothing changed.").arg(ui_->utilityEdit->text()));
    ui_->utilityEdit->selectAll();
    return;
  }
  if (session_.Apply(*value)) {
    // The field usually still has focus after Enter, so ShowValues would keep the typed text if
    // the flag stayed set. Once it is cleared, a typed "0.4" is rewritten with three decimals.
    ui_->utilityEdit->setModified(false);
    ShowValues();
  } else {
    // The refused value stays to be mended; the reason is in the status line.
    ui_->utilityEdit->selectAll();
  }
}

void FunctionInspector::SearchRange(int dir) {
  if (!session_.HasSelection()) return;
  // Read before the search, so the dialog gets the utility the breakpoint started from.
  const float from = session_.Utility();
  const std::optional<RangeEnd> end = session_.SearchRange(dir);
  // With no end found, or one zero pixels away, there is nothing to choose and the dialog doesn't
  // open.
  if (!end || end->pixels == 0) return;
  const std::optional<float> value = AskJumpValue(this, from, end->value, end->pixels, dir == kUp ? 1 : 2);
  // If the dialog returns no value, the utility isn't set.
  if (value) session_.SetUtility(*value);
}

void FunctionInspector::Transfer(int sign) {
  const QVariant other = ui_->transferTarget->currentData();
  // FillTargets leaves the list empty when nothing is selected, so this check covers that case as
  // well as having no other charted criterion.
  if (!other.isValid()) return;
  // The sign carries the direction: an amount of 0.05 goes out as 0.05 for give and -0.05 for
  // take.
  session_.TransferTo(other.toInt(), static_cast<float>(sign * ui_->transferAmount->value()));
}

bool FunctionInspector::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the utility drops what was typed.
  if (watched == ui_->utilityEdit && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && ui_->utilityEdit->isModified()) {
    // Cleared first, because ShowValues leaves a focused, modified field alone and the old utility
    // would not come back.
    ui_->utilityEdit->setModified(false);
    session_.SetPending(std::nullopt);
    ShowValues();
    // The key is used up here. Escape in an unmodified field isn't caught and goes on as usual.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

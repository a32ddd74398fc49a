/*
 * Edits one alternative's evaluations through a list with a line per criterion and a single value
 * field. ShowEntry copies the selected evaluation into the field and remembers the text in
 * shownText_; StoreEntry parses the field back, and does nothing while the text still equals
 * shownText_. Return, Prev, Next, loss of focus and closing all end in StoreEntry, so it has to
 * tolerate repeated calls. It writes to whichever line is selected, so it must run before the
 * selection moves. Changed evaluations clear the problem's modelAccepted.
 */
#include "app/values_editor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <iterator>

#include "desktop/owner.h"
#include "app/rename_dialog.h"
#include "desktop/editor_fields.h"
#include "desktop/list_selection.h"
#include "model/problem.h"
#include "port/messages.h"
#include "ui_values_editor.h"

namespace {

// The list's tab stops, in dialog units: a quarter of the average character width.
constexpr int kTabStops[] = {70, 100};
constexpr int kShownNameLength = 12;
constexpr const char* kNoUnit = "          ";

// Draws a line's tab-separated parts at the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The style first draws the item with its text emptied, which keeps the usual background and
  // selection; the parts are then drawn on top.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    const QString text = plain.text;
    plain.text.clear();
    plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);

    const QStringList parts = text.split(u'\t');
    const QFontMetrics metrics(plain.font);
    const int unit = metrics.averageCharWidth();
    const QRect area = plain.rect.adjusted(3, 0, -3, 0);
    painter->save();
    painter->setFont(plain.font);
    painter->setPen(plain.palette.color(plain.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
    int x = area.left();
    for (int i = 0; i < parts.size(); ++i) {
      if (i > 0) {
        // With an average character width of 8, the stops lie 140 and 200 pixels from the left
        // edge. A part that overruns its stop pushes the next one to the right instead of being
        // overdrawn, and parts beyond the last stop simply follow on.
        const int stop = i - 1 < static_cast<int>(std::size(kTabStops)) ? kTabStops[i - 1] * unit / 4 : x;
        x = std::max(x, area.left() + stop);
      }
      const QRect cell(x, area.top(), area.right() - x, area.height());
      painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
      x += metrics.horizontalAdvance(parts[i]) + unit;
    }
    painter->restore();
  }
};

}  // namespace

// DataC and DataA point straight into the problem's own storage, so its criteria and alternatives
// must not be reallocated while the dialog lives. alternative must be a valid index.
ValuesEditor::ValuesEditor(QWidget* parent, Problem& problem, int alternative, QListWidget* father)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_ALTEDIT>()),
      DataC(problem.criteria.data()),
      DataA(&problem.alternatives[alternative]),
      Global(&problem),
      Father(father),
      altIndex_(alternative) {
  ui_->setupUi(this);
  // A problem file may hold an alternative with fewer evaluations than there are
  // criteria; it gets the missing ones, 0, so that no value is written into
  // another criterion's place.
  if (DataA->CritNumber < Global->criterionCount && DataA->AddCrits(Global->criterionCount - DataA->CritNumber))
    Global->modelAccepted = 0;
  LB = ui_->alternativeList;
  LB->setItemDelegate(new TabStopDelegate(LB));
  setWindowTitle(DataA->Name.empty() ? QStringLiteral("Nonamed") : shown_name(DataA->Name));
  for (int j = 0; j < Global->criterionCount; ++j) LB->addItem(LineOf(j, true));
  if (LB->count() > 0) select_row(LB, 0);
  // The selection signal is not connected yet, so the first entry has to be shown by a direct
  // call.
  ShowEntry();
  ui_->valueEdit->installEventFilter(this);

  connect(LB, &QListWidget::itemSelectionChanged, this, &ValuesEditor::ShowEntry);
  connect(LB, &QListWidget::itemDoubleClicked, this, &ValuesEditor::EditValue);
  connect(ui_->valueEdit, &QLineEdit::returnPressed, this, &ValuesEditor::StoreEntry);
  connect(ui_->previousButton, &QPushButton::clicked, this, &ValuesEditor::Prev);
  connect(ui_->nextButton, &QPushButton::clicked, this, &ValuesEditor::Next);
  connect(ui_->scrollerButton, &QPushButton::clicked, this, &ValuesEditor::Scroller);
  connect(ui_->editButton, &QPushButton::clicked, this, &ValuesEditor::EditValue);
  connect(ui_->changeNameButton, &QPushButton::clicked, this, &ValuesEditor::ChangeName);
  connect(ui_->mainButton, &QPushButton::clicked, this, &ValuesEditor::accept);
}

// The field is a child widget and is deleted by the base class, after ui_ is gone; without the
// filter its late events cannot reach StoreEntry.
ValuesEditor::~ValuesEditor() { ui_->valueEdit->removeEventFilter(this); }

// With cased set, letter case tells active criteria from inactive ones: "Fuel consumption" is cut
// to 12 characters and becomes "FUEL CONSUMP" when active, "fuel consump" when not.
QString ValuesEditor::LineOf(int j, bool cased) const {
  const Criterion& criterion = DataC[j];
  QString name = criterion.CritName.empty() ? QStringLiteral(" ? ") : shown_name(criterion.CritName).left(kShownNameLength);
  if (cased) name = criterion.Active ? name.toUpper() : name.toLower();
  return name + u'\t' + fixed_text((*DataA)[j], criterion.decimals);
}

void ValuesEditor::ShowEntry() {
  // List rows and criterion indexes are the same numbers, so the row also indexes DataC and DataA.
  const int i = selected_row(LB);
  if (i < 0 || i >= Global->criterionCount) return;
  const Criterion& criterion = DataC[i];
  shownText_ = fixed_text((*DataA)[i], criterion.decimals);
  ui_->valueEdit->setText(shownText_);
  ui_->valueEdit->selectAll();
  ui_->criterionName->setText(shown_name(criterion.CritName));
  ui_->unitName->setText(criterion.CritUnit.empty() ? QString::fromLatin1(kNoUnit) : shown_name(criterion.CritUnit));
}

void ValuesEditor::StoreEntry() {
  const int i = selected_row(LB);
  if (i < 0 || i >= Global->criterionCount) return;
  const QString text = ui_->valueEdit->text();
  // A field left as it was shown keeps the exact value behind its rounded text.
  if (text == shownText_) return;
  float value = 0;
  if (!read_decimal_number(text, &value)) {
    // The field shows the stored value again before the message takes the
    // focus, so that losing the focus to it stores nothing more.
    ui_->valueEdit->setText(shownText_);
    ui_->valueEdit->selectAll();
    ShowError(OwnerOf(this), NotANumberMessage(text));
    return;
  }
  // Retyping an equal value, such as 2.5 over a shown 2.50, leaves modelAccepted as it was.
  if (value == (*DataA)[i]) return;
  Global->modelAccepted = 0;
  (*DataA)[i] = value;
  // Must precede the setFocus below: moving the focus out of the field calls StoreEntry again
  // through the event filter, and the matching text makes that call return at once.
  shownText_ = text;
  LB->item(i)->setText(LineOf(i, false));
  select_row(LB, i);
  LB->setFocus();
}

void ValuesEditor::Prev() {
  const int i = selected_row(LB);
  if (i <= 0) return;
  // Stores while the old line is still selected. A rejected value is reported and put back, but
  // the move goes ahead.
  StoreEntry();
  select_row(LB, i - 1);
  ShowEntry();
}

void ValuesEditor::Next() {
  const int i = selected_row(LB);
  if (i < 0 || i >= LB->count() - 1) return;
  StoreEntry();
  select_row(LB, i + 1);
  ShowEntry();
}

// When the value field has the focus, this also stores its text, through the event filter.
void ValuesEditor::Scroller() { LB->setFocus(); }

void ValuesEditor::EditValue() { ui_->valueEdit->setFocus(); }

void ValuesEditor::ChangeName() {
  // Receives the rename dialog's outcome through a pointer, so it is declared outside the block
  // and outlives that dialog.
  int changed = 0;
  {
    RenameDialog rename(this, *DataA, Father, altIndex_, &changed, Global->nameEncoding);
    rename.exec();
  }
  if (changed) setWindowTitle(shown_name(DataA->Name));
}

// QDialog's accept and reject both end here, so dismissing the dialog with Escape stores the field
// too. An unreadable value brings up its message, and the dialog still closes.
void ValuesEditor::done(int result) {
  // Closing takes the focus from the value field as well.
  StoreEntry();
  QDialog::done(result);
}

bool ValuesEditor::eventFilter(QObject* watched, QEvent* event) {
  // Catches edits left without Return; the event is then passed on, so the field still handles its
  // own loss of focus.
  if (watched == ui_->valueEdit && event->type() == QEvent::FocusOut) StoreEntry();
  return QDialog::eventFilter(watched, event);
}

/*
 * Copies the reference ranking into a Rank table, runs the dialog on that table and returns its
 * utilities only when the user accepts. Selecting a line moves the scroll bar to the utility of
 * that entry; moving the bar stores a utility for the selected line, as far as the table allows
 * it. For a valid line both paths end in SnapTo, which sets the bar from the table, so the table
 * holds the state and the bar only shows it.
 */
#include "ranking/intensity_scale.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include "desktop/help.h"
#include "desktop/screen_fit.h"
#include "port/messages.h"
#include "port/platform.h"
#include "ranking/class_lines.h"
#include "ui_intensity_scale.h"

namespace {
constexpr int kTop = 0;
constexpr int kBottom = 100;
constexpr int kLineStep = 1;
constexpr int kPageStep = 10;
}  // namespace

IntensityScaleDialog::IntensityScaleDialog(QWidget* parent, Rank* table, const Problem* problem, int* stat)
    : QDialog(parent), ui_(std::make_unique<Ui::IntensityScaleDialog>()), R(table), M(problem), Stat(stat) {
  ui_->setupUi(this);
  FitToScreen(this);
  SB = ui_->utilityScrollBar;
  LB = ui_->alternativesList;
  *Stat = 0;  // leaving by Esc or the system menu is no acceptance

  connect(ui_->okButton, &QPushButton::clicked, this, &IntensityScaleDialog::Ok);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &IntensityScaleDialog::Cancel);
  connect(ui_->helpButton, &QPushButton::clicked, this, &IntensityScaleDialog::HLP);
  connect(LB, &QListWidget::currentRowChanged, this, &IntensityScaleDialog::SelectLine);
  connect(SB, &QScrollBar::valueChanged, this, &IntensityScaleDialog::Moved);

  SB->setRange(kTop, kBottom);
  SB->setSingleStep(kLineStep);
  SB->setPageStep(kPageStep);
  // With no entries there is no utility for SnapTo(0) to read, so the dialog opens with an empty
  // list.
  if (R->Count == 0) return;
  {
    // Keeps SelectLine from running while the lines are added; the SnapTo(0) after the block sets
    // the bar for the first line once.
    const QSignalBlocker quiet(LB);
    // The lines read as in the ranking editor: "2. = Garden flat".
    const std::vector<int> classes = ClassNumbers(R->Class.Row, R->Count);
    for (int k = 0; k < R->Count; ++k) {
      // A ranking that names no alternative of the problem shows an empty line rather than reading past it.
      const int a = R->alternativeIndex[k];
      const QString name = a >= 0 && a < M->alternativeCount ? QString::fromStdString(M->alternatives[a].Name) : QString();
      const size_t p = static_cast<size_t>(k);
      // A position is tied when either neighbour has its class number: with classes 1, 2, 2, 3 the
      // two middle positions are tied and the outer ones are not.
      const bool tied = (p > 0 && classes[p - 1] == classes[p]) || (p + 1 < classes.size() && classes[p + 1] == classes[p]);
      ShowClassLine(new QListWidgetItem(LB), classes[p], tied, name, LB->palette());
    }
    LB->setCurrentRow(0);
  }
  SnapTo(0);
}

IntensityScaleDialog::~IntensityScaleDialog() = default;

void IntensityScaleDialog::SnapTo(int line) {
  {
    // Without the block setValue would call Moved, which would write the utility of the bar's
    // whole-number position back into the table and snap again.
    const QSignalBlocker quiet(SB);
    SB->setValue(UTToPos(R->UT[line]));
  }
  ShowValue();
}

void IntensityScaleDialog::ShowValue() {
  const int position = SB->value();
  if (position < kTop || position > kBottom) return;
  ui_->utilityValue->setText(QString::asprintf("%.2f", PosToUT(position)));
}

void IntensityScaleDialog::SelectLine(int line) {
  if (line < 0 || line >= R->Count) return;
  SnapTo(line);
}

void IntensityScaleDialog::Moved(int position) {
  const int s = LB->currentRow();
  if (s < 0 || s >= R->Count) {
    ShowValue();
    return;
  }
  const float u = PosToUT(position);
  float out = u;
  // When the table does not allow u, the value in out is stored instead and a beep tells the user.
  // SnapTo then moves the bar from where it was dragged to what the table holds.
  if (R->SetAllowedV(s, u, out)) {
    R->SetUTForPos(s, u);
  } else {
    R->SetUTForPos(s, out);
    kor::CurrentPlatform().Beep(0);
  }
  SnapTo(s);
}

void IntensityScaleDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  AlignMarks();
}

// The marks stand beside the centre of the thumb at 1, 0.75, ... 0: inside the
// groove by half a thumb at both ends.
void IntensityScaleDialog::AlignMarks() {
  QStyleOptionSlider option;
  option.initFrom(SB);
  option.orientation = Qt::Vertical;
  option.minimum = SB->minimum();
  option.maximum = SB->maximum();
  option.pageStep = SB->pageStep();
  // Only the height of the thumb is used below, so any position would do for the slider.
  option.sliderPosition = SB->minimum();
  option.sliderValue = SB->minimum();
  const QRect groove = SB->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, SB);
  const QRect thumb = SB->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, SB);
  const int halfText = ui_->mark100->sizeHint().height() / 2;
  // For a groove starting at 20, a thumb 10 high and a text 16 high this gives 20 + 5 - 8 = 17,
  // which centres the text on the thumb at its highest place. The bottom margin is measured the
  // same way from the lower edge, and a negative result becomes 0.
  const int top = groove.top() + thumb.height() / 2 - halfText;
  const int bottom = SB->height() - groove.bottom() + thumb.height() / 2 - halfText;
  ui_->marks->setContentsMargins(0, top > 0 ? top : 0, 0, bottom > 0 ? bottom : 0);
}

void IntensityScaleDialog::Ok() {
  *Stat = 1;
  accept();
}

void IntensityScaleDialog::Cancel() {
  *Stat = 0;
  reject();
}

void IntensityScaleDialog::HLP() { ShowHelp(this, kIntensityScaleHelp); }

std::optional<std::vector<float>> RunIntensityScale(QWidget* parent, const Problem& problem) {
  const ReferenceRanking& ranking = problem.ranking;
  Rank table;
  const int n = ranking.entryCount;
  if (!Told(table.Produce(n), kor::MessageKind::SystemInfo)) return std::nullopt;
  for (int i = 0; i < n; ++i) {
    table.alternativeIndex[i] = ranking.alternativeIndex[i];
    table.Class[i] = ranking.classFlag[i];
  }
  if (ranking.intensitiesOn) {
    for (int i = 0; i < n; ++i) table.UT[i] = ranking.intensity[i];
  } else {
    table.SetBlind();
  }
  int accepted = 0;
  {
    // The dialog keeps pointers to table and accepted, so both are declared outside the block and
    // outlive it.
    IntensityScaleDialog dialog(parent, &table, &problem, &accepted);
    dialog.exec();
  }
  if (!accepted) return std::nullopt;
  std::vector<float> intensities(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) intensities[static_cast<size_t>(i)] = table.UT[i];
  return intensities;
}

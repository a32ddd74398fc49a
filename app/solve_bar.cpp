#include "app/solve_bar.h"

#include <QLabel>
#include <QPushButton>

#include "desktop/help.h"
#include "desktop/owner.h"
#include "model/problem.h"
#include "ui_solve_bar.h"

#include "solver/solve_session.h"

SolveRunner CoreSolveRunner() {
  return [](const Problem& problem, const SolveOptions& options, const SolveControl& control) {
    return SolveSession(problem, options, control).Run();
  };
}

namespace {
constexpr int kHelpContextSolve = 1015;
constexpr int kLastPassRow = 3;
constexpr int kFirstPassControl = 120;
constexpr int kFirstPostControl = 136;
constexpr int kLastPostControl = 141;
}  // namespace

QString SolveBarControlName(int id) {
  switch (id) {
    case 107: return QStringLiteral("solveButton");
    case 109: return QStringLiteral("cancelButton");
    case 110: return QStringLiteral("helpButton");
    default: break;
  }
  // Four passes of four fields each, then three post-optimality rows of two.
  if (id >= kFirstPassControl && id < kFirstPostControl) {
    static const char* const kPassFields[] = {"passLabel%1", "thresholdLabel%1", "kendallLabel%1", "iterationsLabel%1"};
    const int offset = id - kFirstPassControl;
    return QString::fromLatin1(kPassFields[offset % 4]).arg(offset / 4 + 1);
  }
  if (id >= kFirstPostControl && id <= kLastPostControl) {
    const int offset = id - kFirstPostControl;
    return QString::fromLatin1(offset % 2 == 0 ? "kendallLabel%1" : "iterationsLabel%1").arg(offset / 2 + 5);
  }
  return {};
}

SolveProgressDialog::SolveProgressDialog(QWidget* parent, const Problem& problem, QWidget* mainWindow,
                                         const SolveOptions& options, SolveRunner runner)
    : QDialog(parent),
      problem_(problem),
      pTMyW(mainWindow),
      options_(options),
      runner_(std::move(runner)),
      ui_(std::make_unique<Ui::D_SOLVEBAR>()) {
  ui_->setupUi(this);
  connect(ui_->solveButton, &QPushButton::clicked, this, &SolveProgressDialog::Start);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &SolveProgressDialog::Cancell);
  connect(ui_->helpButton, &QPushButton::clicked, this, &SolveProgressDialog::MyHelp);
}

SolveProgressDialog::~SolveProgressDialog() = default;

void SolveProgressDialog::Start() {
  if (!lFirst) {
    reject();
    return;
  }
  lFirst = 0;
  // The run's messages and progress belong to this dialog, the stop question to the main window.
  if (runner_) report_ = runner_(problem_, options_, PlatformSolveControl(OwnerOf(this), OwnerOf(this), OwnerOf(pTMyW)));
  // A run the user stopped says so, where the passes end.
  if (report_.outcome == SolveOutcome::Stopped) setWindowTitle(QString::fromLatin1(kStoppedCaption));
  SetSolveButtonText(QStringLiteral("&Done"));
}

void SolveProgressDialog::Cancell() { reject(); }

void SolveProgressDialog::MyHelp() { ShowHelp(this, kHelpContextSolve); }

void SolveProgressDialog::CalcID() {
  if (iStep <= kLastPassRow) {
    iPassID = 120 + 4 * iStep;
    iThreshID = 121 + 4 * iStep;
    iKenID = 122 + 4 * iStep;
    iIterID = 123 + 4 * iStep;
  } else {
    iKenID = 128 + 2 * iStep;
    iIterID = 129 + 2 * iStep;
  }
}

void SolveProgressDialog::NextStep(float fThresh) {
  ++iStep;
  CalcID();
  if (iStep > kLastPassRow) return;
  SetText(iPassID, QString::asprintf("Pass %d", iStep + 1));
  // The intensity mode has no threshold and passes a negative one.
  SetText(iThreshID, fThresh < 0 ? QStringLiteral("---------") : QString::asprintf("%.3f", fThresh));
}

void SolveProgressDialog::PrepPost() { iStep = kLastPassRow; }

void SolveProgressDialog::DispKendall(float fKendall) { SetText(iKenID, QString::asprintf("%.3f", fKendall)); }

void SolveProgressDialog::DispIter(int iIter) { SetText(iIterID, QString::asprintf("%d", iIter)); }

void SolveProgressDialog::SetSolveButtonText(const QString& text) { ui_->solveButton->setText(text); }

void SolveProgressDialog::SetText(int id, const QString& text) {
  // Before the first pass the control numbers are 0 and there is nothing to write to.
  if (auto* label = id ? findChild<QLabel*>(SolveBarControlName(id)) : nullptr) {
    label->setText(text);
    label->repaint();
  }
}

QString SolveProgressDialog::TextOf(int id) const {
  const QString name = SolveBarControlName(id);
  if (name.isEmpty()) return {};
  if (auto* label = findChild<QLabel*>(name)) return label->text();
  if (auto* button = findChild<QPushButton*>(name)) return button->text();
  return {};
}

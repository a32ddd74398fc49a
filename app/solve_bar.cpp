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
}  // namespace

SolveProgressDialog::SolveProgressDialog(QWidget* parent, const Problem& problem, QWidget* mainWindow,
                                         const SolveOptions& options, SolveRunner runner)
    : QDialog(parent),
      problem_(problem),
      pTMyW(mainWindow),
      options_(options),
      runner_(std::move(runner)),
      ui_(std::make_unique<Ui::D_SOLVEBAR>()) {
  ui_->setupUi(this);
  connect(ui_->id107, &QPushButton::clicked, this, &SolveProgressDialog::Start);
  connect(ui_->id109, &QPushButton::clicked, this, &SolveProgressDialog::Cancell);
  connect(ui_->id110, &QPushButton::clicked, this, &SolveProgressDialog::MyHelp);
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

void SolveProgressDialog::SetSolveButtonText(const QString& text) { ui_->id107->setText(text); }

void SolveProgressDialog::SetText(int id, const QString& text) {
  // Before the first pass the control numbers are 0 and there is nothing to write to.
  if (auto* label = findChild<QLabel*>(QStringLiteral("id%1").arg(id))) {
    label->setText(text);
    label->repaint();
  }
}

QString SolveProgressDialog::TextOf(int id) const {
  if (auto* label = findChild<QLabel*>(QStringLiteral("id%1").arg(id))) return label->text();
  if (auto* button = findChild<QPushButton*>(QStringLiteral("id%1").arg(id))) return button->text();
  return {};
}

#include "app/solve_bar.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

#include "desktop/gui_platform.h"
#include "desktop/help.h"
#include "desktop/notices.h"
#include "desktop/owner.h"
#include "port/messages.h"
#include "model/problem.h"
#include "model/problem_snapshot.h"
#include "results/fit_summary.h"
#include "solver/fitted_model.h"
#include "solver/solve_session.h"
#include "ui_solve_bar.h"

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

// How the model fits the reference ranking once it stands in the problem, as
// the final ranking will say it; the problem itself is left alone.
std::optional<FitSummary> FitOfModel(const Problem& problem, const FittedModel& model) {
  Problem fitted;
  ProblemSnapshot::Of(problem).RestoreInto(fitted);
  AdoptModel(fitted, model);
  return SummariseFit(fitted);
}
}  // namespace

QString SolveBarControlName(int id) {
  switch (id) {
    case 107: return QStringLiteral("solveButton");
    case 109: return QStringLiteral("cancelButton");
    case 110: return QStringLiteral("helpButton");
    case 111: return QStringLiteral("acceptButton");
    case 112: return QStringLiteral("discardButton");
    case 113: return QStringLiteral("stopButton");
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
      ui_(std::make_unique<Ui::SolveProgressForm>()) {
  ui_->setupUi(this);
  connect(ui_->solveButton, &QPushButton::clicked, this, &SolveProgressDialog::Start);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &SolveProgressDialog::Cancel);
  connect(ui_->helpButton, &QPushButton::clicked, this, &SolveProgressDialog::ShowSolveHelp);
  connect(ui_->acceptButton, &QPushButton::clicked, this, &SolveProgressDialog::AcceptModel);
  connect(ui_->discardButton, &QPushButton::clicked, this, &SolveProgressDialog::Discard);
  connect(ui_->stopButton, &QPushButton::clicked, this, &SolveProgressDialog::Stop);
  confirmationsAsBoxes_ = UseMessageBoxes();
  ui_->resultLabel->hide();
  ui_->acceptButton->hide();
  ui_->discardButton->hide();
}

SolveProgressDialog::~SolveProgressDialog() = default;

void SolveProgressDialog::Start() {
  // One run per dialog: its result is what the user accepts or discards.
  if (!lFirst) return;
  lFirst = 0;
  if (runner_) report_ = RunOnWorker();
  // A run the user stopped says so, where the passes end.
  if (report_.outcome == SolveOutcome::Stopped) setWindowTitle(QString::fromLatin1(kStoppedCaption));
  ShowResult();
}

bool SolveProgressDialog::CanAccept() const {
  return !lFirst && !running_ && report_.outcome == SolveOutcome::Accepted && report_.model.has_value();
}

void SolveProgressDialog::AcceptModel() {
  if (CanAccept()) accept();
}

void SolveProgressDialog::Discard() { reject(); }

void SolveProgressDialog::reject() {
  // During the run Escape and the close box stop it; the dialog then ends on what the run left.
  if (running_) {
    Stop();
    return;
  }
  QDialog::reject();
}

void SolveProgressDialog::Stop() {
  if (running_) stop_ = true;
}

QString SolveProgressDialog::ResultText() const {
  QStringList lines = told_;
  if (report_.outcome == SolveOutcome::Stopped) lines << QString::fromLatin1(kStoppedCaption);
  const bool found = report_.outcome == SolveOutcome::Accepted || report_.outcome == SolveOutcome::Rejected;
  if (endedWhileAsked_) lines << QString::fromLatin1(kEndedWhileAsked);
  if (found && report_.model) {
    if (const auto summary = FitOfModel(problem_, *report_.model))
      lines << QString::fromStdString(FitSummaryText(*summary));
    if (report_.chosen) lines << QString::asprintf(kErrorLine, static_cast<double>(report_.error));
  }
  return lines.join(QLatin1Char('\n'));
}

void SolveProgressDialog::ShowResult() {
  ui_->solveButton->hide();
  ui_->cancelButton->hide();
  ui_->acceptButton->show();
  ui_->discardButton->show();
  const bool acceptable = CanAccept();
  ui_->acceptButton->setEnabled(acceptable);
  // Enter accepts what can be accepted, and otherwise closes; Escape discards.
  QPushButton* preferred = acceptable ? ui_->acceptButton : ui_->discardButton;
  ui_->solveButton->setDefault(false);
  preferred->setDefault(true);
  preferred->setFocus();
  const QString result = ResultText();
  ui_->resultLabel->setText(result);
  ui_->resultLabel->setVisible(!result.isEmpty());
}

int SolveProgressDialog::Tell(const SolveControl& shown, kor::MessageKind kind, const std::string& text) {
  // The run's question whether to accept the model it found is answered by the
  // dialog's own Accept model and Discard: the run takes it as accepted and
  // the question's text goes with the result, as a confirmation does.
  if (kind == kor::MessageKind::Question) {
    QString shownText = QString::fromStdString(text);
    const qsizetype lastLine = shownText.lastIndexOf(QLatin1Char('\n'));
    if (lastLine >= 0 && shownText.endsWith(QLatin1Char('?'))) shownText.truncate(lastLine);
    told_ << shownText;
    ui_->resultLabel->setText(told_.join(QLatin1Char('\n')));
    ui_->resultLabel->show();
    return 1;
  }
  // Errors and warnings still stop the user in a box.
  if (kind != kor::MessageKind::Information) return shown.Message(kind, text);
  told_ << QString::fromStdString(text);
  ui_->resultLabel->setText(told_.join(QLatin1Char('\n')));
  ui_->resultLabel->show();
  return confirmationsAsBoxes_ ? shown.Message(kind, text) : 1;
}

SolveControl SolveProgressDialog::ForwardedHere(const SolveControl& shown) {
  // Calls that wait for their answer (a question) or are few (a pass begins)
  // block the worker until this thread has shown them, so that they come in
  // order and a question is answered before the run goes on.
  const auto blocking = [this](const std::function<void()>& call) {
    QMetaObject::invokeMethod(this, call, Qt::BlockingQueuedConnection);
  };
  SolveControl control;
  control.message = [this, shown, blocking](kor::MessageKind kind, const std::string& text) {
    int answer = 0;
    blocking([&] { answer = Tell(shown, kind, text); });
    return answer;
  };
  const SolveProgressCallbacks& p = shown.progress;
  SolveProgressCallbacks& q = control.progress;
  if (p.step) q.step = [f = p.step, blocking](float threshold) { blocking([&] { f(threshold); }); };
  if (p.postoptimality) q.postoptimality = [f = p.postoptimality, blocking] { blocking(f); };
  if (p.kendall) q.kendall = [f = p.kendall, blocking](float kendall) { blocking([&] { f(kendall); }); };
  if (p.caption) q.caption = [f = p.caption, blocking](const std::string& text) { blocking([&] { f(text); }); };
  if (p.buttonText)
    q.buttonText = [f = p.buttonText, blocking](const std::string& text) { blocking([&] { f(text); }); };
  if (p.beep) q.beep = [f = p.beep, blocking](int type) { blocking([&] { f(type); }); };
  if (p.iteration) {
    // Iterations come by the thousand: the worker does not wait for them.
    q.iteration = [this, f = p.iteration](int iteration) {
      latestIteration_ = iteration;
      if (iterationQueued_.exchange(true)) return;
      QMetaObject::invokeMethod(this, [this, f] {
        iterationQueued_ = false;
        f(latestIteration_);
      }, Qt::QueuedConnection);
    };
  }
  control.lpWatcher = shown.lpWatcher;
  control.deadline = shown.deadline;
  // The stop flag is the one way to stop: this thread sets it on a Yes.
  control.stop = &stop_;
  return control;
}

SolveReport SolveProgressDialog::RunOnWorker() {
  // The run's messages and progress belong to this dialog, the stop question to the main window.
  const SolveControl control = ForwardedHere(DesktopSolveControl(OwnerOf(this), OwnerOf(this)));
  stop_ = false;
  running_ = true;
  endedWhileAsked_ = false;
  // While it runs, Stop takes the place of Solve and Cancel.
  ui_->solveButton->hide();
  ui_->cancelButton->hide();
  ui_->stopButton->show();
  ui_->stopButton->setDefault(true);
  ui_->stopButton->setFocus();
  qApp->installEventFilter(this);
  // The wait cursor is the window thread's to show, for the length of the run.
  const kor::WaitCursor wait;
  SolveReport found;
  QEventLoop waiting;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    found = runner_(problem_, options_, control);
    QMetaObject::invokeMethod(this, [this, &waiting] {
      RunEnded();
      waiting.quit();
    }, Qt::QueuedConnection);
  }));
  worker->start();
  waiting.exec();
  worker->wait();
  qApp->removeEventFilter(this);
  running_ = false;
  ui_->stopButton->hide();
  return found;
}

void SolveProgressDialog::RunEnded() {
  if (!asking_) return;
  // The question goes: its answer could no longer stop anything, and the
  // result that came in the meantime is kept.
  endedWhileAsked_ = true;
  if (auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget()); question && question != this)
    question->reject();
}

bool SolveProgressDialog::eventFilter(QObject* watched, QEvent* event) {
  if (running_ && !asking_ && event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Clicks inside another modal dialog (the question itself, a message) are its own,
    // and the Stop button stops without asking.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) return QDialog::eventFilter(watched, event);
    if (watched == ui_->stopButton) return QDialog::eventFilter(watched, event);
    AskToStop();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SolveProgressDialog::AskToStop() {
  if (asking_) return;
  asking_ = true;
  const bool yes = AskYesNo(OwnerOf(pTMyW), kStopQuestion) == 1;
  // A Yes after the run has ended stops nothing: its result stays.
  if (yes && running_ && !endedWhileAsked_) stop_ = true;
  asking_ = false;
}

void SolveProgressDialog::Cancel() { reject(); }

void SolveProgressDialog::ShowSolveHelp() { ShowHelp(this, kHelpContextSolve); }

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

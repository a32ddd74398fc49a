// The progress dialog of a solve: its rows as the solve reports each pass, its
// Solve button and Cancel, the result it ends on with Accept model and
// Discard, all reached through the GUI's port as the core reaches them.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>
#include <QtTest>
#include <atomic>

#include "app/solve_bar.h"
#include "desktop/gui_platform.h"
#include "desktop/help.h"
#include "desktop/notices.h"
#include "desktop/owner.h"
#include "model/problem.h"
#include "support/modal_answerer.h"

namespace {

// One progress call of the solve, as the core makes it.
struct Call {
  // The kind picks the platform call in Report and decides how value is read; Post takes no
  // number, so its entries carry 0 only to fill the field.
  enum Kind { Next, Post, Kendall, Iter } kind;
  // Handed on unchanged as a float for Next and Kendall, and cut to an int for Iter, so an
  // iteration count is written here as a plain whole number.
  float value;
};

// Replays the calls in list order against one dialog. The order matters, because a Kendall or Iter
// call names no row: it lands in the row that the last Next opened, and a Post before that Next
// moves the rows to the second block.
void Report(kor::Owner bar, const QList<Call>& calls) {
  kor::Platform& platform = kor::CurrentPlatform();
  for (const Call& call : calls) {
    switch (call.kind) {
      case Call::Next: platform.NextStep(bar, call.value); break;
      case Call::Post: platform.PrepPost(bar); break;
      case Call::Kendall: platform.DispKendall(bar, call.value); break;
      case Call::Iter: platform.DispIter(bar, static_cast<int>(call.value)); break;
    }
  }
}

// Ids 120 to 135 are four rows of four: pass label, threshold, Kendall, iterations. Ids 136 to 141
// are three rows of two: Kendall, iterations. So 126 is the Kendall of the second pass and 141 the
// iterations of the last post-optimality row.
constexpr int kRowControls[] = {120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
                                132, 133, 134, 135, 136, 137, 138, 139, 140, 141};

// "id: text" of every row control that does not show its initial text.
bool IsPassLabel(int id) { return id < 136 && (id - 120) % 4 == 0; }

// The pass labels read "Pass n" before and after their pass, so that a filled
// row is told by its other fields; a pass label counts once it says another pass.
QStringList Filled(const SolveProgressDialog& bar) {
  // Entries come out in ascending id order, whatever order the calls wrote them in, so an expected
  // list has to be sorted by id as well.
  QStringList filled;
  for (int id : kRowControls) {
    const QString text = bar.TextOf(id);
    // The label number follows from the id: 128 gives (128 - 120) / 4 + 1 = 3, so "Pass 3" there
    // counts as untouched while "Pass 1" would be listed.
    const bool initial = text.isEmpty() || (IsPassLabel(id) && text == QStringLiteral("Pass %1").arg((id - 120) / 4 + 1));
    if (!initial) filled << QStringLiteral("%1: %2").arg(id).arg(text);
  }
  return filled;
}

// Lets the data tables spell out whole rows, labels included. Filled leaves out a label that names
// its own pass, so the same entries must go from the expected list before the two are compared:
// "124: Pass 2" is dropped, "125: 0.125" stays.
QStringList WithoutOwnPassLabels(const QStringList& rows) {
  QStringList kept;
  for (const QString& row : rows) {
    // The id is the text before the first colon, so a colon in the shown text would do no harm.
    const int id = row.section(':', 0, 0).toInt();
    if (!(IsPassLabel(id) && row == QStringLiteral("%1: Pass %2").arg(id).arg((id - 120) / 4 + 1))) kept << row;
  }
  return kept;
}

// Tells the dialog's final state from its earlier ones, since it is the same widget throughout and
// Discard is visible only at the end. The cast gives null for any other modal widget, such as a
// message box, which then does not match.
bool ShowsResult(QWidget* w) {
  auto* bar = qobject_cast<SolveProgressDialog*>(w);
  return bar && bar->findChild<QPushButton*>("discardButton")->isVisible();
}

// A report of the given outcome, with a model when it has one.
SolveReport ReportOf(SolveOutcome outcome, bool withModel) {
  // Sets hasFunction and the model together, so a test gets either both or neither. The model is
  // default-constructed; the tests look at whether it can be accepted, not at its contents.
  SolveReport report;
  report.outcome = outcome;
  report.hasFunction = withModel;
  if (withModel) report.model = FittedModel{};
  return report;
}

}  // namespace

// QtTest stores table cells as QVariant, so these types need a metatype before addColumn and
// QFETCH use them. The macro must stand at global scope, hence after the anonymous namespace.
Q_DECLARE_METATYPE(QList<Call>)
Q_DECLARE_METATYPE(SolveOutcome)

class SolveBarTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;
  // QtTest runs all slots on one object, so a change a slot makes here is still there for the
  // slots after it.
  Problem problem_;

 private slots:
  void startsEmptyWithItsCaptionAndButtons();
  void rowsFollowThePasses_data();
  void rowsFollowThePasses();
  void solveRunsOnceThenEndsOnItsResult();
  void resultOffersAcceptOnlyForAnAcceptedModel_data();
  void resultOffersAcceptOnlyForAnAcceptedModel();
  void confirmationsAndTheAcceptanceQuestionGoToTheResultArea_data();
  void confirmationsAndTheAcceptanceQuestionGoToTheResultArea();
  void cancelBeforeSolveClosesWithoutSolving();
  void stopDuringTheRun_data();
  void stopDuringTheRun();
  void aResultThatArrivesWhileTheStopQuestionIsOpenIsKept();
  void helpOpensTheProgressPage();
};

void SolveBarTest::startsEmptyWithItsCaptionAndButtons() {
  SolveProgressDialog bar(nullptr, problem_, nullptr, SolveOptions{}, {});
  QCOMPARE(bar.windowTitle(), QString("Press Solve to start"));
  QCOMPARE(bar.TextOf(107), QString("&Solve"));
  QCOMPARE(bar.TextOf(109), QString("&Cancel"));
  QCOMPARE(bar.TextOf(110), QString("&Help"));
  QCOMPARE(bar.TextOf(120), QString("Pass 1"));
  QCOMPARE(bar.TextOf(132), QString("Pass 4"));
  // Filled skips a label that names its own pass, which is why labels 120 and 132 are checked by
  // their text above.
  QCOMPARE(Filled(bar), QStringList{});
  // No pass has begun yet, so there is no current row for the two writes that follow.
  QCOMPARE(bar.iStep, -1);
  // Writes before the first pass have no row to go to.
  Report(OwnerOf(&bar), {{Call::Kendall, 0.5f}, {Call::Iter, 3}});
  QCOMPARE(Filled(bar), QStringList{});
}

void SolveBarTest::rowsFollowThePasses_data() {
  QTest::addColumn<QList<Call>>("calls");
  QTest::addColumn<QStringList>("filled");
  using C = Call;
  QTest::newRow("first pass") << QList<Call>{{C::Next, 0.25f}} << QStringList{"120: Pass 1", "121: 0.250"};
  // A negative threshold is shown as dashes instead of -1.000, while Kendall and iterations are
  // written as usual.
  QTest::newRow("intensity mode has no threshold")
      << QList<Call>{{C::Next, -1.0f}, {C::Iter, 2}, {C::Kendall, 1.0f}}
      << QStringList{"120: Pass 1", "121: ---------", "122: 1.000", "123: 2"};
  // Only Next moves on to another row, so all three counts go to 123 and the last one, 17,
  // remains.
  QTest::newRow("iterations count up in place")
      << QList<Call>{{C::Next, 0.2f}, {C::Iter, 1}, {C::Iter, 2}, {C::Iter, 17}}
      << QStringList{"120: Pass 1", "121: 0.200", "123: 17"};
  // After Post, the next Next opens row 136, which has no threshold field, so 0.041 appears
  // nowhere. The first pass keeps its 0.250 and 0.800.
  QTest::newRow("post-optimality rows take Kendall and iterations only")
      << QList<Call>{{C::Next, 0.25f}, {C::Kendall, 0.8f}, {C::Post, 0}, {C::Next, 0.041f}, {C::Kendall, 0.85f},
                     {C::Iter, 4}}
      << QStringList{"120: Pass 1", "121: 0.250", "122: 0.800", "136: 0.850", "137: 4"};
  // Four passes fill all the upper rows, with 1/12 rounded to 0.083; passes 3 and 4 report no
  // iterations, so 131 and 135 stay empty. After Post the three steps take 136, 138 and 140 in
  // turn; the last reports only a count, so 141 is filled and 140 is not.
  QTest::newRow("automatic run")
      << QList<Call>{{C::Next, 0.25f},   {C::Iter, 5},      {C::Kendall, 0.6f},     {C::Next, 0.125f},
                     {C::Iter, 6},       {C::Kendall, 0.8f}, {C::Next, 1.0f / 12},   {C::Kendall, 0.8f},
                     {C::Next, 0.01f},   {C::Kendall, 0.7f}, {C::Post, 0},           {C::Next, 0.0f},
                     {C::Kendall, 0.9f}, {C::Next, 0.01f},  {C::Kendall, 0.933333f}, {C::Next, 0.02f},
                     {C::Iter, 3}}
      << QStringList{"120: Pass 1", "121: 0.250", "122: 0.600", "123: 5",     "124: Pass 2", "125: 0.125",
                     "126: 0.800",  "127: 6",     "128: Pass 3", "129: 0.083", "130: 0.800", "132: Pass 4",
                     "133: 0.010",  "134: 0.700", "136: 0.900",  "138: 0.933", "141: 3"};
}

// The dialog is never shown here: the calls write straight to its controls, and TextOf reads them
// back.
void SolveBarTest::rowsFollowThePasses() {
  QFETCH(QList<Call>, calls);
  QFETCH(QStringList, filled);
  SolveProgressDialog bar(nullptr, problem_, nullptr, SolveOptions{}, {});
  Report(OwnerOf(&bar), calls);
  QCOMPARE(Filled(bar), WithoutOwnPassLabels(filled));
}

void SolveBarTest::solveRunsOnceThenEndsOnItsResult() {
  QWidget mainWindow;
  int runs = 0;
  QString captionDuringRun;
  bool userThresholdSeen = false;
  float thresholdSeen = 0;
  // The solve callback is handed to the constructor before bar exists for use, so it reaches the
  // dialog through this pointer, which must be set before exec starts the run.
  SolveProgressDialog* barSeen = nullptr;
  const Problem* problemSeen = nullptr;
  SolveOptions options;
  options.mode = ThresholdMode::UserThreshold;
  options.threshold = 0.3f;
  SolveProgressDialog bar(nullptr, problem_, &mainWindow, options,
               [&](const Problem& problem, const SolveOptions& chosen, const SolveControl& control) {
                 ++runs;
                 problemSeen = &problem;
                 userThresholdSeen = chosen.mode == ThresholdMode::UserThreshold;
                 thresholdSeen = chosen.threshold;
                 control.progress.caption("Solving the problem!");
                 // Read straight after the caption call, so the check also requires that the new
                 // title is in place when that call returns.
                 captionDuringRun = barSeen->windowTitle();
                 // Opens the first pass with 0.3, which is what control 121 must still show as
                 // 0.300 once the run is over.
                 control.progress.step(chosen.threshold);
                 control.progress.caption("");
                 return ReportOf(SolveOutcome::Accepted, true);
               });
  barSeen = &bar;
  QStringList shownAtTheEnd;
  // The answers are prepared before exec, because exec does not return until the dialog closes.
  ModalAnswerer answerer;
  answerer.OnWidget("SolveProgressDialog", [](QWidget* w) { PressButton(w, "solveButton"); })
      .When("the result", ShowsResult, [&shownAtTheEnd](QWidget* w) {
        // The run's own buttons give way to the choice; a second Start solves nothing.
        for (const char* name : {"solveButton", "cancelButton", "acceptButton", "discardButton", "helpButton"})
          if (w->findChild<QPushButton*>(name)->isVisible()) shownAtTheEnd << name;
        static_cast<SolveProgressDialog*>(w)->Start();
        PressButton(w, "acceptButton");
      });
  QCOMPARE(bar.exec(), int(QDialog::Accepted));
  // The names appear in the order of the loop that collected them, so this checks the exact set of
  // visible buttons and not their placing.
  QCOMPARE(shownAtTheEnd, (QStringList{"acceptButton", "discardButton", "helpButton"}));
  QCOMPARE(bar.TextOf(111), QString("&Accept model"));
  QCOMPARE(bar.TextOf(112), QString("&Discard"));
  QCOMPARE(runs, 1);
  // Compares addresses: the solver must be given the caller's own problem, not a copy of it.
  QCOMPARE(problemSeen, &problem_);
  QVERIFY(userThresholdSeen);
  QCOMPARE(thresholdSeen, 0.3f);
  QCOMPARE(captionDuringRun, QString("Solving the problem!"));
  QCOMPARE(bar.windowTitle(), QString());
  QCOMPARE(bar.TextOf(121), QString("0.300"));
  QVERIFY(bar.Report().outcome == SolveOutcome::Accepted);
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
}

// Enter takes the preferred button, Escape discards; only an accepted model
// with its functions can be accepted.
void SolveBarTest::resultOffersAcceptOnlyForAnAcceptedModel_data() {
  QTest::addColumn<SolveOutcome>("outcome");
  QTest::addColumn<bool>("withModel");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("acceptable");
  QTest::addColumn<int>("closedAs");
  // A table cell must have exactly the type of its column, so the enum values are turned into int
  // first, as are the key codes below.
  const int accepted = QDialog::Accepted;
  const int rejected = QDialog::Rejected;
  QTest::newRow("accepted: Enter accepts") << SolveOutcome::Accepted << true << int(Qt::Key_Return) << true << accepted;
  QTest::newRow("accepted: Escape discards") << SolveOutcome::Accepted << true << int(Qt::Key_Escape) << true << rejected;
  // Together with the last row this shows that both conditions are needed: here there is a model
  // but no accepted outcome, there an accepted outcome but no model.
  QTest::newRow("answered No: Enter closes") << SolveOutcome::Rejected << true << int(Qt::Key_Return) << false << rejected;
  QTest::newRow("stopped") << SolveOutcome::Stopped << true << int(Qt::Key_Enter) << false << rejected;
  QTest::newRow("nothing found") << SolveOutcome::Failed << false << int(Qt::Key_Return) << false << rejected;
  QTest::newRow("accepted without a model") << SolveOutcome::Accepted << false << int(Qt::Key_Return) << false << rejected;
}

void SolveBarTest::resultOffersAcceptOnlyForAnAcceptedModel() {
  QFETCH(SolveOutcome, outcome);
  QFETCH(bool, withModel);
  QFETCH(int, key);
  QFETCH(bool, acceptable);
  QFETCH(int, closedAs);
  SolveProgressDialog bar(nullptr, problem_, nullptr, SolveOptions{},
                          [&](const Problem&, const SolveOptions&, const SolveControl&) { return ReportOf(outcome, withModel); });
  // Starts as the opposite of what is expected, so the comparison fails if the result handler
  // never runs.
  bool acceptEnabled = !acceptable;
  bool openAfterAccept = false;
  ModalAnswerer answerer;
  answerer.OnWidget("SolveProgressDialog", [](QWidget* w) { PressButton(w, "solveButton"); })
      .When("the result", ShowsResult, [&](QWidget* w) {
        auto* shown = static_cast<SolveProgressDialog*>(w);
        acceptEnabled = shown->findChild<QPushButton*>("acceptButton")->isEnabled();
        // Accept does nothing where there is nothing to accept.
        if (!acceptable) shown->AcceptModel();
        // Taken before the key press, since either key closes the dialog.
        openAfterAccept = shown->isVisible();
        // The key goes to the focused widget, as it would from a real keyboard, and to the dialog
        // itself only when nothing has the focus.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key(key));
      });
  const int closed = bar.exec();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(acceptEnabled, acceptable);
  QVERIFY(openAfterAccept);
  QCOMPARE(closed, closedAs);
  QCOMPARE(bar.CanAccept(), acceptable);
  // Compares two truth values, so the stopped caption must be present after a stop and absent
  // after every other outcome in the table.
  QCOMPARE(bar.ResultText().contains(kStoppedCaption), outcome == SolveOutcome::Stopped);
}

// A confirmation that asks nothing shows in the result area (and as a box too
// for those who keep the boxes); the run's question whether to accept the
// model is the dialog's own Accept model and Discard, at every size of problem.
void SolveBarTest::confirmationsAndTheAcceptanceQuestionGoToTheResultArea_data() {
  QTest::addColumn<bool>("boxes");
  QTest::addColumn<QStringList>("boxesSeen");
  const QString fits = "Information: The function found fits your preferences!";
  QTest::newRow("result area") << false << QStringList{};
  QTest::newRow("boxes kept") << true << QStringList{fits};
}

void SolveBarTest::confirmationsAndTheAcceptanceQuestionGoToTheResultArea() {
  QFETCH(bool, boxes);
  QFETCH(QStringList, boxesSeen);
  // The user's setting, as the dialog finds it when it opens; put back afterwards.
  SetUseMessageBoxes(boxes);
  const std::unique_ptr<void, void (*)(void*)> restore(this, [](void*) { SetUseMessageBoxes(false); });
  int answer = -1;
  SolveProgressDialog bar(nullptr, problem_, nullptr, SolveOptions{},
                          [&](const Problem&, const SolveOptions&, const SolveControl& control) {
    control.Message(kor::MessageKind::Information, "The function found fits your preferences!");
    answer = control.Message(kor::MessageKind::Question,
                             "The Kendall=0.800\n1 reference pair inverted\nDo you accept the function?");
    return ReportOf(SolveOutcome::Accepted, true);
  });
  QString resultShown;
  bool acceptEnabled = false;
  ModalAnswerer answerer;
  answerer.OnWidget("SolveProgressDialog", [](QWidget* w) { PressButton(w, "solveButton"); });
  if (boxes) answerer.Press(boxesSeen[0], "okButton");
  answerer.When("the result", ShowsResult, [&](QWidget* w) {
    resultShown = w->findChild<QLabel*>("resultLabel")->text();
    acceptEnabled = w->findChild<QPushButton*>("acceptButton")->isEnabled();
    PressButton(w, "acceptButton");
  });
  QCOMPARE(bar.exec(), int(QDialog::Accepted));
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(answerer.answered.mid(1, boxesSeen.size()), boxesSeen);
  // No box asks: the run takes the question as answered, the user answers with the buttons.
  QCOMPARE(answer, 1);
  QVERIFY(acceptEnabled);
  QCOMPARE(resultShown, QString("The function found fits your preferences!\nThe Kendall=0.800\n1 reference pair inverted"));
}

void SolveBarTest::cancelBeforeSolveClosesWithoutSolving() {
  int runs = 0;
  // Given a known value before the dialog opens, so that the check after exec shows that Cancel
  // leaves an earlier acceptance alone.
  problem_.modelAccepted = 1;
  SolveProgressDialog bar(nullptr, problem_, nullptr, SolveOptions{}, [&runs](const Problem&, const SolveOptions&, const SolveControl&) {
    ++runs;
    return SolveReport{};
  });
  ModalAnswerer answerer;
  answerer.OnWidget("SolveProgressDialog", [](QWidget* w) { PressButton(w, "cancelButton"); });
  QCOMPARE(bar.exec(), int(QDialog::Rejected));
  QCOMPARE(runs, 0);
  QCOMPARE(problem_.modelAccepted, 1);
  QVERIFY(answerer.Pending().isEmpty());
}

// The run polls like the solver does: a left click on the dialog while the
// run is busy asks the main window "Stop calculation?", and only a Yes stops
// it. The Stop button and Escape stop it at once.
void SolveBarTest::stopDuringTheRun_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("answer");  // to the question, when one is asked
  QTest::addColumn<bool>("stopped");
  QTest::newRow("left click, Yes") << "click" << "yesButton" << true;
  QTest::newRow("left click, No") << "click" << "noButton" << false;
  QTest::newRow("Stop button") << "stop" << "" << true;
  QTest::newRow("Escape") << "escape" << "" << true;
}

void SolveBarTest::stopDuringTheRun() {
  QFETCH(QString, how);
  QFETCH(QString, answer);
  QFETCH(bool, stopped);
  QWidget mainWindow;
  mainWindow.show();
  std::atomic<bool> answered{false};
  bool sawStop = false;
  QWidget* questionParent = nullptr;
  bool stopShown = false, cancelShown = true;
  SolveProgressDialog* self = nullptr;
  SolveProgressDialog bar(nullptr, problem_, &mainWindow, SolveOptions{},
                          [&](const Problem&, const SolveOptions&, const SolveControl& control) {
    // The run goes on on its own thread while the dialog takes the request.
    SolveProgressDialog* dialog = self;
    // The requests are made on the window thread, as the user's input comes.
    QMetaObject::invokeMethod(dialog, [&, dialog] {
      stopShown = dialog->findChild<QPushButton*>("stopButton")->isVisible();
      cancelShown = dialog->findChild<QPushButton*>("cancelButton")->isVisible();
      if (how == "stop") dialog->findChild<QPushButton*>("stopButton")->click();
      if (how == "escape")
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      if (how == "click")
        QCoreApplication::postEvent(dialog, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }, Qt::BlockingQueuedConnection);
    // It runs until the stop comes, however long the machine takes to ask and
    // answer, or a little after a No.
    while (!sawStop) {
      sawStop = control.ShouldStop(false);
      if (answered && !sawStop) {
        QThread::msleep(50);
        sawStop = control.ShouldStop(false);
        break;
      }
      QThread::msleep(5);
    }
    return ReportOf(sawStop ? SolveOutcome::Stopped : SolveOutcome::Accepted, !sawStop);
  });
  self = &bar;
  ModalAnswerer answerer;
  answerer.OnWidget("SolveProgressDialog", [](QWidget* w) { PressButton(w, "solveButton"); });
  if (!answer.isEmpty())
    answerer.When(
        "the stop question", [](QWidget* w) { return DescribeModal(w) == "Question: Stop calculation?"; },
        [&, answer](QWidget* w) {
          questionParent = w->parentWidget();
          PressButton(w, answer);
          answered = true;
        });
  answerer.When("the result", ShowsResult, [](QWidget* w) { PressButton(w, "discardButton"); });
  bar.exec();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(sawStop, stopped);
  QCOMPARE(bar.Report().outcome == SolveOutcome::Stopped, stopped);
  QCOMPARE(bar.windowTitle() == QString::fromLatin1(kStoppedCaption), stopped);
  if (!answer.isEmpty()) QCOMPARE(questionParent, &mainWindow);
  // While it runs, Stop takes the place of Cancel.
  QVERIFY(stopShown);
  QVERIFY(!cancelShown);
  QVERIFY(!bar.findChild<QPushButton*>("stopButton")->isVisible());
}

// A run that ends while "Stop calculation?" is open keeps its result: the
// question goes away, the result area says so, and the model can be accepted.
void SolveBarTest::aResultThatArrivesWhileTheStopQuestionIsOpenIsKept() {
  QWidget mainWindow;
  mainWindow.show();
  std::atomic<bool> questionUp{false};
  SolveProgressDialog* self = nullptr;
  SolveProgressDialog bar(nullptr, problem_, &mainWindow, SolveOptions{},
                          [&](const Problem&, const SolveOptions&, const SolveControl& control) {
    SolveProgressDialog* dialog = self;
    QMetaObject::invokeMethod(dialog, [dialog] {
      QCoreApplication::postEvent(dialog, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }, Qt::QueuedConnection);
    QElapsedTimer waited;
    waited.start();
    while (!questionUp && waited.elapsed() < 5000) QThread::msleep(5);
    // The run ends on its own while the question waits for an answer.
    return control.ShouldStop(false) ? SolveReport{} : ReportOf(SolveOutcome::Accepted, true);
  });
  self = &bar;
  QString resultShown;
  bool acceptEnabled = false;
  ModalAnswerer answerer;
  answerer.OnWidget("SolveProgressDialog", [](QWidget* w) { PressButton(w, "solveButton"); })
      .When(
          "the stop question, left open",
          [](QWidget* w) { return DescribeModal(w) == "Question: Stop calculation?"; },
          [&questionUp](QWidget*) { questionUp = true; })
      .When("the result", ShowsResult, [&](QWidget* w) {
        resultShown = w->findChild<QLabel*>("resultLabel")->text();
        acceptEnabled = w->findChild<QPushButton*>("acceptButton")->isEnabled();
        PressButton(w, "acceptButton");
      });
  QCOMPARE(bar.exec(), int(QDialog::Accepted));
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(bar.Report().outcome, SolveOutcome::Accepted);
  QVERIFY(acceptEnabled);
  QVERIFY2(resultShown.contains(QString::fromLatin1(kEndedWhileAsked)), qPrintable(resultShown));
  QVERIFY(!QApplication::activeModalWidget());
}

void SolveBarTest::helpOpensTheProgressPage() {
  SolveProgressDialog bar(nullptr, problem_, nullptr, SolveOptions{}, {});
  // Uses show instead of exec, so control returns at once and the test can press Help itself.
  bar.show();
  PressButton(&bar, "helpButton");
  // The lookup goes through the dialog's children, so the help window must be parented to the
  // dialog, and is destroyed with it.
  auto* help = bar.findChild<HelpWindow*>();
  QVERIFY(help);
  QVERIFY(help->isVisible());
  QCOMPARE(help->Browser()->source(), QUrl("qrc:/help/1015.html"));
}

// Supplies main with an application object and runs the slots. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(SolveBarTest)
#include "solve_bar_test.moc"

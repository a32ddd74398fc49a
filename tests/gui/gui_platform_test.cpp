// The GUI's port: the message dialogs and boxes the core's messages open, the
// stop poll of a solve, the wait cursor.
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <thread>

#include "desktop/ask_dialog.h"
#include "desktop/gui_platform.h"
#include "desktop/message_dialog.h"
#include "desktop/owner.h"
#include "model/array.h"
#include "port/messages.h"
#include "support/modal_answerer.h"

// Drives the GUI platform's messages, stop poll and wait cursor through real Qt widgets and checks
// both what the user would see and what the caller gets back. A modal box blocks its caller, so a
// test that opens one first registers its reply with a ModalAnswerer, then triggers the message,
// and compares the records afterwards. The stop poll is fed with posted events instead, because it
// is the poll itself that has to fetch them from the queue. One GuiPlatform lives as long as the
// test object, and the calls mostly reach the port through kor::CurrentPlatform().
Q_DECLARE_METATYPE(kor::MessageKind)

namespace {

// Counts its repaints, so that a test sees which events got through a poll.
class PaintCounter : public QWidget {
 public:
  // Set back to 0 once the window has been exposed, so that only repaints made after that point
  // count.
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// Goes through the current platform and not through platform_, which is the way the core reaches
// the port. For a question the result is 1 for Yes and 0 otherwise.
int Show(kor::MessageKind kind, kor::Owner owner, const char* text) {
  return kor::CurrentPlatform().Message(kind, owner, text);
}

}  // namespace

class GuiPlatformTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;

 private slots:
  void messageShowsDialogWithCaptionTextAndButtons_data();
  void messageShowsDialogWithCaptionTextAndButtons();
  void questionAnswers_data();
  void questionAnswers();
  void errorDialogShowsItsText();
  void lineBreaksGiveSeveralCentredLines();
  void ownDialogsBelongToTheirOwner();
  void stopPollCountsLeftPressesAndLetsPaintThrough();
  void stopPollDropsOtherInput();
  void waitCursorShowsAndRestores();
  void indexFaultsOfTheCodeOpenTheErrorBoxOnTheWindowThread();
};

void GuiPlatformTest::messageShowsDialogWithCaptionTextAndButtons_data() {
  QTest::addColumn<kor::MessageKind>("kind");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("dialog");  // the template's name, or the class of a system box
  QTest::addColumn<QStringList>("buttons");
  using K = kor::MessageKind;
  QTest::newRow("Info1") << K::Information << "Information" << "MDIALOK" << QStringList{"&Ok"};
  QTest::newRow("Ask1") << K::Question << "Question" << "askDialog" << QStringList{"&Yes", "&No"};
  QTest::newRow("Warn1") << K::Warning << "Warning" << "DIALWARN" << QStringList{"&Ok"};
  QTest::newRow("Err1") << K::Error << "Error" << "DIALERR" << QStringList{"&Ok"};
  // The system kinds are expected in a QMessageBox, whose button reads "OK", while the program's
  // own dialogs above say "&Ok". The comparison is exact, so the two spellings can't be exchanged.
  QTest::newRow("ErroR") << K::SystemError << "Error!" << "QMessageBox" << QStringList{"OK"};
  QTest::newRow("Info") << K::SystemInfo << "Information" << "QMessageBox" << QStringList{"OK"};
  QTest::newRow("AskOnly") << K::SystemQuestion << "Question" << "QMessageBox" << QStringList{"&Yes", "&No"};
}

void GuiPlatformTest::messageShowsDialogWithCaptionTextAndButtons() {
  QFETCH(kor::MessageKind, kind);
  QFETCH(QString, caption);
  QFETCH(QString, dialog);
  QFETCH(QStringList, buttons);
  QString seenClass;
  QStringList seenButtons;
  ModalAnswerer answerer;
  // Must be registered before Show, which doesn't return until the box is closed. The predicate
  // takes whatever modal window comes up, and the checks follow after the call.
  answerer.When(
      "the message", [](QWidget*) { return true; },
      [&](QWidget* modal) {
        // A system box is told by its class and a dialog of the program by its object name, so one
        // table column serves both.
        seenClass = qobject_cast<QMessageBox*>(modal) ? QString::fromLatin1(modal->metaObject()->className())
                                                     : modal->objectName();
        // Collected while the box is still open, since a closed dialog has no visible buttons
        // left.
        for (auto* button : modal->findChildren<QAbstractButton*>())
          if (button->isVisible()) seenButtons << button->text();
        // Closes the box without choosing a button, so the same reply fits boxes with one button
        // and with two.
        qobject_cast<QDialog*>(modal)->reject();
      });
  Show(kind, nullptr, "Can't open the file");
  QCOMPARE(answerer.answered, QStringList{caption + ": Can't open the file"});
  QCOMPARE(seenClass, dialog);
  // The order in which findChildren returns the buttons is not what is tested, so both lists are
  // sorted first.
  seenButtons.sort();
  buttons.sort();
  QCOMPARE(seenButtons, buttons);
}

void GuiPlatformTest::questionAnswers_data() {
  QTest::addColumn<kor::MessageKind>("kind");
  QTest::addColumn<QString>("button");  // empty: closed with Esc
  QTest::addColumn<int>("answer");
  using K = kor::MessageKind;
  QTest::newRow("Ask1 Yes") << K::Question << "yesButton" << 1;
  QTest::newRow("Ask1 No") << K::Question << "noButton" << 0;
  QTest::newRow("Ask1 Esc") << K::Question << "" << 0;
  QTest::newRow("AskOnly Yes") << K::SystemQuestion << "&Yes" << 1;
  QTest::newRow("AskOnly No") << K::SystemQuestion << "&No" << 0;
  QTest::newRow("AskOnly Esc") << K::SystemQuestion << "" << 0;
  // Return presses the default button. For a question such as deleting all data that has to be No,
  // so the expected answer is 0.
  QTest::newRow("AskOnly Enter takes No") << K::SystemQuestion << "Enter" << 0;
}

void GuiPlatformTest::questionAnswers() {
  QFETCH(kor::MessageKind, kind);
  QFETCH(QString, button);
  QFETCH(int, answer);
  ModalAnswerer answerer;
  answerer.When(
      "the question", [](QWidget*) { return true; },
      [button](QWidget* modal) {
        // The column holds nothing for Esc, the word "Enter" for the Return key, or else a button:
        // by object name in the program's own dialog, by label in the system box.
        if (button.isEmpty()) {
          QTest::keyClick(modal, Qt::Key_Escape);
        } else if (button == "Enter") {
          QTest::keyClick(modal, Qt::Key_Return);
        } else {
          // QVERIFY returns from the lambda only; a failure is recorded, but the test function
          // itself goes on.
          QVERIFY(PressButton(modal, button));
        }
      });
  QCOMPARE(Show(kind, nullptr, "Delete all data from memory?"), answer);
  // The reply was used, and the next check shows that no further dialog came up after it.
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
}

void GuiPlatformTest::errorDialogShowsItsText() {
  ModalAnswerer answerer;
  QString shown;
  answerer.When(
      "the error", [](QWidget*) { return true; },
      [&](QWidget* modal) {
        // The text is copied inside the reply, while the dialog surely still exists.
        shown = modal->findChild<QLabel*>("messageText")->text();
        PressButton(modal, "okButton");
      });
  ShowError(nullptr, "Bad file format");
  QCOMPARE(shown, QString("Bad file format"));
}

void GuiPlatformTest::lineBreaksGiveSeveralCentredLines() {
  MessageDialog one(nullptr, kor::MessageKind::Information, "Ranking loaded");
  MessageDialog three(nullptr, kor::MessageKind::Information, "Ranking\nloaded\nagain");
  auto* oneText = one.findChild<QLabel*>("messageText");
  auto* threeText = three.findChild<QLabel*>("messageText");
  QVERIFY(threeText->alignment() & Qt::AlignHCenter);
  // Neither dialog is shown, as the label can work out its height for a given width without that.
  // The bound of three line heights leaves the short text room to wrap into two lines.
  const int width = 200;
  const int line = threeText->fontMetrics().height();
  QVERIFY(threeText->heightForWidth(width) >= 3 * line);
  QVERIFY(oneText->heightForWidth(width) < 3 * line);
}

void GuiPlatformTest::ownDialogsBelongToTheirOwner() {
  QWidget owner;
  owner.show();
  QWidget* parentSeen = nullptr;
  ModalAnswerer answerer;
  answerer.When(
      "the question", [](QWidget*) { return true; },
      [&](QWidget* modal) {
        // Read while the question is open; the pointer is only compared later, not followed.
        parentSeen = modal->parentWidget();
        PressButton(modal, "yesButton");
      });
  QCOMPARE(AskYesNo(OwnerOf(&owner), "Stop calculation?"), 1);
  QCOMPARE(parentSeen, &owner);
}

void GuiPlatformTest::stopPollCountsLeftPressesAndLetsPaintThrough() {
  PaintCounter window;
  window.resize(100, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Handles what showing the window left in the queue, so the poll below starts with the events
  // posted here.
  QCoreApplication::processEvents();
  // The events are posted, not sent, so they wait in the queue until the poll takes them. Qt owns
  // a posted event and deletes it, hence the bare new.
  const auto press = [&window](Qt::MouseButton button) {
    QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
                                                         button, button, Qt::NoModifier));
  };
  press(Qt::LeftButton);
  press(Qt::RightButton);
  press(Qt::LeftButton);
  window.paints = 0;
  // Only asks for a repaint. The count stays 0 until something handles events, and here that is
  // the poll.
  window.update();
  bool timerRan = false;
  // A zero timer fires only when events are processed, so timerRan shows that the poll lets timers
  // through.
  QTimer::singleShot(0, [&timerRan] { timerRan = true; });
  // Left, right, left were posted: the right press doesn't count, which gives 2.
  QCOMPARE(kor::CurrentPlatform().PollStopRequests(false), 2);
  QVERIFY(window.paints > 0);
  QVERIFY(timerRan);
  // The presses were used up by the first poll, so none is counted twice.
  QCOMPARE(kor::CurrentPlatform().PollStopRequests(false), 0);
}

void GuiPlatformTest::stopPollDropsOtherInput() {
  QLineEdit edit;
  edit.show();
  QVERIFY(QTest::qWaitForWindowExposed(&edit));
  QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  QCoreApplication::postEvent(&edit, new QCloseEvent);
  QCOMPARE(kor::CurrentPlatform().PollStopRequests(true), 0);
  // If the poll had merely put the key and the close event off, they would arrive here and the
  // text would become "a".
  QCoreApplication::processEvents();
  QCOMPARE(edit.text(), QString());
  QVERIFY(edit.isVisible());
  // Outside a poll the same input arrives.
  QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  QCoreApplication::processEvents();
  QCOMPARE(edit.text(), QString("a"));
}

void GuiPlatformTest::waitCursorShowsAndRestores() {
  QVERIFY(!QGuiApplication::overrideCursor());
  {
    // The braces bound the life of the wait cursor: leaving them restores the pointer, which the
    // last check relies on.
    kor::WaitCursor wait;
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A question during the wait gets the ordinary pointer, and the wait cursor comes back.
    Qt::CursorShape during = Qt::WaitCursor;
    ModalAnswerer answerer;
    answerer.When(
        "the question", [](QWidget*) { return true; },
        [&during](QWidget* modal) {
          during = QGuiApplication::overrideCursor()->shape();
          PressButton(modal, "noButton");
        });
    QCOMPARE(AskYesNo(nullptr, "Stop calculation?"), 0);
    // The variable starts as the wait cursor, so this also fails if the reply never ran.
    QCOMPARE(during, Qt::ArrowCursor);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  QVERIFY(!QGuiApplication::overrideCursor());
}


// An array read outside its elements, on the window thread or on a worker,
// shows its fault in the system box once the window thread gets to it.
void GuiPlatformTest::indexFaultsOfTheCodeOpenTheErrorBoxOnTheWindowThread() {
  ModalAnswerer answerer;
  answerer.Press("Error!:  Index err : 3", "OK").Press("Error!:  Index err : 7", "OK");
  CheckedArray<int> a;
  a.Produce(2);
  (void)a[3];
  std::thread worker([&a] { (void)a[7]; });
  // The window thread is blocked in join, so the worker can't wait for the box to be answered. It
  // has to hand its fault over and end, or the test would hang here.
  worker.join();
  // Keeps running the event loop until both boxes are answered, and expects them in the order of
  // the reads.
  QTRY_COMPARE(answerer.answered, (QStringList{"Error!:  Index err : 3", "Error!:  Index err : 7"}));
  QVERIFY(answerer.unexpected.isEmpty());
}

QTEST_MAIN(GuiPlatformTest)
#include "gui_platform_test.moc"

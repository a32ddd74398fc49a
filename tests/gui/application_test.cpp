// Start-up: the application's name and icon, the GUI's port in force, the main
// window maximised with the problem file of the command line loaded, and a
// file of the command line that is missing reported without ending the start.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/main_window.h"
#include "app/my_app.h"
#include "app/ribbon.h"
#include "desktop/gui_platform.h"
#include "desktop/problem_document.h"
#include "desktop/program_settings.h"
#include "support/modal_answerer.h"

namespace {
const char* kExample = KOR_EXAMPLES_DIR "/flat.kor";
// A file the command line names that is not there: reported, and the start goes on.
const char* kMissing = "/nonexistent/missing.kor";
}

class ApplicationTest : public QObject {
  Q_OBJECT
 public:
  explicit ApplicationTest(KorApplication& app) : app_(app) {}

 private slots:
  void startsMaximisedOnTheGivenProblem();

 private:
  KorApplication& app_;
};

void ApplicationTest::startsMaximisedOnTheGivenProblem() {
  ModalAnswerer answerer;
  answerer.Press(QString("Error: Can't open %1: No such file or directory").arg(kMissing), "OK");
  QCOMPARE(QApplication::applicationName(), QString("KOR Plus"));
  QCOMPARE(QApplication::organizationName(), QString("KOR Plus"));
  QVERIFY(!QApplication::windowIcon().isNull());
  QVERIFY(dynamic_cast<GuiPlatform*>(&kor::CurrentPlatform()));

  Qt::WindowStates state;
  std::string file;
  QString shown;
  // Once the start is done: the window up, the files of the command line opened.
  QTimer started;
  QObject::connect(&started, &QTimer::timeout, [&] {
    MainWindow* window = app_.Window();
    if (!window || QApplication::activeModalWidget() || window->FileName().empty()) return;
    started.stop();
    state = window->windowState();
    file = window->FileName();
    shown = window->Ribbon().ShownText();
    QCoreApplication::exit(7);
  });
  started.start(20);
  QCOMPARE(app_.Run(), 7);
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ") + " / " + answerer.unexpected.join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QVERIFY(state & Qt::WindowMaximized);
  QCOMPARE(file, std::string(kExample));
  QCOMPARE(shown, QString(kExample));
  QCOMPARE(app_.Window()->Document().problem().alternativeCount, 10);
}

int main(int argc, char** argv) {
  // The window's place and the recent files go to the tests' own settings, and
  // no recovery copy of the user's is offered.
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  ProgramSettings().clear();
  // The program sees its own command line: the files to open.
  std::vector<char*> args{argv[0], const_cast<char*>(kMissing), const_cast<char*>(kExample), nullptr};
  int count = 3;
  KorApplication app(count, args.data());
  ApplicationTest test(app);
  // QtTest reads its own options from the real command line.
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"

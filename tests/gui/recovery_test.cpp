// Unsaved work survives a crash: the program keeps a copy of it, readable by
// the user alone, and offers it on the next start; a save or an orderly end
// removes the copy. The crash is real: this program runs itself as the GUI
// that makes the edits and kills it with SIGKILL.
#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/main_window.h"
#include "desktop/gui_platform.h"
#include "desktop/recovery.h"
#include "desktop/work_digest.h"
#include "files/problem_file.h"
#include "model/problem.h"
#include "model/problem_snapshot.h"
#include "solver/solve_session.h"
#include "support/modal_answerer.h"
#include "support/work.h"

namespace {

// The child's arguments: make the edits on this problem file, then wait to be killed.
constexpr const char* kEditAndWait = "--edit-and-wait";
constexpr const char* kEdited = "edited";

// The edits of the crashed session: a ranking, a solve whose model is
// accepted, a renamed alternative. The same in every process.
bool MakeTheEdits(ProblemDocument& work) {
  RankAsStep(work, {2, 6, 0, 3, 7}, {0, 1, 0, 1, 0});
  Problem copy;
  ProblemSnapshot::Of(work.problem()).RestoreInto(copy);
  SolveControl quiet;
  quiet.message = [](kor::MessageKind, const std::string&) { return 1; };
  if (!CheckSolvable(copy, quiet)) return false;
  const SolveReport report = SolveSession(copy, SolveOptions{}, quiet).Run();
  if (report.outcome != SolveOutcome::Accepted || !report.model) return false;
  work.AcceptModel(*report.model);
  return work.Record("Rename alternative", [&work] { work.problem().alternatives[1].SetName("Riverside attic"); });
}

QStringList RankingOf(const Problem& problem) {
  QStringList entries;
  for (int k = 0; k < problem.ranking.entryCount; ++k)
    entries << QString::fromStdString(problem.alternatives[size_t(problem.ranking.alternativeIndex[k])].Name) + "/" +
                   QString::number(problem.ranking.classFlag[k]);
  return entries;
}

std::vector<std::vector<float>> FunctionsOf(const Problem& problem) {
  std::vector<std::vector<float>> functions;
  for (int j = 0; j < problem.criteriaInUse; ++j) {
    const Criterion& c = problem.criteria[size_t(j)];
    functions.emplace_back(c.utilities.Row, c.utilities.Row + c.utilities.VarNumber);
  }
  return functions;
}

mode_t ModeOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

QStringList CopiesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("work-*.xml")}, QDir::Files);
}

// The child: the GUI with the problem open, edited, then idle until it is killed.
int EditAndWait(int argc, char** argv, const char* problemFile) {
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  GuiPlatform platform;
  MainWindow window;
  window.show();
  if (!window.OpenProblem(problemFile) || !MakeTheEdits(window.Document())) return 3;
  std::printf("%s\n", kEdited);
  std::fflush(stdout);
  return app.exec();
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;
  QTemporaryDir state_;
  QString Folder() const { return state_.path() + "/korplus/recovery"; }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
    QCOMPARE(RecoveryFolder(), Folder());
  }
  void cleanup() {
    for (const LeftRecovery& copy : LeftRecoveries()) ForgetRecovery(copy);
  }
  void aKilledSessionsWorkIsRestoredExactly();
  void aSaveOrAnOrderlyEndRemovesTheCopy_data();
  void aSaveOrAnOrderlyEndRemovesTheCopy();
  void aCopyStillBeingWrittenIsNotOffered();
  void aDeclinedCopyIsRemoved();
};

void RecoveryTest::aKilledSessionsWorkIsRestoredExactly() {
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), "flat.kor");
  QProcess gui;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_STATE_HOME", state_.path());
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  gui.setProcessEnvironment(environment);
  gui.start(QCoreApplication::applicationFilePath(), {kEditAndWait, QString::fromStdString(path)});
  QVERIFY(gui.waitForStarted());
  QByteArray said;
  QTRY_VERIFY_WITH_TIMEOUT((said += gui.readAllStandardOutput()).contains(kEdited) || gui.state() == QProcess::NotRunning,
                           30000);
  QVERIFY2(gui.state() == QProcess::Running, gui.readAllStandardError().constData());
  // Ten seconds after the last edit the copy is there; then the program dies without a word.
  QTest::qWait(10000);
  ::kill(static_cast<pid_t>(gui.processId()), SIGKILL);
  QVERIFY(gui.waitForFinished(10000));
  QCOMPARE(gui.exitStatus(), QProcess::CrashExit);

  const QStringList copies = CopiesIn(Folder());
  QCOMPARE(copies.size(), 1);
  const QString copyFile = QDir(Folder()).filePath(copies.first());
  QCOMPARE(ModeOf(copyFile), mode_t(0600));
  QCOMPARE(ModeOf(Folder()), mode_t(0700));

  // What the killed session held, made again here.
  MainWindow edited;
  QVERIFY(edited.OpenProblem(path));
  QVERIFY(MakeTheEdits(edited.Document()));
  const Problem& expected = edited.Document().problem();

  // The next start offers the work.
  MainWindow window;
  QString asked;
  ModalAnswerer answerer;
  answerer.When(
      "the restore question", [](QWidget* w) { return DescribeModal(w).startsWith("Question: KOR+ closed"); },
      [&asked](QWidget* w) {
        asked = DescribeModal(w);
        PressButton(w, "yesButton");
      });
  QVERIFY(window.OfferRecovery());
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QVERIFY2(QRegularExpression(R"(^Question: KOR\+ closed without saving flat\.kor\. Restore the work of \d\d:\d\d\?$)")
               .match(asked)
               .hasMatch(),
           qPrintable(asked));
  const Problem& restored = window.Document().problem();
  QVERIFY(DigestOf(restored) == DigestOf(expected));
  QCOMPARE(RankingOf(restored), RankingOf(expected));
  QCOMPARE(restored.alternatives[1].Name, std::string("Riverside attic"));
  QCOMPARE(restored.modelAccepted, 1);
  QVERIFY(FunctionsOf(restored) == FunctionsOf(expected));
  QCOMPARE(window.Document().Status(), ModelStatus::DefaultThreshold);
  // Under its own file, unsaved where it was unsaved.
  QCOMPARE(window.FileName(), path);
  QVERIFY(window.isWindowModified());
  QCOMPARE(window.Document().UnsavedText(), QString("The problem, the ranking and the model of flat.kor are not saved."));
  // The copy left behind is the document's now: gone from the folder, offered no more.
  QVERIFY(!QFileInfo::exists(copyFile));
  QVERIFY(LeftRecoveries().empty());
}

// A copy is written within seconds of a change, and a clean save, an undo back
// to the saved state or an orderly end of the document removes it.
void RecoveryTest::aSaveOrAnOrderlyEndRemovesTheCopy_data() {
  QTest::addColumn<QString>("end");
  QTest::newRow("saved") << "save";
  QTest::newRow("undone") << "undo";
  QTest::newRow("closed, changes discarded") << "close";
}

void RecoveryTest::aSaveOrAnOrderlyEndRemovesTheCopy() {
  QFETCH(QString, end);
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), "flat.kor");
  auto window = std::make_unique<MainWindow>();
  QVERIFY(window->OpenProblem(path));
  ProblemDocument& work = window->Document();
  QVERIFY(work.RecoveryFile().isEmpty());
  QVERIFY(work.Record("Rename", [&work] { work.problem().alternatives[0].SetName("Loft"); }));
  // The timer writes it within seconds of the change (waited for once; the
  // other rows ask for it at once).
  if (end == "save")
    QTRY_VERIFY_WITH_TIMEOUT(!work.RecoveryFile().isEmpty(), 10000);
  else
    QVERIFY(work.WriteRecovery());
  const QString copy = work.RecoveryFile();
  QVERIFY(QFileInfo::exists(copy));
  QCOMPARE(ModeOf(copy), mode_t(0600));
  if (end == "save") {
    QVERIFY(window->SaveProblem());
  } else if (end == "undo") {
    work.Stack().undo();
  } else {
    ModalAnswerer answerer;
    answerer.Press("Question: The problem of flat.kor is not saved.", "discardButton");
    QVERIFY(window->close());
    window.reset();
  }
  QVERIFY(!QFileInfo::exists(copy));
  QVERIFY(CopiesIn(Folder()).isEmpty());
}

// A copy whose program still runs (its lock is held) is not left behind.
void RecoveryTest::aCopyStillBeingWrittenIsNotOffered() {
  MainWindow running;
  QVERIFY(running.OpenProblem(ExampleAlone()));
  ProblemDocument& work = running.Document();
  QVERIFY(work.Record("Rename", [&work] { work.problem().alternatives[0].SetName("Loft"); }));
  QVERIFY(work.WriteRecovery());
  QCOMPARE(CopiesIn(Folder()).size(), 1);
  QVERIFY(LeftRecoveries().empty());
  MainWindow next;
  ModalAnswerer answerer(500);
  QVERIFY(!next.OfferRecovery());
  QVERIFY(answerer.answered.isEmpty() && answerer.unexpected.isEmpty());
}

// No to the question removes the copy: it is asked once.
void RecoveryTest::aDeclinedCopyIsRemoved() {
  Problem problem;
  QVERIFY(LoadProblem(problem, ExampleAlone()));
  {
    // A copy as a crashed session leaves it: written, its lock gone with its program.
    RecoveryCopy left(Folder());
    RecoveryNote note;
    note.problemFile = "/data/flat.kor";
    QVERIFY(left.Write(problem, FittedModel{}, note));
  }
  QCOMPARE(LeftRecoveries().size(), size_t(1));
  MainWindow window;
  ModalAnswerer answerer;
  answerer.When(
      "the restore question", [](QWidget* w) { return DescribeModal(w).startsWith("Question: KOR+ closed"); },
      [](QWidget* w) { PressButton(w, "noButton"); });
  QVERIFY(!window.OfferRecovery());
  QCOMPARE(answerer.answered.size(), 1);
  QVERIFY(CopiesIn(Folder()).isEmpty());
  QCOMPARE(window.Document().problem().alternativeCount, 0);
  QVERIFY(!window.isWindowModified());
}

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], kEditAndWait) == 0) return EditAndWait(argc, argv, argv[i + 1]);
  QApplication app(argc, argv);
  RecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"

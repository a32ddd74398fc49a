// The one document every window reads the current model from: its undo steps
// and signals, and what the windows show after the model changed elsewhere.
#include <QAbstractButton>
#include <QPushButton>
#include <QAbstractItemView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QDateTime>
#include <QFile>
#include <QtTest>
#include <optional>

#include "app/interchange_menu.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/problem_edits.h"
#include "app/ribbon.h"
#include "app/ribbon.h"
#include "app/performance_table_model.h"
#include "app/performance_table_view.h"
#include "app/problem_desk.h"
#include "desktop/problem_document.h"
#include "dialog_probes.h"
#include "files/xmcda_file.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "results/final_ranking_dialog.h"
#include "support/work.h"
#include "support/modal_answerer.h"
#include "support/notices.h"
#include "support/scripted_file_chooser.h"
#include "workspace_fixture.h"

namespace {

// Two criteria on [0, 10]; A is better than B on both, so a taller Comfort
// keeps the order and only raises the utilities.
void TwoAlternatives(Problem& problem) {
  // The utilities belong to the breakpoints 0, 5 and 10, listed from the worst value to the best.
  // B has the worst Price, worth 0, and Comfort 5, the middle breakpoint, worth 0.1, so the table
  // must show it as 0.100.
  MakeModel(problem, {{"Price", 0, {0, 0.2f, 0.4f}}, {"Comfort", 1, {0, 0.1f, 0.2f}}}, {{0, 10}, {10, 5}}, {0, 1});
}

// Every text an item view or a list of the widget shows.
QStringList ShownTexts(QWidget& widget) {
  // findChildren reaches nested widgets but leaves out the widget itself. The texts come from each
  // view's model, so rows scrolled out of sight count too.
  QStringList texts;
  for (auto* view : widget.findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* model = view->model();
    if (!model) continue;
    for (int r = 0; r < model->rowCount(); ++r)
      for (int c = 0; c < model->columnCount(); ++c) texts << model->index(r, c).data().toString();
  }
  return texts;
}

bool AnyContains(const QStringList& texts, const QString& part) {
  return std::any_of(texts.begin(), texts.end(), [&part](const QString& t) { return t.contains(part); });
}

}  // namespace

class ProblemDocumentTest : public QObject {
  Q_OBJECT
  FakePlatform platform_;

 private slots:
  void editsAreStepsThatSignal();
  void anEditThatDropsTheModelMakesItStale();
  void replacingStartsAFreshHistory();
  void leavingTheWorkspaceShowsTheReshapedModelEverywhere();
  void anEditThatDropsTheModelSaysSoAndUndoBringsItBack();
  void unsavedPartsAreNamed_data();
  void unsavedPartsAreNamed();
  void savingUnchangedWorkWritesTheSameBytes();
  void aWindows1252ProblemSavesBackInItsOwnBytes();
  void aFileThatIsRefusedLeavesTheWorkAsItWas();
  void aRankingOrModelLeftFromBeforeIsNotTheProblemsAnyMore();
};

void ProblemDocumentTest::editsAreStepsThatSignal() {
  ProblemDocument document;
  TwoAlternatives(document.problem());
  TakeAsWork(document, ModelStatus::DefaultThreshold);
  QSignalSpy edited(&document, &ProblemDocument::edited);
  QSignalSpy changed(&document, &ProblemDocument::changed);
  QSignalSpy modified(&document, &ProblemDocument::modifiedChanged);
  // A change that changes nothing records nothing and says nothing.
  QVERIFY(!document.Record("Nothing", [] {}));
  QCOMPARE(edited.count(), 0);
  QVERIFY(document.Record("Edit value", [&] { document.problem().alternatives[0][0] = 3; }));
  QCOMPARE(document.Stack().count(), 1);
  QVERIFY(document.Modified());
  QCOMPARE(modified.count(), 1);
  document.Stack().undo();
  QCOMPARE(document.problem().alternatives[0][0], 0.0f);
  QVERIFY(!document.Modified());
  QCOMPARE(edited.count(), 2);
  QCOMPARE(changed.count(), 2);
}

void ProblemDocumentTest::anEditThatDropsTheModelMakesItStale() {
  ProblemDocument document;
  TwoAlternatives(document.problem());
  TakeAsWork(document, ModelStatus::DefaultThreshold);
  QSignalSpy stale(&document, &ProblemDocument::modelStaleChanged);
  // An edit that keeps the model does not make it stale.
  QVERIFY(document.Record("Rename", [&] { document.problem().alternatives[0].SetName("Z"); }));
  QVERIFY(!document.ModelStale());
  QVERIFY(document.Record("Edit value", [&] {
    document.problem().alternatives[0][0] = 3;
    document.problem().modelAccepted = 0;
  }));
  QVERIFY(document.ModelStale());
  QCOMPARE(stale.count(), 1);
  document.Stack().undo();
  QCOMPARE(document.problem().modelAccepted, 1);
  QVERIFY(!document.ModelStale());
  document.Stack().redo();
  QVERIFY(document.ModelStale());
  // A new model ends it.
  AcceptAsStep(document);
  QVERIFY(!document.ModelStale());
  QCOMPARE(stale.count(), 4);
}

void ProblemDocumentTest::replacingStartsAFreshHistory() {
  ProblemDocument document;
  TwoAlternatives(document.problem());
  TakeAsWork(document, ModelStatus::DefaultThreshold);
  QVERIFY(document.Record("Edit value", [&] { document.problem().alternatives[0][0] = 3; }));
  QSignalSpy named(&document, &ProblemDocument::fileNameChanged);
  QSignalSpy replaced(&document, &ProblemDocument::replaced);
  TakeAsWork(document, ModelStatus::None, {}, "/data/flat.kor");
  QCOMPARE(document.Stack().count(), 0);
  QVERIFY(!document.Modified());
  QCOMPARE(document.ShownName(), QString("flat.kor"));
  QCOMPARE(named.count(), 1);
  QCOMPARE(replaced.count(), 1);
  TakeAsWork(document, ModelStatus::None, {}, "/data/flat.kor");
  QCOMPARE(named.count(), 1);
}

void ProblemDocumentTest::leavingTheWorkspaceShowsTheReshapedModelEverywhere() {
  MainWindow window;
  TwoAlternatives(window.Document().problem());
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  PerformanceTableView* table = window.Desk().Table();
  PerformanceTableModel* model = table->TableModel();
  QVERIFY(model->UtilityColumn() >= 0);
  const auto utilityShown = [model](int row) { return model->index(row, model->UtilityColumn()).data().toString(); };
  QCOMPARE(utilityShown(1), QString("0.100"));

  window.ShowF();
  QPointer<FunctionWorkspace> frame = qobject_cast<FunctionWorkspace*>(window.Workspace());
  QVERIFY(frame);
  // Comfort's middle breakpoint, B's value, raised from 0.1 to 0.15.
  frame->Session().ActChild = 1;
  frame->Change();
  UtilityChart* chart = frame->Chart(1);
  chart->ButDown = 1;
  chart->BreakToMove = 1;
  chart->ChangeFunction(0.15f);
  QCOMPARE(window.Document().problem().criteria[1].utilities[1], 0.15f);
  ModalAnswerer answerer;
  frame->Exit();
  QTRY_VERIFY(!frame);
  QVERIFY(answerer.unexpected.isEmpty());

  // The main window's table.
  QTRY_COMPARE(utilityShown(1), QString("0.150"));
  QCOMPARE(model->index(0, model->RankColumn()).data().toInt(), 1);
  QCOMPARE(model->index(1, model->RankColumn()).data().toInt(), 2);

  // The final ranking.
  QStringList ranking;
  OnDialog<FinalRankingDialog>(answerer, "the final ranking", [&ranking](FinalRankingDialog& dialog) {
    ranking = ShownTexts(dialog);
    dialog.reject();
  });
  window.UseF();
  QVERIFY2(AnyContains(ranking, "0.150"), qPrintable(ranking.join(" | ")));
  QVERIFY(!AnyContains(ranking, "0.100"));

  // An XMCDA export.
  QTemporaryDir dir;
  const std::string xml = dir.filePath("flat.xml").toStdString();
  ScriptedFileChooser chooser;
  chooser.answers.push_back(xml);
  ExportXmcdaCommand(window);
  QCOMPARE(window.Ribbon().NoticeText(), QString("Problem, ranking and model exported."));
  Problem back;
  QVERIFY(ImportXmcda(back, {xml}));
  QCOMPARE(back.modelAccepted, 1);
  QVERIFY(qAbs(back.criteria[1].utilities[1] - 0.15f) < 1e-4f);
}

void ProblemDocumentTest::anEditThatDropsTheModelSaysSoAndUndoBringsItBack() {
  MainWindow window;
  TwoAlternatives(window.Document().problem());
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  PerformanceTableModel* model = window.Desk().Table()->TableModel();
  const auto header = [model](int column) { return model->headerData(column, Qt::Horizontal).toString(); };
  const auto utility = [model](int row) { return model->index(row, model->UtilityColumn()).data().toString(); };
  const QString before = utility(0);
  const QString notice = "The data changed since the model was fitted: solve again, or Undo to get it back";

  QVERIFY(window.Desk().Edits().SetValue(0, 1, "3"));
  QCOMPARE(window.Document().problem().modelAccepted, 0);
  QCOMPARE(window.Ribbon().NoticeText(), notice);
  QTRY_VERIFY(model->ResultsOutOfDate());
  // The results stay in sight, marked as out of date; the model's commands grey.
  QVERIFY(model->UtilityColumn() >= 0);
  QCOMPARE(header(model->UtilityColumn()), QString("Utility (out of date)"));
  QCOMPARE(utility(0), before);
  QVERIFY(model->index(0, model->RankColumn()).data(Qt::FontRole).value<QFont>().italic());
  QVERIFY(!window.ItemEnabled(menu1::kFinalRanking));

  window.Document().Stack().undo();
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  QTRY_VERIFY(!model->ResultsOutOfDate());
  QCOMPARE(header(model->UtilityColumn()), QString("Utility"));
  QCOMPARE(window.Ribbon().NoticeText().contains("Undo to get it back"), false);
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
  // Adding an alternative leaves no results to show for it: the columns go.
  QVERIFY(window.Desk().Edits().AddAlternative("C"));
  QTRY_COMPARE(model->UtilityColumn(), -1);
}

// The question before unsaved work is dropped names what differs from the
// files: the problem, the ranking, the model, or several of them.
void ProblemDocumentTest::unsavedPartsAreNamed_data() {
  QTest::addColumn<QString>("changes");  // v: a value, r: the ranking, m: a model accepted
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("text");
  QTest::newRow("nothing") << "" << "/data/flat.kor" << "";
  QTest::newRow("a value") << "v" << "/data/flat.kor" << "The problem of flat.kor is not saved.";
  QTest::newRow("the ranking") << "r" << "/data/flat.kor" << "The ranking of flat.kor is not saved.";
  QTest::newRow("the ranking and a model") << "rm" << "/data/flat.kor"
                                           << "The ranking and the model of flat.kor are not saved.";
  QTest::newRow("all three") << "vrm" << "/data/flat.kor"
                             << "The problem, the ranking and the model of flat.kor are not saved.";
  QTest::newRow("without a file") << "r" << "" << "The ranking is not saved.";
}

void ProblemDocumentTest::unsavedPartsAreNamed() {
  QFETCH(QString, changes);
  QFETCH(QString, file);
  QFETCH(QString, text);
  ProblemDocument document;
  TwoAlternatives(document.problem());
  document.problem().modelAccepted = 0;
  TakeAsWork(document, ModelStatus::None, {}, file.toStdString());
  if (changes.contains('v')) document.Record("Edit value", [&] { document.problem().alternatives[0][0] = 3; });
  if (changes.contains('r')) RankAsStep(document, {1, 0}, {0, 1});
  if (changes.contains('m')) AcceptAsStep(document);
  QCOMPARE(document.UnsavedText(), text);
  QCOMPARE(document.Modified(), !text.isEmpty());
  // Undoing every change leaves nothing unsaved.
  while (document.Stack().canUndo()) document.Stack().undo();
  QVERIFY(!document.Modified());
  QCOMPARE(document.UnsavedText(), QString());
}

// A work read and saved unchanged is written byte for byte as it was read.
void ProblemDocumentTest::savingUnchangedWorkWritesTheSameBytes() {
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), "flat.kor", {"flat.r01", "flat.f01"});
  MainWindow window;
  QVERIFY(window.OpenProblem(path));
  QCOMPARE(window.Document().ModelFile(), folder.filePath("flat.f01").toStdString());
  // Written, not skipped: the files are new.
  for (const char* name : {"flat.kor", "flat.r01", "flat.f01"}) QVERIFY(QFile::remove(folder.filePath(name)));
  QVERIFY(window.Document().Save());
  for (const char* name : {"flat.kor", "flat.r01", "flat.f01"}) {
    QFile written(folder.filePath(name)), example(QString(KOR_EXAMPLES_DIR "/") + name);
    QVERIFY(written.open(QIODevice::ReadOnly) && example.open(QIODevice::ReadOnly));
    QVERIFY2(written.readAll() == example.readAll(), name);
  }
}

// A problem whose names the older program wrote in Windows-1252 (with bytes
// that Windows-1252 leaves undefined) saves back byte for byte, also after an
// edit that was undone; a name added is written in the same encoding.
void ProblemDocumentTest::aWindows1252ProblemSavesBackInItsOwnBytes() {
  QTemporaryDir folder;
  const QByteArray name("Pr\xe9x\x81\x9d"), unit("\x80");
  QByteArray bytes("\x07KOR*1.0\0\x05" "CrTab\0\x01\0", 18);
  bytes += char(name.size()) + name + '\0' + char(unit.size()) + unit + '\0' + QByteArray("\x02\x01", 2);
  bytes += QByteArray("\x05" "AlTab\0\x01\0\x04" "Caf\xe9\0\x01\0", 17) + QByteArray(4, '\0') + QByteArray("\x02Ok\0", 4);
  const QString path = folder.filePath("old.kor");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  MainWindow window;
  QVERIFY(window.OpenProblem(path.toStdString()));
  QCOMPARE(window.Document().problem().alternatives[0].Name, std::string("Caf\xc3\xa9"));
  QVERIFY(window.Desk().Edits().RenameAlternative(0, QString::fromUtf8("Z\u00fcrich")));
  window.Document().Stack().undo();
  QVERIFY(QFile::remove(path));
  QVERIFY(window.Document().Save());
  QFile written(path);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), bytes);
}

// A file that cannot be read leaves the work as it was, its file and its steps with it.
void ProblemDocumentTest::aFileThatIsRefusedLeavesTheWorkAsItWas() {
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), "flat.kor");
  const std::string cut = folder.filePath("cut.kor").toStdString();
  {
    QFile whole(QString::fromStdString(path)), part(QString::fromStdString(cut));
    QVERIFY(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
    part.write(whole.readAll().chopped(20));
  }
  MainWindow window;
  QVERIFY(window.OpenProblem(path));
  QVERIFY(window.Desk().Edits().RenameAlternative(0, "Loft"));
  ModalAnswerer answerer;
  answerer.Press("Question: The problem of flat.kor is not saved.", "discardButton");
  platform_.messages.clear();
  QVERIFY(!window.OpenProblem(cut));
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ") + " / " + answerer.unexpected.join("; ")));
  QCOMPARE(platform_.Texts(), std::vector<std::string>{"Can't read the alternatives of the file\n" + cut +
                                                       "\nalternative 10: the file ends inside the record"});
  QCOMPARE(window.Document().problem().alternativeCount, 10);
  QCOMPARE(window.Document().problem().alternatives[0].Name, std::string("Loft"));
  QCOMPARE(window.FileName(), path);
  QCOMPARE(window.Document().Stack().count(), 1);
}

// A save of a problem without a ranking writes no ranking file: the one left
// from an earlier save is older than the problem file then, and is not opened
// with it any more.
void ProblemDocumentTest::aRankingOrModelLeftFromBeforeIsNotTheProblemsAnyMore() {
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), "flat.kor", {"flat.r01", "flat.f01"});
  MainWindow window;
  QVERIFY(window.OpenProblem(path));
  QCOMPARE(window.Document().problem().ranking.entryCount, 5);
  platform_.defaultAnswer = 1;  // Yes to "Destroy ranking ?"
  window.ClearRanking();
  platform_.defaultAnswer = 0;
  QCOMPARE(window.Document().UnsavedText(), QString("The ranking and the model of flat.kor are not saved."));
  // The companions as an earlier save left them, a minute ago.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
  for (const char* name : {"flat.r01", "flat.f01"}) {
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(before, QFileDevice::FileModificationTime));
  }
  const std::optional<QString> written = window.Document().Save();
  QVERIFY(written);
  QCOMPARE(*written, QString("Saved flat.kor"));
  MainWindow again;
  QVERIFY(again.OpenProblem(path));
  QCOMPARE(again.Document().problem().ranking.entryCount, 0);
  QCOMPARE(again.Document().problem().modelAccepted, 0);
  QVERIFY(again.Document().RankingFile().empty());
}

QTEST_MAIN(ProblemDocumentTest)
#include "problem_document_test.moc"

// The one document every window reads the current model from: its undo steps
// and signals, and what the windows show after the model changed elsewhere.
#include <QAbstractButton>
#include <QPushButton>
#include <QAbstractItemView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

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
  MakeModel(problem, {{"Price", 0, {0, 0.2f, 0.4f}}, {"Comfort", 1, {0, 0.1f, 0.2f}}}, {{0, 10}, {10, 5}}, {0, 1});
}

// Every text an item view or a list of the widget shows.
QStringList ShownTexts(QWidget& widget) {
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

QTEST_MAIN(ProblemDocumentTest)
#include "problem_document_test.moc"

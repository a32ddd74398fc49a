// The chart windows of the function workspace as a user meets them: their own
// icon and cross-hair cursor, and what the workspace's Load says of a file whose
// ranking names an alternative the problem does not have.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "files/problem_file.h"
#include "files/function_file.h"
#include "functions/chart_export.h"
#include "functions/chart_image_dialog.h"
#include "functions/chart_look.h"
#include "functions/compensation_dialog.h"
#include "functions/control_panel.h"
#include "functions/utility_chart.h"
#include "functions/utility_chart_painter.h"
#include "functions/workspace.h"
#include "app/main_window.h"
#include "app/problem_desk.h"
#include "app/problem_edits.h"
#include "model/problem.h"
#include "model/problem_snapshot.h"
#include "dialog_driving.h"
#include "support/modal_answerer.h"
#include "support/on_screen.h"
#include "support/fake_platform.h"
#include "support/scripted_file_chooser.h"
#include "support/work.h"

namespace {

const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

void LoadModel(Problem& problem) {
  QVERIFY(LoadProblem(problem, kExample));
  QVERIFY(LoadFunctionFile(problem, kFunction));
  AdoptLoadedModel(problem);
}

// Two gain criteria of weight one half each, and A (best on both) ranked above
// B (worst on both): every transfer between the maxima keeps Kendall at 1.
void TwoHalves(Problem& problem) {
  QVERIFY(problem.Produce(2, 2));
  for (int j = 0; j < 2; ++j) {
    Criterion& c = problem.criteria[j];
    c.Define(j == 0 ? "Price" : "Comfort");
    c.Breaks = 3;
    QVERIFY(c.breakpoints.Produce(3) && c.utilities.Produce(3));
    for (int i = 0; i < 3; ++i) {
      c.breakpoints[i] = static_cast<float>(i);
      c.utilities[i] = 0.25f * static_cast<float>(i);
    }
  }
  problem.alternatives[0].SetName("A");
  problem.alternatives[1].SetName("B");
  for (int j = 0; j < 2; ++j) {
    problem.alternatives[0][j] = 2;
    problem.alternatives[1][j] = 0;
  }
  QVERIFY(problem.ranking.Allocate(2));
  problem.ranking.alternativeIndex[0] = 0;
  problem.ranking.alternativeIndex[1] = 1;
  problem.ranking.classFlag[0] = 0;
  problem.ranking.classFlag[1] = 1;
  problem.criteriaInUse = 2;
  problem.modelAccepted = 1;
}

// A workspace on screen with chart n in modification mode.
FunctionWorkspace* OpenModifying(ProblemDocument& work, int n) {
  FunctionWorkspace* frame = OpenWorkspace(work);
  if (!ShowOnScreen(frame, QSize(900, 600))) QTest::qFail("the workspace never came on the screen", __FILE__, __LINE__);
  frame->Session().ActChild = n;
  frame->Change();
  return frame;
}

float KendallOf(Problem& problem) {
  problem.ComputeUtilities();
  return problem.ranking.Kendall();
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An edit of breakpoint b of chart n, as a click on it opens one.
UtilityChart* EditBreakpoint(FunctionWorkspace& frame, int n, int b) {
  frame.Session().ActChild = n;
  frame.Change();
  UtilityChart* chart = frame.Chart(n);
  chart->ButDown = 1;
  chart->BreakToMove = b;
  return chart;
}

QImage ImageOf(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

class ChartWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void chartsCarryTheirIconAndCursor();
  void cursorIsACrossHairOpenAtItsCentre();
  void loadNamesABadAlternativeInTheRanking();
  void workspaceFillsItsArea();
  void undoneStepsAndTransfersGiveTheModelBack_data();
  void undoneStepsAndTransfersGiveTheModelBack();
  void keysSelectAndStepTheBreakpoints();
  void panelShowsTheTransfersResult();
  void workspaceStepsAreTheDocuments();
  void chartImagesTakeTheSizeAndResolutionPicked_data();
  void chartImagesTakeTheSizeAndResolutionPicked();
  void svgGridIsDrawnAsLines();
  void iconizedChartsWrapIntoRowsThatFit();
};

void ChartWindowTest::chartsCarryTheirIconAndCursor() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  LoadModel(problem);
  FunctionWorkspace* frame = OpenWorkspace(work, ModelStatus::DefaultThreshold, {}, kExample);
  QVERIFY(ShowOnScreen(frame, QSize(900, 600)));
  const QImage programIcon = ImageOf(QIcon(":/icons/korplus.png").pixmap(16));
  for (int i = 0; i < frame->CritNumber(); ++i) {
    QMdiSubWindow* window = frame->WindowOf(i);
    const QImage icon = ImageOf(window->windowIcon().pixmap(16));
    QCOMPARE(icon, ImageOf(ChartIconPixmap(16)));
    QVERIFY(icon != programIcon);
    UtilityChart* chart = frame->Chart(i);
    QCOMPARE(chart->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(chart->cursor().hotSpot(), QPoint(16, 16));
    QCOMPARE(ImageOf(chart->cursor().pixmap()), ImageOf(ChartCursorPixmap()));
  }
  // With KOR_SCREENSHOT_DIR set: the workspace, the cursor drawn where it would stand.
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QPixmap shot = frame->grab();
    UtilityChart* chart = frame->Chart(1);
    const QPoint at = chart->mapTo(frame, QPoint(chart->width() / 2, chart->height() / 2));
    QPainter(&shot).drawPixmap(at - chart->cursor().hotSpot(), chart->cursor().pixmap());
    shot.save(QString::fromLocal8Bit(folder) + "/chart_windows.png");
    ChartIconPixmap(48).save(QString::fromLocal8Bit(folder) + "/chart_icon.png");
  }
  frame->Exit();
}

void ChartWindowTest::cursorIsACrossHairOpenAtItsCentre() {
  const QImage cursor = ImageOf(ChartCursorPixmap());
  QCOMPARE(cursor.size(), QSize(32, 32));
  QCOMPARE(qAlpha(cursor.pixel(16, 16)), 0);  // the point under it stays visible
  QCOMPARE(QColor(cursor.pixel(16, 8)), QColor(Qt::black));
  QCOMPARE(QColor(cursor.pixel(24, 16)), QColor(Qt::black));
  QCOMPARE(QColor(cursor.pixel(17, 8)), QColor(Qt::white));  // its edge shows on black
  QCOMPARE(qAlpha(cursor.pixel(8, 8)), 0);
}

void ChartWindowTest::loadNamesABadAlternativeInTheRanking() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  LoadModel(problem);
  QTemporaryDir dir;
  const std::string path = dir.filePath("flat.f02").toStdString();
  QVERIFY(SaveFunctionFile(problem, path));
  // The file ranks Park view flat, which the problem now calls otherwise.
  problem.alternatives[2].SetName("Park side flat");
  FunctionWorkspace* frame = OpenWorkspace(work, ModelStatus::DefaultThreshold, {}, kExample);
  frame->show();
  ScriptedFileChooser chooser;
  chooser.answers.push_back(path);
  frame->LoadF();
  QCOMPARE(platform.Texts(), std::vector<std::string>{"Bad alternative used in ranking\n" + path +
                                                      "\nno alternative of the problem is named \"Park view flat\""});
  QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
  QCOMPARE(frame->Session().FS, ModelStatus::DefaultThreshold);
  frame->Exit();
}

void ChartWindowTest::workspaceFillsItsArea() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  LoadModel(problem);
  FunctionWorkspace* frame = OpenWorkspace(work, ModelStatus::DefaultThreshold, {}, kExample);
  for (const QSize size : {QSize(900, 600), QSize(1280, 900), QSize(700, 500)}) {
    QVERIFY(ShowOnScreen(frame, size));
    const QRect area = frame->Client()->viewport()->rect();
    QRect covered;
    int surface = 0;
    for (int i = 0; i < frame->CritNumber(); ++i) {
      const QRect g = frame->WindowOf(i)->geometry();
      covered |= g;
      surface += g.width() * g.height();
    }
    // Six charts in two rows of three, edge to edge: a pixel or two of rounding at most.
    QVERIFY2(covered.topLeft() == QPoint(0, 0), qPrintable(QString("size %1").arg(size.width())));
    QVERIFY(area.width() - covered.width() < frame->CritNumber());
    QVERIFY(area.height() - covered.height() < 2);
    QVERIFY(surface > area.width() * area.height() * 98 / 100);
  }
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty()) frame->grab().save(QString::fromLocal8Bit(folder) + "/workspace_opened.png");
  frame->Exit();
}

void ChartWindowTest::undoneStepsAndTransfersGiveTheModelBack_data() {
  QTest::addColumn<QString>("edit");
  QTest::newRow("ten steps up") << "up";
  QTest::newRow("ten steps down") << "down";
  QTest::newRow("a transfer of the maximum") << "transfer";
  QTest::newRow("a chosen value") << "value";
}

void ChartWindowTest::undoneStepsAndTransfersGiveTheModelBack() {
  QFETCH(QString, edit);
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  TwoHalves(problem);
  FunctionWorkspace* frame = OpenWorkspace(work);
  QVERIFY(ShowOnScreen(frame, QSize(900, 600)));
  const FunctionSnapshot before = FunctionSnapshot::Of(problem);
  const float kendallBefore = KendallOf(problem);
  // Comfort (chart 1): inner breakpoint 1 between 0 and its maximum.
  int steps = 1;
  if (edit == "up" || edit == "down") {
    UtilityChart* chart = EditBreakpoint(*frame, 1, 1);
    // Ten presses on one breakpoint are one step to undo.
    for (int i = 0; i < 10; ++i) edit == "up" ? chart->MoveUp() : chart->MoveDown();
  } else if (edit == "transfer") {
    UtilityChart* chart = EditBreakpoint(*frame, 1, 2);
    ModalAnswerer answerer;
    answerer.OnWidget("CompensationDialog", [](QWidget* dialog) { PressButton(dialog, "changeButton"); });
    chart->MoveUp();
    QVERIFY2(answerer.Pending().isEmpty(), "the compensation dialog was not asked");
  } else {
    UtilityChart* chart = EditBreakpoint(*frame, 1, 1);
    chart->ChangeFunction(0.3f);
  }
  QUndoStack& stack = frame->FunctionSteps();
  QCOMPARE(stack.count(), steps);
  const FunctionSnapshot after = FunctionSnapshot::Of(problem);
  QVERIFY(!(after == before));
  const float kendallAfter = KendallOf(problem);
  QAction* undo = frame->findChild<QAction*>("undo");
  for (int i = 0; i < steps; ++i) undo->trigger();
  QVERIFY(FunctionSnapshot::Of(problem) == before);
  QVERIFY(SameBits(KendallOf(problem), kendallBefore));
  QVERIFY(stack.isClean());
  for (int i = 0; i < steps; ++i) frame->findChild<QAction*>("redo")->trigger();
  QVERIFY(FunctionSnapshot::Of(problem) == after);
  QVERIFY(SameBits(KendallOf(problem), kendallAfter));
  frame->Exit();
}

void ChartWindowTest::keysSelectAndStepTheBreakpoints() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  TwoHalves(problem);
  FunctionWorkspace* frame = OpenModifying(work, 1);
  UtilityChart* chart = frame->Chart(1);
  // Right opens an edit on the first breakpoint that can move, then the next.
  QTest::keyClick(chart, Qt::Key_Right);
  QCOMPARE(chart->ButDown, 1);
  QCOMPARE(chart->BreakToMove, 1);
  const float before = problem.criteria[1].utilities[1];
  QTest::keyClick(chart, Qt::Key_Up);
  QVERIFY(problem.criteria[1].utilities[1] > before);
  QTest::keyClick(chart, Qt::Key_Down);
  QTest::keyClick(chart, Qt::Key_Down);
  QVERIFY(problem.criteria[1].utilities[1] < before);
  QCOMPARE(frame->FunctionSteps().count(), 1);  // the steps of one breakpoint merge
  QTest::keyClick(chart, Qt::Key_Right);
  QCOMPARE(chart->BreakToMove, 2);
  QTest::keyClick(chart, Qt::Key_Right);  // no breakpoint further right
  QCOMPARE(chart->BreakToMove, 2);
  QTest::keyClick(chart, Qt::Key_Left);
  QCOMPARE(chart->BreakToMove, 1);
  QTest::keyClick(chart, Qt::Key_Left);  // breakpoint 0 is never edited
  QCOMPARE(chart->BreakToMove, 1);
  // The edited breakpoint's handle stands out from the others.
  const auto handle = [&](int b) {
    return PointOfBreak(*chart->DataC, chart->Geometry(), b, problem.criteria[1].utilities[b], chart->MaxUT());
  };
  const QImage image = chart->grab().toImage();
  QVERIFY(image.pixelColor(handle(1)) != image.pixelColor(handle(2)));
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty()) frame->grab().save(QString::fromLocal8Bit(folder) + "/modify_chart.png");
  // Another chart, not in modification, takes no keys.
  QTest::keyClick(frame->Chart(0), Qt::Key_Right);
  QCOMPARE(frame->Chart(0)->ButDown, 0);
  frame->Exit();
}

void ChartWindowTest::panelShowsTheTransfersResult() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  TwoHalves(problem);
  FunctionWorkspace* frame = OpenModifying(work, 1);
  UtilityChart* chart = frame->Chart(1);
  const QPoint p = PointOfBreak(*chart->DataC, chart->Geometry(), 2, problem.criteria[1].utilities[2], chart->MaxUT());
  chart->WMLButtonDown(p.x(), p.y());
  QVERIFY(chart->Button);
  QCOMPARE(chart->Button->findChild<QLabel*>("utilityValue")->text(), QString("0.500"));
  ModalAnswerer answerer;
  answerer.OnWidget("CompensationDialog", [](QWidget* dialog) { PressButton(dialog, "changeButton"); });
  chart->Button->findChild<QPushButton*>("upButton")->click();
  QVERIFY(answerer.Pending().isEmpty());
  QCOMPARE(chart->Button->findChild<QLabel*>("utilityValue")->text(), QString("0.510"));
  QCOMPARE(chart->Button->findChild<QLabel*>("kendallValue")->text(), QString("1.000"));
  frame->Exit();
}

void ChartWindowTest::workspaceStepsAreTheDocuments() {
  FakePlatform platform;
  MainWindow window;
  window.show();
  ProblemDocument& work = window.Document();
  LoadModel(work.problem());
  TakeAsWork(work, ModelStatus::DefaultThreshold, {}, kExample);
  // A step of the main window's before the workspace opens.
  QVERIFY(window.Desk().Edits().RenameAlternative(0, "Loft"));
  const FunctionSnapshot before = FunctionSnapshot::Of(work.problem());
  window.ShowF();
  QPointer<FunctionWorkspace> frame = qobject_cast<FunctionWorkspace*>(window.Workspace());
  QVERIFY(frame);
  QAction* undo = frame->findChild<QAction*>("undo");
  QAction* redo = frame->findChild<QAction*>("redo");
  // The workspace's Undo reaches its own steps only.
  QVERIFY(!undo->isEnabled());
  EditBreakpoint(*frame, 5, 1)->ChangeFunction(0.3f);
  const FunctionSnapshot after = FunctionSnapshot::Of(work.problem());
  QVERIFY(!(after == before));
  QCOMPARE(work.Stack().count(), 2);
  QVERIFY(work.Unsaved().model);
  QVERIFY(undo->isEnabled());
  undo->trigger();
  QVERIFY(FunctionSnapshot::Of(work.problem()) == before);
  QVERIFY(!undo->isEnabled());
  QCOMPARE(work.problem().alternatives[0].Name, std::string("Loft"));
  QVERIFY(redo->isEnabled());
  redo->trigger();
  QVERIFY(FunctionSnapshot::Of(work.problem()) == after);
  // Exit asks nothing: the functions are the document's, asked about when the program closes.
  ModalAnswerer answerer(500);
  frame->Exit();
  QTRY_VERIFY(!frame);
  QVERIFY(answerer.unexpected.isEmpty());
  QVERIFY(work.Modified());
  // The main window's Undo takes back the workspace's step, then its own.
  QAction* mainUndo = window.findChild<QAction*>("undo");
  QVERIFY(mainUndo->isEnabled());
  mainUndo->trigger();
  QVERIFY(FunctionSnapshot::Of(work.problem()) == before);
  mainUndo->trigger();
  QCOMPARE(work.problem().alternatives[0].Name, std::string("Old Town loft"));
  QVERIFY(!work.Modified());
  QVERIFY(platform.Texts().empty());
}

void ChartWindowTest::chartImagesTakeTheSizeAndResolutionPicked_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("dpi");
  QTest::addColumn<QSize>("pixels");
  QTest::newRow("as on the screen") << QSize(360, 280) << 96 << QSize(360, 280);
  QTest::newRow("larger") << QSize(800, 500) << 96 << QSize(800, 500);
  QTest::newRow("for print, twice the resolution") << QSize(600, 400) << 192 << QSize(1200, 800);
  QTest::newRow("300 dpi") << QSize(480, 320) << 300 << QSize(1500, 1000);
}

// The export's dialog hands on the size and resolution picked; a PNG has the
// pixels they make and records its resolution; the whole page is as many
// charts of that size as its grid holds.
void ChartWindowTest::chartImagesTakeTheSizeAndResolutionPicked() {
  QFETCH(QSize, size);
  QFETCH(int, dpi);
  QFETCH(QSize, pixels);
  ModalAnswerer answerer;
  answerer.OnWidget("ChartImageDialog", [&](QWidget* dialog) {
    dialog->findChild<QSpinBox*>("widthEdit")->setValue(size.width());
    dialog->findChild<QSpinBox*>("heightEdit")->setValue(size.height());
    dialog->findChild<QSpinBox*>("resolutionEdit")->setValue(dpi);
    PressButton(dialog, "okButton");
  });
  const auto options = AskChartImageOptions(nullptr, false, QSize(3, 2));
  QVERIFY(options);
  QCOMPARE(options->size, size);
  QCOMPARE(options->dpi, dpi);
  ProblemDocument work;
  Problem& problem = work.problem();
  LoadModel(problem);
  QImage image;
  QVERIFY(image.loadFromData(ChartImage(problem.criteria[0], ChartImageFormat::kPng, options->size, options->dpi), "PNG"));
  QCOMPARE(image.size(), pixels);
  QVERIFY(std::abs(image.dotsPerMeterX() * 0.0254 - dpi) < 1);
  const std::vector<const Criterion*> charts = ChartedCriteria(problem);
  QVERIFY(image.loadFromData(PageImage(charts, ChartImageFormat::kPng, options->size, options->dpi), "PNG"));
  const QSize grid = PageGrid(static_cast<int>(charts.size()));
  QCOMPARE(image.size(), QSize(pixels.width() * grid.width(), pixels.height() * grid.height()));
  // Offered again the next time; cancelled, nothing is exported.
  QSize offered;
  answerer.OnWidget("ChartImageDialog", [&](QWidget* dialog) {
    offered = QSize(dialog->findChild<QSpinBox*>("widthEdit")->value(), dialog->findChild<QSpinBox*>("heightEdit")->value());
    PressButton(dialog, "cancelButton");
  });
  QVERIFY(!AskChartImageOptions(nullptr, false, QSize(1, 1)));
  QCOMPARE(offered, size);
}

// The dotted grid lines of a chart are one line each in an SVG, not a shape per dot.
void ChartWindowTest::svgGridIsDrawnAsLines() {
  ProblemDocument work;
  Problem& problem = work.problem();
  LoadModel(problem);
  const std::vector<const Criterion*> charts = ChartedCriteria(problem);
  const QByteArray svg = PageImage(charts, ChartImageFormat::kSvg, QSize(720, 560));
  int shapes = 0;
  for (const char* tag : {"<path", "<rect", "<polyline", "<line", "<circle", "<ellipse", "<polygon"}) shapes += svg.count(tag);
  // Per chart: margins, axes, arrowheads, ticks, four grid lines and a line per breakpoint, the curve and handles.
  QVERIFY2(shapes < 80 * static_cast<int>(charts.size()), qPrintable(QString::number(shapes)));
  QVERIFY2(svg.size() < 200 * 1024, qPrintable(QString::number(svg.size())));
  QVERIFY(svg.contains("stroke-dasharray"));
}

// In a workspace too narrow for one row of icons (as at 2x scaling), the
// charts iconized by Modify still lie inside it, in as many rows as they need,
// and the chart being modified keeps clear of them.
void ChartWindowTest::iconizedChartsWrapIntoRowsThatFit() {
  ProblemDocument work;
  Problem& problem = work.problem();
  LoadModel(problem);
  FunctionWorkspace* frame = OpenWorkspace(work, ModelStatus::DefaultThreshold, {}, kExample);
  QVERIFY(ShowOnScreen(frame, QSize(500, 600)));
  frame->Session().ActChild = 0;
  frame->Change();
  QCoreApplication::sendPostedEvents();
  const QRect area = frame->Client()->viewport()->rect();
  int icons = 0;
  for (int i = 1; i < frame->CritNumber(); ++i) {
    QMdiSubWindow* window = frame->WindowOf(i);
    QVERIFY(window->isMinimized());
    QVERIFY2(area.contains(window->geometry()), qPrintable(QString::number(i)));
    QVERIFY(!window->geometry().intersects(frame->WindowOf(0)->geometry()));
    for (int j = 1; j < i; ++j) QVERIFY(!window->geometry().intersects(frame->WindowOf(j)->geometry()));
    ++icons;
  }
  QCOMPARE(icons, 5);
  QVERIFY(frame->WindowOf(1)->y() != frame->WindowOf(5)->y());  // more than one row
  frame->Exit();
}

QTEST_MAIN(ChartWindowTest)
#include "chart_window_test.moc"

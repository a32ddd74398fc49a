// The function workspace: its frame and menu, the charts' drawing geometry and
// mouse selection, the breakpoint edit through the panels, and the analysis
// dialogs answered as a user would.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "dialog_probes.h"
#include "functions/bounds_dialog.h"
#include "functions/compensation_dialog.h"
#include "functions/control_panel.h"
#include "functions/jump_dialog.h"
#include "functions/sub_control_panel.h"
#include "functions/transfer_dialog.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "model/problem.h"
#include "support/fake_platform.h"
#include "support/scripted_file_chooser.h"

namespace {

struct Crit {
  const char* name;
  int kind;  // 1 gain, 0 cost
  std::vector<float> utilities;
};

// Criteria on the scale [0, 10] with equally spaced breakpoints; alternatives
// one row of evaluations each; a ranking of the alternatives in this order,
// each in a class of its own.
void MakeModel(MAIN& problem, const std::vector<Crit>& criteria, const std::vector<std::vector<float>>& alternatives,
               const std::vector<int>& ranking) {
  problem.Produce(static_cast<int>(criteria.size()), static_cast<int>(alternatives.size()));
  for (size_t j = 0; j < criteria.size(); ++j) {
    CRIT& c = problem.Crit[j];
    c.CritName = criteria[j].name;
    c.CrKind = criteria[j].kind;
    c.Breaks = static_cast<int>(criteria[j].utilities.size());
    c.Alfa.Produce(c.Breaks);
    c.UTValue.Produce(c.Breaks);
    for (int i = 0; i < c.Breaks; ++i) {
      // Element 0 is the worst value: the top of the scale for a cost criterion.
      const float step = 10.0f * static_cast<float>(i) / static_cast<float>(c.Breaks - 1);
      c.Alfa[i] = c.CrKind == 1 ? step : 10.0f - step;
      c.UTValue[i] = criteria[j].utilities[static_cast<size_t>(i)];
    }
  }
  for (size_t a = 0; a < alternatives.size(); ++a) {
    problem.Alt[a].SetName(std::string(1, static_cast<char>('A' + a)));
    for (size_t j = 0; j < criteria.size(); ++j) problem.Alt[a][static_cast<int>(j)] = alternatives[a][j];
  }
  problem.UCrNumber = static_cast<int>(criteria.size());
  problem.KOROrd.IniAtOnce(static_cast<int>(ranking.size()));
  for (size_t k = 0; k < ranking.size(); ++k) {
    problem.KOROrd.RealIndex[static_cast<int>(k)] = ranking[k];
    problem.KOROrd.ClassPref[static_cast<int>(k)] = static_cast<int>(k % 2);
  }
  problem.FuncOK = 1;
  problem.CalcUtilitys();
}

// Three criteria: A is best on every one, B worst, so no change reorders them.
void ThreeCriteria(MAIN& problem) {
  MakeModel(problem, {{"Price", 0, {0, 0.1f, 0.3f}}, {"", 1, {0, 0.2f, 0.4f, 0.5f}}, {"Comfort", 1, {0, 0.2f}}},
            {{0, 10, 10}, {10, 0, 0}}, {0, 1});
}

QStringList Titles(MDIF& frame) {
  QStringList titles;
  for (int i = 0; i < frame.CritNumber; ++i) titles << frame.WindowOf(i)->windowTitle();
  return titles;
}

QString TextOf(QWidget* parent, const char* id) { return parent->findChild<QLabel*>(id)->text(); }

void Press(QWidget* parent, const char* id) { parent->findChild<QPushButton*>(id)->click(); }

// The click position of breakpoint j of a chart.
QPoint PointOf(UTM& chart, int j) {
  const ChartGeometry g = chart.Geometry();
  return {g.LeftX + GetXForBreak(chart.Breaks, PositionOfBreak(*chart.DataC, j), g.XSize),
          g.BottomY - chart.GetYForUt(chart.DataC->UTValue[j])};
}

// A workspace on screen, its charts of a known client size.
struct Workspace {
  explicit Workspace(MAIN& problem, ModelStatus status = ModelStatus::DefaultThreshold)
      : frame(new MDIF(&problem, "", status)) {
    frame->resize(900, 700);
    frame->show();
    QTest::qWait(20);
  }
  ~Workspace() {
    if (frame) {
      frame->Exit();
      QTest::qWait(1);
    }
  }
  void OpenEdit(int chart, int breakpoint) {
    frame->ActChild = chart;
    frame->Change();
    UTM& c = *frame->Chart(chart);
    const QPoint p = PointOf(c, breakpoint);
    c.WMLButtonDown(p.x(), p.y());
  }
  QPointer<MDIF> frame;
};

}  // namespace

class FunctionWorkspaceTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOneTiledChartPerCriterionInUse();
  void aLoadedModelGreysTheComputedCommands();
  void averagingGivesWeightBelowOneHundredth_data();
  void averagingGivesWeightBelowOneHundredth();
  void modifyIconizesTheOthersAndDoneRestoresThem();
  void chartGeometry();
  void costCriterionRunsRightToLeft();
  void labelsAreCutToTheirRoom_data();
  void labelsAreCutToTheirRoom();
  void clicksOpenAndCloseAnEdit();
  void mouseSelectsTheChartAndItsBreakpoints();
  void panelStepsTheBreakpointAndShowsIt();
  void rangeSearchJumpsThroughTheValueDialog();
  void chartsCloseOnlyWithTheWorkspace();
  void valueDialogOffersTheRange();
  void boundsDialogListsHundredths_data();
  void boundsDialogListsHundredths();
  void advancedTakesOnlyBoundsBeyondTheUtilities();
  void transferDialogAmounts_data();
  void transferDialogAmounts();
  void compensationNamesUnnamedCriteria();
  void fixedTransferOnTheLastBreakpoint();
  void sensitivityShowsZones();
  void saveAsksBeforeOverwriting();
  void loadEndsModificationAndGreys();
  void loadFailuresAreReported_data();
  void loadFailuresAreReported();
  void rankingNeedsAnAcceptedModel();
  void mainWindowOpensTheWorkspaceOnce();
};

void FunctionWorkspaceTest::opensOneTiledChartPerCriterionInUse() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  QCOMPARE(w.frame->windowTitle(), QString("Marginal Utility Functions"));
  QCOMPARE(w.frame->Client()->subWindowList().size(), 3);
  QCOMPARE(Titles(*w.frame), (QStringList{"Price", "", "Comfort"}));
  // Tiled: the charts share the client area without overlapping.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      QVERIFY(!w.frame->WindowOf(i)->geometry().intersects(w.frame->WindowOf(j)->geometry()));
  QCOMPARE(w.frame->Chart(1)->CritNr, 1);
  QCOMPARE(w.frame->Chart(1)->DataC, &problem.Crit[1]);
  QStringList items;
  for (int id : {menu2::kExit, menu2::kModify, menu2::kRanking, menu2::kAdvanced, menu2::kSensitivity, menu2::kTile,
                 menu2::kCascade, menu2::kArrangeIcons, menu2::kSave, menu2::kLoad, menu2::kPrint, menu2::kHelp})
    items << w.frame->Command(id)->text();
  QCOMPARE(items, (QStringList{"&Exit", "&Modify ", "&Ranking", "&Advanced", "&Sensitivity on ", "Tile", "Cascade",
                               "Arrange icons", "Sa&ve", "&Load", "&Print", "&Help"}));
  QCOMPARE(w.frame->Bounds.ActTresh, 0.001f);
}

void FunctionWorkspaceTest::aLoadedModelGreysTheComputedCommands() {
  FakePlatform platform;
  MAIN problem;
  MakeModel(problem, {{"Tiny", 1, {0, 0.005f}}, {"Big", 1, {0, 0.995f}}}, {{10, 10}, {0, 0}}, {0, 1});
  problem.lCOMPENS = 1;
  Workspace w(problem, ModelStatus::Loaded);
  for (int id : {menu2::kModify, menu2::kAdvanced, menu2::kSensitivity, menu2::kSave})
    QVERIFY2(!w.frame->Command(id)->isEnabled(), qPrintable(w.frame->Command(id)->text()));
  for (int id : {menu2::kExit, menu2::kRanking, menu2::kLoad, menu2::kHelp}) QVERIFY(w.frame->Command(id)->isEnabled());
  QCOMPARE(problem.Crit[0].UTValue[1], 0.005f);  // no averaging for a loaded model
  QCOMPARE(w.frame->Bounds.ActTresh, 0.0f);
  w.frame->Chart(0)->DblClk();
  QCOMPARE(platform.Texts(), std::vector<std::string>{"Function loaded, not calculated. Option is not supported."});
  QCOMPARE(w.frame->ChangeOn, 0);
}

void FunctionWorkspaceTest::averagingGivesWeightBelowOneHundredth_data() {
  QTest::addColumn<float>("maximum");
  QTest::addColumn<bool>("raised");
  QTest::newRow("below 0.01") << 0.005f << true;
  QTest::newRow("exactly 0.01") << 0.01f << false;
}

void FunctionWorkspaceTest::averagingGivesWeightBelowOneHundredth() {
  QFETCH(float, maximum);
  QFETCH(bool, raised);
  MAIN problem;
  MakeModel(problem, {{"Small", 1, {0, maximum}}, {"Big", 1, {0, 1.0f - maximum}}}, {{10, 10}, {0, 0}}, {0, 1});
  problem.lCOMPENS = 1;
  Workspace w(problem);
  QCOMPARE(problem.Crit[0].UTValue[1] > maximum, raised);
  QCOMPARE(problem.Crit[0].UTValue[1] + problem.Crit[1].UTValue[1], 1.0f);
}

void FunctionWorkspaceTest::modifyIconizesTheOthersAndDoneRestoresThem() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.frame->ActChild = 2;
  w.frame->Change();
  QCOMPARE(w.frame->ChangeOn, 1);
  QCOMPARE(w.frame->CritToChange, 2);
  QVERIFY(w.frame->WindowOf(0)->isMinimized());
  QVERIFY(w.frame->WindowOf(1)->isMinimized());
  QVERIFY(!w.frame->WindowOf(2)->isMinimized());
  QCOMPARE(w.frame->WindowOf(2)->windowTitle(), QString("** Comfort **"));
  QCOMPARE(w.frame->Command(menu2::kModify)->text(), QString("&Done  "));
  // The chart takes the client area but leaves the icons visible.
  const QRect chart = w.frame->WindowOf(2)->geometry();
  QVERIFY(!chart.intersects(w.frame->WindowOf(0)->geometry()));
  QVERIFY(chart.width() >= w.frame->Client()->viewport()->width() - 1);

  w.frame->Change();
  QCOMPARE(w.frame->ChangeOn, 0);
  QCOMPARE(w.frame->CritToChange, -1);
  for (int i = 0; i < 3; ++i) QVERIFY(!w.frame->WindowOf(i)->isMinimized());
  QCOMPARE(Titles(*w.frame), (QStringList{"Price", "", "Comfort"}));
  QCOMPARE(w.frame->Command(menu2::kModify)->text(), QString("&Modify"));
}

void FunctionWorkspaceTest::chartGeometry() {
  const ChartGeometry g = ScreenGeometry(QSize(400, 300));
  QCOMPARE(QList<int>({g.LeftX, g.BottomY, g.XSize, g.YSize}), QList<int>({30, 267, 338, 257}));
  QList<int> positions;
  for (int i = 0; i < 5; ++i) positions << GetXForBreak(5, i, g.XSize);
  QCOMPARE(positions, QList<int>({0, 84, 169, 253, 338}));
  QCOMPARE(GetYForUt(0.5f, 0.7f, g.YSize), 123);
  QCOMPARE(GetYForUt(0.5f, 0.0f, g.YSize), 0);
  // A zero utility is lifted off the axis; breakpoint 0 stands right of the vertical axis.
  MAIN problem;
  MakeModel(problem, {{"G", 1, {0, 0, 0.5f}}}, {{10}}, {});
  QCOMPARE(PointOfBreak(problem.Crit[0], g, 0, 0.0f, 0.5f), QPoint(31, 266));
  QCOMPARE(PointOfBreak(problem.Crit[0], g, 1, 0.0f, 0.5f), QPoint(30 + 169, 266));
  QCOMPARE(PanelXForClick(300, 400), 165);
  QCOMPARE(PanelXForClick(100, 400), 115);
}

void FunctionWorkspaceTest::costCriterionRunsRightToLeft() {
  MAIN problem;
  MakeModel(problem, {{"Cost", 0, {0, 0.1f, 0.2f, 0.4f}}}, {{10}}, {});
  CRIT& c = problem.Crit[0];
  for (int i = 0; i < 4; ++i) c.Alfa[i] = 40.0f - 10.0f * static_cast<float>(i);
  c.DigNumber = 0;
  QCOMPARE(BottomLabels(c, 100, 6), (std::vector<std::string>{"10", "20", "30", "40"}));
  const ChartGeometry g = ScreenGeometry(QSize(400, 300));
  int B = -1;
  QCOMPARE(CalcBreak(c, g, g.LeftX, g.BottomY - GetYForUt(0.4f, 0.4f, g.YSize), B), 1);
  QCOMPARE(B, 3);  // the best value of a cost criterion stands at the left
  const auto points = PolylineOf(c, g, c.UTValue.Row, 0.4f);
  QVERIFY(points[0].x() > points[3].x());  // falling from left to right
  QVERIFY(points[0].y() > points[3].y());
}

void FunctionWorkspaceTest::labelsAreCutToTheirRoom_data() {
  QTest::addColumn<int>("chars");
  QTest::addColumn<QStringList>("labels");
  QTest::newRow("room for 6") << 6 << QStringList{"1234.5", "2345.6"};
  QTest::newRow("room for 5: the point goes") << 5 << QStringList{"1234", "2345"};
  QTest::newRow("room for all") << 7 << QStringList{"1234.57", "2345.68"};
}

void FunctionWorkspaceTest::labelsAreCutToTheirRoom() {
  QFETCH(int, chars);
  QFETCH(QStringList, labels);
  MAIN problem;
  MakeModel(problem, {{"G", 1, {0, 1}}}, {{10}}, {});
  problem.Crit[0].Alfa[0] = 1234.5678f;
  problem.Crit[0].Alfa[1] = 2345.6789f;
  problem.Crit[0].DigNumber = 2;
  QStringList got;
  for (const auto& l : BottomLabels(problem.Crit[0], chars * 7 + 3, 7)) got << QString::fromStdString(l);
  QCOMPARE(got, labels);
}

void FunctionWorkspaceTest::clicksOpenAndCloseAnEdit() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  UTM& chart = *w.frame->Chart(1);
  const QPoint p = PointOf(chart, 2);
  chart.WMLButtonDown(p.x(), p.y());
  QCOMPARE(chart.ButDown, 0);  // not in modification mode
  w.frame->ActChild = 1;
  w.frame->Change();
  const QPoint q = PointOf(chart, 2);
  chart.WMLButtonDown(q.x() + 5, q.y());
  QCOMPARE(chart.ButDown, 0);
  chart.WMLButtonDown(q.x() + 4, q.y() - 4);
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 2);
  QVERIFY(chart.Button && chart.Button->isVisible());
  QCOMPARE(TextOf(chart.Button, "id105"), QString("0.400"));
  QCOMPARE(TextOf(chart.Button, "id106"), QString("1.000"));
  // A click anywhere closes the edit, even on another breakpoint.
  const QPoint other = PointOf(chart, 3);
  chart.WMLButtonDown(other.x(), other.y());
  QCOMPARE(chart.ButDown, 0);
  QVERIFY(!chart.Button);
  const QPoint zero = PointOf(chart, 0);
  chart.WMLButtonDown(zero.x(), zero.y());
  QCOMPARE(chart.ButDown, 0);  // breakpoint 0 holds 0
  // A chart other than the one in modification does not react.
  UTM& first = *w.frame->Chart(0);
  const QPoint f = PointOf(first, 1);
  first.WMLButtonDown(f.x(), f.y());
  QCOMPARE(first.ButDown, 0);
}

void FunctionWorkspaceTest::mouseSelectsTheChartAndItsBreakpoints() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  UTM& chart = *w.frame->Chart(2);
  // A double click away from the breakpoints switches modification mode on for this chart, and off again.
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, 10));
  QCOMPARE(w.frame->ChangeOn, 1);
  QCOMPARE(w.frame->CritToChange, 2);
  QCOMPARE(chart.ButDown, 0);
  QTest::mouseClick(&chart, Qt::LeftButton, {}, PointOf(chart, 1));
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 1);
  // The panel opens beside the click, inside the chart.
  QVERIFY(chart.rect().contains(chart.Button->geometry().topLeft()));
  QCOMPARE(chart.Button->y(), 0);
  QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(chart.ButDown, 0);
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, 10));
  QCOMPARE(w.frame->ChangeOn, 0);
}

void FunctionWorkspaceTest::panelStepsTheBreakpointAndShowsIt() {
  FakePlatform platform;
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.OpenEdit(1, 2);
  UTM& chart = *w.frame->Chart(1);
  QVERIFY(chart.Button);
  const float before = problem.Crit[1].UTValue[2];
  Press(chart.Button, "id101");
  const float up = problem.Crit[1].UTValue[2];
  QVERIFY(up > before);
  QVERIFY(up <= 0.5f);
  QCOMPARE(TextOf(chart.Button, "id105"), QString::asprintf("%.3f", up));
  Press(chart.Button, "id102");
  Press(chart.Button, "id102");
  QVERIFY(problem.Crit[1].UTValue[2] < up);
  QCOMPARE(platform.beeps, 0);  // A stays above B
  Press(chart.Button, "id103");  // OK closes the edit
  QCOMPARE(chart.ButDown, 0);
}

void FunctionWorkspaceTest::rangeSearchJumpsThroughTheValueDialog() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.OpenEdit(1, 2);
  UTM& chart = *w.frame->Chart(1);
  Press(chart.Button, "id107");
  QCOMPARE(chart.MoreOn, 1);
  QVERIFY(chart.SC && chart.SC->isVisible());
  QVERIFY(!chart.Button->isVisible());
  ModalAnswerer answerer;
  QString shown;
  OnDialog<SetJump>(answerer, "value dialog", [&shown](SetJump& dialog) {
    shown = dialog.windowTitle() + dialog.findChild<QLabel*>("id101")->text();
    Press(&dialog, "id102");
  });
  Press(chart.SC, "id101");  // up to the neighbour: nothing reorders A and B
  QCOMPARE(shown, QString("Increase 0.500"));
  QCOMPARE(problem.Crit[1].UTValue[2], 0.5f);
  Press(chart.SC, "id105");  // Main: back to the control panel, refreshed
  QCOMPARE(chart.MoreOn, 0);
  QVERIFY(chart.Button->isVisible());
  QCOMPARE(TextOf(chart.Button, "id105"), QString("0.500"));
  QVERIFY(answerer.unexpected.isEmpty());
}

void FunctionWorkspaceTest::chartsCloseOnlyWithTheWorkspace() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.frame->WindowOf(0)->close();
  QVERIFY(w.frame->WindowOf(0)->isVisible());
  w.frame->close();
  QVERIFY(w.frame && w.frame->isVisible());
  w.frame->Exit();
  QTRY_VERIFY(!w.frame);
}

void FunctionWorkspaceTest::valueDialogOffersTheRange() {
  int status = 0;
  float value = -1;
  SetJump up(nullptr, 0.2f, 0.25f, 5, 1, &status, &value, 0, 0);
  auto* bar = up.findChild<QScrollBar*>("id100");
  QCOMPARE(bar->maximum(), 4);
  QCOMPARE(bar->value(), 0);
  QCOMPARE(up.findChild<QLabel*>("id101")->text(), QString("0.250"));
  QStringList offered;
  for (int p = 0; p <= bar->maximum(); ++p) offered << QString::asprintf("%.3f", up.ValueAt(p));
  QCOMPARE(offered, (QStringList{"0.250", "0.230", "0.220", "0.210", "0.200"}));
  bar->setValue(bar->maximum());
  Press(&up, "id102");
  QCOMPARE(status, 1);
  QCOMPARE(value, 0.2f);

  SetJump down(nullptr, 0.3f, 0.2f, 2, 2, &status, &value, 0, 0);
  QCOMPARE(down.windowTitle(), QString("Decrease "));
  auto* downBar = down.findChild<QScrollBar*>("id100");
  QCOMPARE(downBar->value(), downBar->maximum());
  QCOMPARE(down.findChild<QLabel*>("id101")->text(), QString("0.200"));
  QCOMPARE(down.ValueAt(0), 0.3f);
  Press(&down, "id103");
  QCOMPARE(status, 0);
}

void FunctionWorkspaceTest::boundsDialogListsHundredths_data() {
  QTest::addColumn<float>("maximum");
  QTest::addColumn<float>("minimum");
  QTest::addColumn<float>("upper");
  QTest::addColumn<float>("lower");
  QTest::addColumn<QString>("firstUpper");
  QTest::addColumn<QString>("firstLower");
  QTest::addColumn<float>("setUpper");
  QTest::addColumn<float>("setLower");
  QTest::newRow("whole range") << 0.734f << 0.218f << 1.0f << 0.0f << "0.73" << "0.21" << 1.0f << 0.0f;
  QTest::newRow("bounds preselected") << 0.25f << 0.20f << 0.29f << 0.10f << "0.25" << "0.20" << 0.29f << 0.10f;
  QTest::newRow("bound passed by the utilities") << 0.25f << 0.05f << 0.29f << 0.10f << "0.25" << "0.05" << 0.29f
                                                 << 0.06f;
}

void FunctionWorkspaceTest::boundsDialogListsHundredths() {
  QFETCH(float, maximum);
  QFETCH(float, minimum);
  QFETCH(float, upper);
  QFETCH(float, lower);
  QFETCH(QString, firstUpper);
  QFETCH(QString, firstLower);
  QFETCH(float, setUpper);
  QFETCH(float, setLower);
  DataTRESH data{maximum, minimum, lower, upper, 1.0f, 0};
  DTresh dialog(nullptr, &data);
  QCOMPARE(dialog.windowTitle(), QString("Set values for sensitivity analysis"));
  auto* most = dialog.findChild<QComboBox*>("id106");
  auto* least = dialog.findChild<QComboBox*>("id107");
  QCOMPARE(most->itemText(0), firstUpper);
  QCOMPARE(most->itemText(most->count() - 1), QString("1.00"));
  QCOMPARE(least->itemText(0), firstLower);
  QCOMPARE(least->itemText(least->count() - 1), QString("0.00"));
  Press(&dialog, "id103");
  QCOMPARE(data.STAT, 1.0f);
  QCOMPARE(data.ActMax, setUpper);
  QCOMPARE(data.ActMin, setLower);
}

void FunctionWorkspaceTest::advancedTakesOnlyBoundsBeyondTheUtilities() {
  MAIN problem;
  // Reference utilities 0.75 (A) and 0.25 (B).
  MakeModel(problem, {{"X", 1, {0, 0.5f}}, {"Y", 1, {0, 0.5f}}}, {{10, 5}, {0, 5}}, {0, 1});
  Workspace w(problem);
  w.frame->Bounds.ActKK = 0.5f;
  ModalAnswerer answerer;
  OnDialog<DTresh>(answerer, "bounds", [](DTresh& dialog) {
    dialog.findChild<QComboBox*>("id107")->setCurrentText("0.10");
    Press(&dialog, "id103");
  });
  w.frame->TakeTresh();
  QCOMPARE(w.frame->Bounds.MINUT, 0.10f);
  QCOMPARE(w.frame->Bounds.MAXUT, 1.0f);
  QCOMPARE(w.frame->Bounds.ActKK, 1.0f);  // refreshed from the functions
  OnDialog<DTresh>(answerer, "bounds", [](DTresh& dialog) {
    dialog.findChild<QComboBox*>("id106")->setCurrentText("0.90");
    dialog.findChild<QComboBox*>("id107")->setCurrentText("0.00");
    Press(&dialog, "id104");
  });
  w.frame->TakeTresh();
  QCOMPARE(w.frame->Bounds.MINUT, 0.10f);
  QCOMPARE(w.frame->Bounds.MAXUT, 1.0f);
  QVERIFY(answerer.unexpected.isEmpty());
  QVERIFY(answerer.Pending().isEmpty());
}

void FunctionWorkspaceTest::transferDialogAmounts_data() {
  QTest::addColumn<int>("dir");
  QTest::addColumn<int>("scrollTo");  // -1: leave the bar where it starts
  QTest::addColumn<int>("answer");
  QTest::addColumn<float>("amount");
  QTest::newRow("full amount") << 1 << -1 << 0 << 0.237f;
  QTest::newRow("scrolled to the bottom") << 1 << 23 << -1 << 0.237f;
  QTest::newRow("scrolled down by 3") << 1 << 3 << 0 << 0.20f;
  QTest::newRow("fall, full amount") << 0 << -1 << 0 << 0.237f;
  QTest::newRow("fall, scrolled to the top") << 0 << 0 << -1 << 0.237f;
}

void FunctionWorkspaceTest::transferDialogAmounts() {
  QFETCH(int, dir);
  QFETCH(int, scrollTo);
  QFETCH(int, answer);
  QFETCH(float, amount);
  MAIN problem;
  MakeModel(problem, {{"Weight", 1, {0, 0.5f}}, {"Price", 1, {0, 0.5f}}}, {{10, 10}, {0, 0}}, {0, 1});
  Workspace w(problem);
  w.frame->ActChild = 0;
  w.frame->Change();
  CompMAX table;
  table.DeltaUT = {0.237f};
  table.RealIndex = {1};
  int chosen = -1;
  DCompMAX dialog(w.frame, w.frame->Chart(0), problem.Crit.data(), &table, &chosen, dir);
  QCOMPARE(dialog.findChild<QListWidget*>("id101")->item(0)->text(),
           dir == 1 ? QString("+0.23 for Price") : QString("-0.23 for Price"));
  QCOMPARE(TextOf(&dialog, "id108"), dir == 1 ? QString("+0.23") : QString("----"));
  QCOMPARE(TextOf(&dialog, "id109"), dir == 1 ? QString("----") : QString("-0.23"));
  UTM& shown = *w.frame->Chart(1);
  QCOMPARE(shown.CompMaxON, 1);
  QVERIFY(!w.frame->WindowOf(1)->isMinimized());
  QCOMPARE(shown.MemUT.back(), dir == 1 ? 0.5f + 0.237f : 0.5f - 0.237f);
  auto* bar = dialog.findChild<QScrollBar*>("id106");
  QCOMPARE(bar->maximum(), 23);
  if (scrollTo >= 0) bar->setValue(scrollTo);
  Press(&dialog, "id103");
  QCOMPARE(chosen, answer);
  QCOMPARE(table.DeltaUT[0], amount);
  QCOMPARE(shown.CompMaxON, 0);
  QVERIFY(w.frame->WindowOf(1)->isMinimized());
  QCOMPARE(problem.Crit[1].UTValue[1], 0.5f);  // the dialog itself moves nothing
}

void FunctionWorkspaceTest::compensationNamesUnnamedCriteria() {
  MAIN problem;
  MakeModel(problem,
            {{"A", 1, {0, 0.25f}}, {"B", 1, {0, 0.25f}}, {"C", 1, {0, 0.25f}}, {"", 1, {0, 0.25f}}},
            {{10, 10, 10, 10}, {0, 0, 0, 0}}, {0, 1});
  Workspace w(problem);
  int chosen = -2;
  Compens dialog(w.frame, w.frame->Chart(0), problem.Crit.data(), {1, 3}, 1, &chosen);
  auto* list = dialog.findChild<QListWidget*>("id101");
  QCOMPARE(list->item(0)->text(), QString("B"));
  QCOMPARE(list->item(1)->text(), QString("Crit 3"));
  list->setCurrentRow(1);
  Press(&dialog, "id104");  // Show: the candidate's maximum would fall by 0.01
  QCOMPARE(w.frame->Chart(3)->Modified.back(), 0.25f - 0.01f);
  Press(&dialog, "id105");
  QCOMPARE(chosen, 3);
  QVERIFY(w.frame->Chart(3)->Modified.empty());
}

void FunctionWorkspaceTest::fixedTransferOnTheLastBreakpoint() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.OpenEdit(0, 2);  // Price's maximum
  UTM& chart = *w.frame->Chart(0);
  QCOMPARE(chart.BreakToMove, 2);
  ModalAnswerer answerer;
  QStringList offered;
  OnDialog<Compens>(answerer, "compensation", [&offered](Compens& dialog) {
    auto* list = dialog.findChild<QListWidget*>("id101");
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    list->setCurrentRow(1);
    Press(&dialog, "id105");
  });
  Press(chart.Button, "id101");
  QCOMPARE(offered, (QStringList{"Crit 1", "Comfort"}));
  QCOMPARE(problem.Crit[0].UTValue[2], 0.3f + 0.01f);
  QCOMPARE(problem.Crit[2].UTValue[1], 0.2f - 0.01f);
  QVERIFY(answerer.unexpected.isEmpty());
}

void FunctionWorkspaceTest::sensitivityShowsZones() {
  MAIN problem;
  MakeModel(problem, {{"X", 1, {0, 0.3f}}, {"Y", 1, {0, 0.7f}}}, {{10, 10}, {0, 0}}, {0, 1});
  Workspace w(problem);
  w.frame->Sensibility();
  QCOMPARE(w.frame->ZoneON, 1);
  QCOMPARE(w.frame->Command(menu2::kSensitivity)->text(), QString("&Sensitivity off"));
  QCOMPARE(w.frame->Chart(0)->MaxZONE, 0.7f);
  QCOMPARE(w.frame->Chart(0)->MinZONE, 0.3f);
  QCOMPARE(w.frame->Chart(1)->MaxZONE, 0.3f);
  QCOMPARE(w.frame->Chart(1)->MinZONE, 0.7f);
  // The upper mark of the first chart stands at utility 1 at the function's right end.
  const QImage image = w.frame->Chart(0)->grab().toImage();
  const ChartGeometry g = w.frame->Chart(0)->Geometry();
  const int y = g.BottomY - static_cast<int>(1.0f * static_cast<float>(g.YSize - 10));
  QCOMPARE(image.pixelColor(g.LeftX + g.XSize + 7, y), QColor(Qt::blue));
  w.frame->Sensibility();
  QCOMPARE(w.frame->ZoneON, 0);
  QCOMPARE(w.frame->Command(menu2::kSensitivity)->text(), QString("&Sensitivity on "));
  QVERIFY(w.frame->Chart(0)->grab().toImage().pixelColor(g.LeftX + g.XSize + 7, y) != QColor(Qt::blue));
}

void FunctionWorkspaceTest::saveAsksBeforeOverwriting() {
  FakePlatform platform;
  ScriptedFileChooser chooser;
  QTemporaryDir dir;
  const QString path = dir.filePath("flat.f01");
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  chooser.answers.push_back(path.toStdString());
  w.frame->SaveF();
  QCOMPARE(platform.Texts(), std::vector<std::string>{"Function saved"});
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  file.close();
  QVERIFY(saved.size() > 0);

  problem.Crit[1].UTValue[2] = 0.45f;
  platform.answers.push_back(0);
  chooser.answers.push_back(path.toStdString());
  w.frame->SaveF();
  QCOMPARE(platform.Texts(), (std::vector<std::string>{"Function saved", "Such file already exists. Overwrite it?"}));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), saved);
}

void FunctionWorkspaceTest::loadEndsModificationAndGreys() {
  FakePlatform platform;
  ScriptedFileChooser chooser;
  QTemporaryDir dir;
  const QString path = dir.filePath("model.f01");
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  chooser.answers.push_back(path.toStdString());
  w.frame->SaveF();
  problem.Crit[1].UTValue[2] = 0.45f;
  w.frame->Sensibility();
  w.OpenEdit(1, 2);
  QCOMPARE(w.frame->ChangeOn, 1);
  chooser.answers.push_back(path.toStdString());
  w.frame->LoadF();
  QCOMPARE(platform.Texts().back(), std::string("Function Loaded"));
  QCOMPARE(problem.Crit[1].UTValue[2], 0.4f);
  QCOMPARE(w.frame->ChangeOn, 0);
  QCOMPARE(w.frame->ZoneON, 0);
  QCOMPARE(w.frame->CritToChange, -1);
  QCOMPARE(w.frame->FS, ModelStatus::Loaded);
  QVERIFY(!w.frame->Chart(1)->Button);
  QCOMPARE(Titles(*w.frame), (QStringList{"Price", "", "Comfort"}));
  for (int id : {menu2::kModify, menu2::kAdvanced, menu2::kSensitivity, menu2::kSave})
    QVERIFY(!w.frame->Command(id)->isEnabled());
  QCOMPARE(w.frame->Chart(0)->lDblMouse, 0);
}

void FunctionWorkspaceTest::loadFailuresAreReported_data() {
  QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
  QTest::addColumn<QString>("message");
  QTest::newRow("missing") << QByteArray() << "Unable to open a file";
  QTest::newRow("bad tag") << QByteArray("\x05\x00XXXXX", 7) << "Bad file format";
}

void FunctionWorkspaceTest::loadFailuresAreReported() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, message);
  FakePlatform platform;
  ScriptedFileChooser chooser;
  QTemporaryDir dir;
  const QString path = dir.filePath("bad.f01");
  if (!bytes.isEmpty()) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.OpenEdit(1, 2);
  chooser.answers.push_back(path.toStdString());
  w.frame->LoadF();
  QCOMPARE(platform.Texts(), std::vector<std::string>{message.toStdString()});
  QCOMPARE(w.frame->ChangeOn, 1);  // a failed load leaves the mode and the status
  QCOMPARE(w.frame->FS, ModelStatus::DefaultThreshold);
  QVERIFY(w.frame->Command(menu2::kModify)->isEnabled());
}

void FunctionWorkspaceTest::rankingNeedsAnAcceptedModel() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  problem.FuncOK = 0;
  ModalAnswerer answerer(500);
  w.frame->Ranking();  // opens nothing
  QVERIFY(answerer.unexpected.isEmpty());
  problem.FuncOK = 1;
  QStringList lines;
  answerer.OnWidget("SHOWUT", [&lines](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("id101");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    Press(dialog, "id102");
  });
  w.frame->Ranking();
  QCOMPARE(lines, (QStringList{"r.  1. U=1.000    A", "r.  2. U=0.000    B"}));
}

void FunctionWorkspaceTest::mainWindowOpensTheWorkspaceOnce() {
  TMyWindow window;
  window.show();
  ThreeCriteria(window.MyProblem);
  window.FUNStatus = ModelStatus::UserThreshold;
  window.MyProblem.RightVAL = 0.05f;
  window.UpdateCheck();
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  window.ShowF();
  QPointer<MDIF> frame = qobject_cast<MDIF*>(window.Md.data());
  QVERIFY(frame);
  QCOMPARE(window.MDIActive, 1);
  QCOMPARE(frame->Bounds.ActTresh, 0.05f);
  window.ShowF();
  QCOMPARE(window.findChildren<MDIF*>().size(), 1);
  // No command of the main window may change the problem under the charts.
  QVERIFY(!window.menuBar()->isEnabled());
  for (QShortcut* key : window.findChildren<QShortcut*>()) QVERIFY(!key->isEnabled());
  frame->Exit();
  QTRY_VERIFY(!frame);
  QVERIFY(window.menuBar()->isEnabled());
  for (QShortcut* key : window.findChildren<QShortcut*>()) QVERIFY(key->isEnabled());
  window.SetF();
  QCOMPARE(window.MDIActive, 0);
  window.ShowF();
  QVERIFY(qobject_cast<MDIF*>(window.Md.data()));
  qobject_cast<MDIF*>(window.Md.data())->Exit();
}

QTEST_MAIN(FunctionWorkspaceTest)
#include "function_workspace_test.moc"

// The ranking and results dialogs on small and scaled screens: each opens
// wholly on the screen, with every button in view. The screen comes from the
// environment, "1600x1000@2" for a 1600 x 1000 screen at twice the scale, so
// that ctest runs this program once per screen.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "desktop/screen_fit.h"
#include "files/problem_file.h"
#include "files/function_file.h"
#include "model/intensity_table.h"
#include "model/problem.h"
#include "ranking/intensity_scale.h"
#include "ranking/ranking_editor.h"
#include "solver/fitted_model.h"
#include "results/analysis_window.h"
#include "results/final_ranking_dialog.h"
#include "results/printer_calibration_dialog.h"
#include "support/fake_platform.h"
#include "support/recording_printer.h"

namespace {

// Both paths must be absolute: initTestCase changes the current folder before any test loads them.
const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

// Width and height are in device pixels. The defaults stand when the environment names no usable
// screen.
struct TestScreen {
  int width = 1280;
  int height = 800;
  int scale = 1;
};

// main calls this to set up the platform and the test object calls it again to know what to
// expect; both read the same variable, so they agree. The pattern is anchored at both ends:
// "1600x1000@2" gives {1600, 1000, 2}, while "1600x1000" without a scale matches nothing and
// leaves 1280 x 800 at 1.
TestScreen ScreenFromEnvironment() {
  TestScreen screen;
  static const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)@(\\d+)$"));
  const QRegularExpressionMatch match = form.match(QString::fromLocal8Bit(qgetenv("KOR_TEST_SCREEN")));
  if (match.hasMatch()) screen = {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
  return screen;
}

// The example with its model: ten flats, four of them ranked.
void LoadExample(Problem& problem) {
  QVERIFY(LoadProblem(problem, kExample));
  QVERIFY(LoadFunctionFile(problem, kFunction));
  AdoptLoadedModel(problem);
}

}  // namespace

class DialogSizeTest : public QObject {
  Q_OBJECT
  TestScreen screen_ = ScreenFromEnvironment();
  // Lives as long as the test object, since it stays the current folder for all the tests.
  QTemporaryDir folder_;

 private slots:
  void initTestCase();
  void fitsTheScreen_data();
  void fitsTheScreen();
  void aDialogLargerThanTheScreenScrolls();
};

void DialogSizeTest::initTestCase() {
  // The calibration is looked for in the current folder.
  QDir::setCurrent(folder_.path());
  // Qt reports the geometry in logical pixels, so 1600x1000@2 must appear as 800 x 500 with a
  // ratio of 2. The width and height asked for must be multiples of the scale, or the whole-number
  // division in main loses a pixel and the comparison fails.
  QScreen* screen = QGuiApplication::primaryScreen();
  QVERIFY(screen);
  // The platform took the screen asked for, in device pixels.
  QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSize(screen_.width, screen_.height));
  QCOMPARE(screen->devicePixelRatio(), qreal(screen_.scale));
}

// Each name is both the row's tag and the key that fitsTheScreen compares to choose a dialog. A
// name added here without a branch there leaves the pointer null and fails at QVERIFY(shown).
void DialogSizeTest::fitsTheScreen_data() {
  QTest::addColumn<QString>("dialog");
  for (const char* name : {"ranking editor", "intensity scale", "final ranking", "printer calibration", "analysis"})
    QTest::newRow(name) << name;
}

void DialogSizeTest::fitsTheScreen() {
  QFETCH(QString, dialog);
  FakePlatform platform;
  RecordingPrinterPort printer;
  Problem problem;
  LoadExample(problem);
  Rank table;
  int accepted = 0;
  // Declared after problem, table and accepted so that it is destroyed before them: the dialogs
  // are given their addresses.
  std::unique_ptr<QDialog> shown;
  if (dialog == "ranking editor") shown = std::make_unique<RankingEditor>(nullptr, &problem, &problem.ranking);
  if (dialog == "intensity scale") {
    // The table gets one row per ranked alternative before the loop fills it with the ranking's
    // order and class flags.
    QVERIFY(table.Produce(problem.ranking.entryCount));
    for (int k = 0; k < table.Count; ++k) {
      table.alternativeIndex[k] = problem.ranking.alternativeIndex[k];
      table.Class[k] = problem.ranking.classFlag[k];
    }
    table.SetBlind();
    shown = std::make_unique<IntensityScaleDialog>(nullptr, &table, &problem, &accepted);
  }
  if (dialog == "final ranking") shown = std::make_unique<FinalRankingDialog>(nullptr, &problem, 0, kExample);
  if (dialog == "printer calibration") shown = std::make_unique<PrinterCalibrationDialog>(nullptr);
  if (dialog == "analysis")
    shown = std::make_unique<AnalysisWindow>(nullptr, problem, ModelOfProblem(problem, SolveOptions{}, ModelStatus::Loaded));
  QVERIFY(shown);
  shown->show();
  QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

  // Read only once the window is exposed, when its place and size have settled. The available area
  // leaves out what the desktop reserves, and the frame geometry counts the title bar and borders
  // too.
  const QRect area = shown->screen()->availableGeometry();
  QVERIFY2(area.contains(shown->frameGeometry()),
           qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                          .arg(shown->frameGeometry().width())
                          .arg(shown->frameGeometry().height())
                          .arg(shown->frameGeometry().x())
                          .arg(shown->frameGeometry().y())
                          .arg(area.width())
                          .arg(area.height())));
  // Every button can be seen and reached, none pushed out of view.
  for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
    // Buttons hidden within the dialog are not expected in view; unnamed ones and those with Qt's
    // own "qt_" names are parts of other widgets.
    if (!button->isVisibleTo(shown.get()) || button->objectName().isEmpty()) continue;
    if (button->objectName().startsWith(QStringLiteral("qt_"))) continue;
    const QRect inDialog(button->mapTo(shown.get(), QPoint(0, 0)), button->size());
    QVERIFY2(shown->rect().contains(inDialog), qPrintable(button->objectName()));
    // The rectangle check alone would pass a button cut off by a container inside the dialog; an
    // empty visible region reveals it.
    QVERIFY2(!button->visibleRegion().isEmpty(), qPrintable(button->objectName()));
  }
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    shown->grab().save(QStringLiteral("%1/%2 %3x%4@%5.png")
                           .arg(QString::fromLocal8Bit(folder), dialog)
                           .arg(screen_.width)
                           .arg(screen_.height)
                           .arg(screen_.scale));
}

void DialogSizeTest::aDialogLargerThanTheScreenScrolls() {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* page = new QWidget;
  // Must exceed the logical screen, or nothing would need to scroll.
  page->setMinimumSize(2000, 1500);
  layout->addWidget(page);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("okButton"));
  layout->addWidget(ok);
  // Called once the layout is complete and before the dialog is shown.
  FitToScreen(&dialog);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
  auto* scroll = dialog.findChild<QScrollArea*>();
  QVERIFY(scroll);
  // The button must have moved into the scrolled content together with the page, not stayed
  // outside it.
  QVERIFY(scroll->widget()->isAncestorOf(ok));
  // What does not fit is a scroll away.
  scroll->ensureWidgetVisible(ok);
  QVERIFY(!ok->visibleRegion().isEmpty());
  // A dialog that fits is left as it was.
  QDialog small;
  auto* smallLayout = new QVBoxLayout(&small);
  smallLayout->addWidget(new QPushButton(QStringLiteral("OK")));
  FitToScreen(&small);
  QVERIFY(!small.findChild<QScrollArea*>());
  // This dialog is never shown, so the size compared is the one it has straight after FitToScreen.
  QCOMPARE(small.size(), small.sizeHint());
}

// The screen must be set before the application starts.
int main(int argc, char** argv) {
  // For 1600x1000@2 the file written below says width 800, height 500 and dpr 2.
  const TestScreen screen = ScreenFromEnvironment();
  QTemporaryDir configFolder;
  const QString config = configFolder.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 2;
  // The platform takes the size in logical pixels, the device's divided by the scale.
  file.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": %3}]})")
                 .arg(screen.width / screen.scale)
                 .arg(screen.height / screen.scale)
                 .arg(screen.scale)
                 .toUtf8());
  // Closing flushes the text to disk before the platform plugin reads it.
  file.close();
  // QApplication picks its platform while it is constructed, so the variable has to be in place by
  // then.
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  QApplication app(argc, argv);
  DialogSizeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialog_size_test.moc"

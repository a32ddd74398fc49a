// The chart windows of the function workspace as a user meets them: their own
// icon and cross-hair cursor, and what the workspace's Load says of a file whose
// ranking names an alternative the problem does not have.
#include <QMdiSubWindow>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "files/function_file.h"
#include "functions/chart_look.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "model/problem.h"
#include "support/fake_platform.h"
#include "support/scripted_file_chooser.h"

namespace {

const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

void LoadModel(MAIN& problem) {
  QVERIFY(problem.TakeProblem(kExample));
  int status = -1;
  LoadUTF(&problem, kFunction, &status);
  QCOMPARE(status, kFunctionLoaded);
  AdoptLoadedModel(problem);
}

QImage ImageOf(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

class ChartWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void chartsCarryTheirIconAndCursor();
  void cursorIsACrossHairOpenAtItsCentre();
  void loadNamesABadAlternativeInTheRanking();
};

void ChartWindowTest::chartsCarryTheirIconAndCursor() {
  FakePlatform platform;
  MAIN problem;
  LoadModel(problem);
  MDIF* frame = new MDIF(&problem, kExample, ModelStatus::DefaultThreshold);
  frame->resize(900, 600);
  frame->show();
  QTest::qWait(20);
  const QImage programIcon = ImageOf(QIcon(":/icons/korplus.png").pixmap(16));
  for (int i = 0; i < frame->CritNumber; ++i) {
    QMdiSubWindow* window = frame->WindowOf(i);
    const QImage icon = ImageOf(window->windowIcon().pixmap(16));
    QCOMPARE(icon, ImageOf(ChartIconPixmap(16)));
    QVERIFY(icon != programIcon);
    UTM* chart = frame->Chart(i);
    QCOMPARE(chart->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(chart->cursor().hotSpot(), QPoint(16, 16));
    QCOMPARE(ImageOf(chart->cursor().pixmap()), ImageOf(ChartCursorPixmap()));
  }
  // With KOR_SCREENSHOT_DIR set: the workspace, the cursor drawn where it would stand.
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QPixmap shot = frame->grab();
    UTM* chart = frame->Chart(1);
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
  MAIN problem;
  LoadModel(problem);
  QTemporaryDir dir;
  const std::string path = dir.filePath("flat.f02").toStdString();
  int written = 0;
  SaveUTF(&problem, path, &written);
  QCOMPARE(written, 1);
  // The file ranks Park view flat, which the problem now calls otherwise.
  problem.Alt[2].SetName("Park side flat");
  MDIF* frame = new MDIF(&problem, kExample, ModelStatus::DefaultThreshold);
  frame->show();
  ScriptedFileChooser chooser;
  chooser.answers.push_back(path);
  frame->LoadF();
  QCOMPARE(platform.Texts(), std::vector<std::string>{"Bad alternative used in ranking"});
  QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
  QCOMPARE(frame->FS, ModelStatus::DefaultThreshold);
  frame->Exit();
}

QTEST_MAIN(ChartWindowTest)
#include "chart_window_test.moc"

// The status line: a raised outer and a sunken inner edge on grey, the file
// name in bold black, "noname.kor" while the problem has no file.
#include <QImage>
#include <QtTest>

#include "app/ribbon.h"

namespace {

QImage Paint(StatusRibbon& ribbon) { return ribbon.grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool HasBlackBetween(const QImage& image, int fromX, int toX) {
  for (int x = fromX; x <= toX; ++x)
    for (int y = 4; y <= 16; ++y)
      if (image.pixelColor(x, y) == QColor(Qt::black)) return true;
  return false;
}

}  // namespace

class RibbonTest : public QObject {
  Q_OBJECT
 private slots:
  void edgesAreRaisedOutsideAndSunkenInside_data();
  void edgesAreRaisedOutsideAndSunkenInside();
  void emptyTextShowsTheDefaultName();
  void longTextStaysInsideTheInnerEdge();
};

void RibbonTest::edgesAreRaisedOutsideAndSunkenInside_data() {
  QTest::addColumn<QPoint>("pixel");
  QTest::addColumn<QColor>("colour");
  const QColor white(255, 255, 255), grey(128, 128, 128), background(192, 192, 192), black(0, 0, 0);
  // A 200 x 20 line: a one-pixel window border, the client area inside it.
  QTest::newRow("border") << QPoint(0, 0) << black;
  QTest::newRow("outer left") << QPoint(1, 10) << white;
  QTest::newRow("outer top") << QPoint(150, 1) << white;
  QTest::newRow("outer right") << QPoint(198, 10) << grey;
  QTest::newRow("outer bottom") << QPoint(150, 18) << grey;
  QTest::newRow("inner left") << QPoint(3, 10) << grey;
  QTest::newRow("inner top") << QPoint(150, 3) << grey;
  QTest::newRow("inner right") << QPoint(196, 10) << white;
  QTest::newRow("inner bottom") << QPoint(150, 16) << white;
  QTest::newRow("between the edges") << QPoint(150, 2) << background;
  QTest::newRow("inside") << QPoint(150, 10) << background;
}

void RibbonTest::edgesAreRaisedOutsideAndSunkenInside() {
  QFETCH(QPoint, pixel);
  QFETCH(QColor, colour);
  StatusRibbon ribbon(nullptr);
  ribbon.resize(200, 20);
  QCOMPARE(Paint(ribbon).pixelColor(pixel), colour);
}

void RibbonTest::emptyTextShowsTheDefaultName() {
  StatusRibbon ribbon(nullptr);
  ribbon.resize(300, 20);
  const QImage empty = Paint(ribbon);
  QVERIFY(HasBlackBetween(empty, 8, 40));
  ribbon.SetHelpText("noname.kor");
  QCOMPARE(Paint(ribbon), empty);
  ribbon.SetHelpText("/data/CARS.KOR");
  QVERIFY(Paint(ribbon) != empty);
  ribbon.SetHelpText("");
  QCOMPARE(Paint(ribbon), empty);
  QCOMPARE(ribbon.ShownText(), QString("noname.kor"));
}

void RibbonTest::longTextStaysInsideTheInnerEdge() {
  StatusRibbon ribbon(nullptr);
  ribbon.resize(120, 20);
  ribbon.SetHelpText(QString(150, 'W'));
  QCOMPARE(ribbon.HelpText().size(), StatusRibbon::kMaxText);
  const QImage image = Paint(ribbon);
  // The text is clipped two pixels short of the inner edge on the right.
  QVERIFY(HasBlackBetween(image, 8, 100));
  // Client area 1..118, inner edge at 116, text clipped at 114.
  for (int y = 4; y <= 15; ++y) {
    QCOMPARE(image.pixelColor(116, y), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(115, y), QColor(192, 192, 192));
  }
}

QTEST_MAIN(RibbonTest)
#include "ribbon_test.moc"

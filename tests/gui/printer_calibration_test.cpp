// The printer calibration dialog: the values it opens with, the +/- buttons
// within the ranges of the checked category, defaults, saving, the test page.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "desktop/printer_dialog.h"
#include "dialog_probes.h"
#include "files/binary_io.h"
#include "results/printer_calibration_dialog.h"
#include "support/fake_platform.h"
#include "support/recording_printer.h"

namespace {

// Moves into a fresh folder for the length of a test. The destructor's body runs before the
// members are destroyed, so the old folder is current again by the time the temporary one is
// deleted.
struct InFolder {
  QTemporaryDir folder;
  QString previous = QDir::currentPath();
  InFolder() { QDir::setCurrent(folder.path()); }
  ~InFolder() { QDir::setCurrent(previous); }
};

// The edits in file order.
const QStringList kEdits = {"functionDigitsHorizontalEdit", "functionDigitsVerticalEdit", "functionTextHorizontalEdit", "functionTextVerticalEdit", "rankingTextHorizontalEdit", "rankingTextVerticalEdit",
                            "axisLineEdit", "curveLineEdit", "scaleDistanceEdit", "nameDistanceEdit", "rankingDistanceEdit"};

// The eleven numbers in the order of kEdits, which is also the order of kDefaults and of the
// stored lists, so they compare directly. Text that is not a number would show up as 0.
QList<int> Shown(PrinterCalibrationDialog& dialog) {
  QList<int> values;
  for (const QString& id : kEdits) values << dialog.findChild<QLineEdit*>(id)->text().toInt();
  return values;
}

QString Edit(PrinterCalibrationDialog& dialog, const QString& id) { return dialog.findChild<QLineEdit*>(id)->text(); }

// A failed QVERIFY2 leaves just this helper, not the test that called it; the test is still marked
// as failed and goes on with its next line.
void Click(PrinterCalibrationDialog& dialog, const QString& id) {
  QAbstractButton* button = dialog.findChild<QAbstractButton*>(id);
  QVERIFY2(button, qPrintable(id));
  button->click();
}

bool Checked(PrinterCalibrationDialog& dialog, const char* name) {
  return dialog.findChild<QRadioButton*>(name)->isChecked();
}

// Expects at least kCalibrationValues numbers, in file order; a shorter list would be read past
// its end.
PrinterCalibration Calibration(const QList<int>& values) {
  PrinterCalibration calibration;
  for (int i = 0; i < kCalibrationValues; ++i) calibration.At(i) = values[i];
  return calibration;
}

// In the order of kEdits: three pairs of font sizes, the axis and curve widths, then three
// distances. The first number of a function font's pair is printed as the cell's height: 24 and 18
// give the 18x24 font of the test page.
const QList<int> kDefaults = {24, 18, 32, 24, 32, 24, 1, 2, 4, 8, 4};

// A file that is missing or cannot be opened reads as empty.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs the private slots in turn, and one with a _data partner once for each row of that
// table. Each test makes its own folder and its own recording port before the dialog, which reads
// the stored calibration while it is being constructed.
class PrinterCalibrationTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTheStoredValues_data();
  void opensWithTheStoredValues();
  void controls();
  void plusAndMinus_data();
  void plusAndMinus();
  void categoryButtonsClearTheLineButtons();
  void setDefaults_data();
  void setDefaults();
  void save_data();
  void save();
  void testPage();
  void testPageStops_data();
  void testPageStops();
  void openedByThePrinterCommand();
};

void PrinterCalibrationTest::opensWithTheStoredValues_data() {
  QTest::addColumn<QList<int>>("stored");  // empty: no file
  QTest::addColumn<QList<int>>("shown");
  QTest::newRow("no file") << QList<int>{} << kDefaults;
  const QList<int> own = {30, 20, 40, 28, 36, 26, 2, 3, 6, 10, 5};
  QTest::newRow("a file") << own << own;
  // One value out of range, a curve of 6 where 5 is the most, makes the dialog drop the whole
  // file: the other ten values are not kept either.
  QTest::newRow("a curve of 6 pixels") << QList<int>{30, 20, 40, 28, 36, 26, 2, 6, 6, 10, 5} << kDefaults;
}

void PrinterCalibrationTest::opensWithTheStoredValues() {
  QFETCH(QList<int>, stored);
  QFETCH(QList<int>, shown);
  InFolder folder;
  RecordingPrinterPort printer;
  if (!stored.isEmpty()) {
    // Written as the file holds them, bypassing the range test of the saver.
    std::FILE* file = std::fopen("LASERJET.PRD", "wb");
    // The file is named after the driver in the printer's entry, with .PRD added.
    QVERIFY(file);
    // The title comes first and the values follow in file order, the layout whose exact bytes
    // save() checks.
    WriteText(file, "KOR+ printer calibration");
    for (int value : stored) WriteAsInt(file, value);
    // Closing flushes the buffered values; the dialog below opens the file by itself.
    std::fclose(file);
  }
  PrinterCalibrationDialog dialog(nullptr);
  QCOMPARE(Shown(dialog), shown);
}

void PrinterCalibrationTest::controls() {
  InFolder folder;
  RecordingPrinterPort printer;
  PrinterCalibrationDialog dialog(nullptr);
  QCOMPARE(dialog.windowTitle(), QString("Printer [Font and Line Calibration]"));
  for (const QString& id : kEdits) {
    auto* edit = dialog.findChild<QLineEdit*>(id);
    // The edits are for display. A value changes through the +/- buttons or the defaults, so it
    // cannot be typed out of its range.
    QVERIFY2(!edit->isEnabled(), qPrintable(id));
    // The first six names in kEdits are font sizes and are aligned right; the five line widths and
    // distances after them are not.
    const bool fontSize = kEdits.indexOf(id) < 6;
    QCOMPARE(bool(edit->alignment() & Qt::AlignRight), fontSize);
  }
  // Function digits, horizontal, the axis line and the first distance.
  QStringList checked;
  for (const char* name : {"fontSizeCategory", "lineSizeCategory", "distanceCategory", "horizontalButton",
                           "verticalButton", "rankingTextButton", "functionDigitsButton", "functionTextButton",
                           "axisLineButton", "curveLineButton", "scaleDistanceButton", "nameDistanceButton",
                           "rankingDistanceButton"})
    if (Checked(dialog, name)) checked << name;
  // The names come out in the order of the loop above. The axis line and the first distance are
  // checked although their categories are not, so what +/- acts on depends on the category as well
  // as on these buttons.
  QCOMPARE(checked, (QStringList{"fontSizeCategory", "horizontalButton", "functionDigitsButton", "axisLineButton",
                                 "scaleDistanceButton"}));
  const QList<std::pair<QString, QString>> buttons = {{"defaultsButton", "Set &defaults"}, {"printTestButton", "&Print test"},
                                                      {"saveButton", "&Save"},         {"closeButton", "&Close"},
                                                      {"helpButton", "&Help"},         {"increaseButton", "+"},
                                                      {"decreaseButton", "-"}};
  for (const auto& [id, text] : buttons) QCOMPARE(dialog.findChild<QPushButton*>(id)->text(), text);
  // Help opens a window of its own, which is looked up by the page it shows and deleted at the end
  // of the test.
  Click(dialog, "helpButton");
  HelpWindow* help = OpenHelpWindow(dialog, "1020.html");
  QVERIFY(help);
  QVERIFY(help->Browser()->toPlainText().contains("test page"));
  delete help;
}

// A row gives the calibration stored beforehand, the buttons pressed in order, and the one edit
// expected to move with its new value.
void PrinterCalibrationTest::plusAndMinus_data() {
  QTest::addColumn<QList<int>>("stored");
  QTest::addColumn<QStringList>("clicks");  // radio buttons, then +/-
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("value");
  const QList<int> d = kDefaults;
  QList<int> atTop = d;
  // 64 is the largest font size, so one more click has to leave it there.
  atTop[0] = 64;
  QTest::newRow("digits width up") << d << QStringList{"increaseButton"} << "functionDigitsHorizontalEdit" << "25";
  QTest::newRow("digits width stays at 64") << atTop << QStringList{"increaseButton"} << "functionDigitsHorizontalEdit" << "64";
  QTest::newRow("digits height down") << d << QStringList{"verticalButton", "decreaseButton"} << "functionDigitsVerticalEdit" << "17";
  QTest::newRow("ranking width") << d << QStringList{"rankingTextButton", "increaseButton"} << "rankingTextHorizontalEdit" << "33";
  // The horizontal/vertical choice and the choice of font are independent: after both clicks the
  // height of the ranking text goes from 24 to 23.
  QTest::newRow("ranking height") << d << QStringList{"rankingTextButton", "verticalButton", "decreaseButton"} << "rankingTextVerticalEdit" << "23";
  QTest::newRow("function text height") << d << QStringList{"functionTextButton", "verticalButton", "increaseButton"} << "functionTextVerticalEdit" << "25";
  // The default axis is already at its least width, 1, so the click changes nothing.
  QTest::newRow("axis stays at 1") << d << QStringList{"axisLineButton", "decreaseButton"} << "axisLineEdit" << "1";
  QTest::newRow("axis up") << d << QStringList{"axisLineButton", "increaseButton"} << "axisLineEdit" << "2";
  QTest::newRow("curve up") << d << QStringList{"curveLineButton", "increaseButton"} << "curveLineEdit" << "3";
  // Four clicks from 2 go 3, 4, 5 and again 5: a click at the limit is ignored and does not wrap
  // round.
  QTest::newRow("curve stays at 5") << d << QStringList{"curveLineButton", "increaseButton", "increaseButton", "increaseButton", "increaseButton"} << "curveLineEdit"
                                    << "5";
  // Choosing the category without naming a line moves the curve, from 2 to 3, even though the axis
  // button was the one checked on opening.
  QTest::newRow("line category itself: the curve") << d << QStringList{"lineSizeCategory", "increaseButton"} << "curveLineEdit" << "3";
  // The default of 4 is also the least value of this distance.
  QTest::newRow("third distance stays at 4") << d << QStringList{"rankingDistanceButton", "decreaseButton"} << "rankingDistanceEdit" << "4";
  QTest::newRow("second distance") << d << QStringList{"nameDistanceButton", "increaseButton"} << "nameDistanceEdit" << "9";
  // Here the button checked on opening decides, in contrast to the line category: the first
  // distance goes from 4 to 5.
  QTest::newRow("distance category itself: the checked distance") << d << QStringList{"distanceCategory", "increaseButton"} << "scaleDistanceEdit"
                                                                 << "5";
  // Pressing a font button also brings back the font category; otherwise the last click would
  // widen the curve.
  QTest::newRow("back to a font after the curve") << d << QStringList{"curveLineButton", "functionDigitsButton", "increaseButton"} << "functionDigitsHorizontalEdit" << "25";
  QList<int> bigDistance = d;
  // One below the limit, so the first of the two clicks still counts (31 to 32) and the second
  // does not.
  bigDistance[9] = 31;
  QTest::newRow("distance stays at 32") << bigDistance << QStringList{"nameDistanceButton", "increaseButton", "increaseButton"} << "nameDistanceEdit" << "32";
}

void PrinterCalibrationTest::plusAndMinus() {
  QFETCH(QList<int>, stored);
  QFETCH(QStringList, clicks);
  QFETCH(QString, edit);
  QFETCH(QString, value);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  // Saved before the dialog is made, because the dialog loads the file in its constructor. The
  // saver tests the ranges, so a row's stored values have to lie within them.
  QVERIFY(SavePrnCalib("LASERJET", Calibration(stored)));
  PrinterCalibrationDialog dialog(nullptr);
  for (const QString& id : clicks) Click(dialog, id);
  QCOMPARE(Edit(dialog, edit), value);
  // Only that edit moved.
  QList<int> expected = stored;
  expected[kEdits.indexOf(edit)] = value.toInt();
  QCOMPARE(Shown(dialog), expected);
  // Reaching a limit is silent: neither a message nor a beep.
  QVERIFY(platform.messages.empty());
  QCOMPARE(platform.beeps, 0);
}

void PrinterCalibrationTest::categoryButtonsClearTheLineButtons() {
  InFolder folder;
  RecordingPrinterPort printer;
  PrinterCalibrationDialog dialog(nullptr);
  Click(dialog, "curveLineButton");
  // A click on a line button takes its category along, and the font category is released.
  QVERIFY(Checked(dialog, "lineSizeCategory") && Checked(dialog, "curveLineButton") && !Checked(dialog, "axisLineButton") && !Checked(dialog, "fontSizeCategory"));
  Click(dialog, "fontSizeCategory");
  // Going back to the fonts clears both line buttons, so neither the axis nor the curve is marked
  // while fonts are being changed.
  QVERIFY(Checked(dialog, "fontSizeCategory") && !Checked(dialog, "axisLineButton") && !Checked(dialog, "curveLineButton") && !Checked(dialog, "lineSizeCategory"));
  // Clicking a checked button leaves it checked.
  Click(dialog, "fontSizeCategory");
  QVERIFY(Checked(dialog, "fontSizeCategory"));
  // The group of the function and ranking fonts keeps one checked.
  Click(dialog, "rankingTextButton");
  QVERIFY(Checked(dialog, "rankingTextButton") && !Checked(dialog, "functionDigitsButton") && !Checked(dialog, "functionTextButton"));
  Click(dialog, "scaleDistanceButton");
  // The font buttons behave differently from the line buttons: ranking text stays checked after
  // the change to distances.
  QVERIFY(Checked(dialog, "distanceCategory") && !Checked(dialog, "fontSizeCategory") && Checked(dialog, "rankingTextButton"));
}

void PrinterCalibrationTest::setDefaults_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("Yes") << 1;
  QTest::newRow("No") << 0;
}

void PrinterCalibrationTest::setDefaults() {
  QFETCH(int, answer);
  InFolder folder;
  FakePlatform platform;
  // The answer is queued before the button is pressed, as the question is asked during the click.
  platform.answers.push_back(answer);
  RecordingPrinterPort printer;
  const QList<int> own = {30, 20, 40, 28, 36, 26, 2, 3, 6, 10, 5};
  QVERIFY(SavePrnCalib("LASERJET", Calibration(own)));
  // The file's bytes are kept so that a rewrite with other values would be noticed after closing.
  const QByteArray before = ReadAll("LASERJET.PRD");
  PrinterCalibrationDialog dialog(nullptr);
  Click(dialog, "defaultsButton");
  QCOMPARE(platform.Texts(), std::vector<std::string>{"Set default values?"});
  QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&dialog));
  // Yes puts the default numbers in the edits at once, for instance 30 becomes 24 in the first; No
  // leaves the loaded values standing.
  QCOMPARE(Shown(dialog), answer ? kDefaults : own);
  // Nothing is saved, and closing drops the change.
  Click(dialog, "closeButton");
  QCOMPARE(ReadAll("LASERJET.PRD"), before);
  // A second dialog reads the file afresh, which shows that the defaults lived in the first dialog
  // alone.
  PrinterCalibrationDialog again(nullptr);
  QCOMPARE(Shown(again), own);
}

void PrinterCalibrationTest::save_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("file");  // empty: none written
  QTest::newRow("Yes") << "Office laser,LASERJET,LPT1:" << 1 << "LASERJET.PRD";
  QTest::newRow("No") << "Office laser,LASERJET,LPT1:" << 0 << "";
  // The question is still asked and answered with Yes, but without a driver there is no name for a
  // file, so none is written.
  QTest::newRow("no printer") << "" << 1 << "";
  // The dots and slashes of the driver are each replaced by an underscore: "../../" is six
  // characters and becomes six underscores. The file therefore stays in the current folder instead
  // of landing two levels up.
  QTest::newRow("a driver named like a path") << "Lab,../../PS,LPT2:" << 1 << "______PS.PRD";
}

void PrinterCalibrationTest::save() {
  QFETCH(QString, entry);
  QFETCH(int, answer);
  QFETCH(QString, file);
  InFolder folder;
  FakePlatform platform;
  platform.answers.push_back(answer);
  RecordingPrinterPort printer;
  // Set before the dialog is constructed, so that the dialog works with this printer from the
  // start.
  printer.entry = entry.toStdString();
  PrinterCalibrationDialog dialog(nullptr);
  for (const char* id : {"increaseButton", "increaseButton", "curveLineButton", "increaseButton"}) Click(dialog, id);  // 26 and 3
  Click(dialog, "saveButton");
  QCOMPARE(platform.Texts(), std::vector<std::string>{"Save settings?"});
  // Hidden files are listed too, so a temporary file left behind by the saver would fail the test.
  const QStringList written = QDir(folder.folder.path()).entryList(QDir::Files | QDir::Hidden);
  QCOMPARE(written, file.isEmpty() ? QStringList{} : QStringList{file});
  if (file.isEmpty()) return;
  const QByteArray bytes = ReadAll(folder.folder.filePath(file));
  // 26 bytes of title and eleven values of two bytes each: 26 + 22 = 48.
  QCOMPARE(bytes.size(), 48);
  // The title is stored with its length in front, 0x18 for 24 characters, and a zero behind, 26
  // bytes together. The size is passed explicitly because a plain C string would end at the first
  // zero byte.
  QCOMPARE(bytes.left(26), QByteArray("\x18KOR+ printer calibration\0", 26));
  // Each value has its low byte first. The first, 0x1a, is 26 after two clicks from 24, and the
  // eighth, 0x03, is the curve after one click from 2; the other nine are defaults.
  QCOMPARE(bytes.mid(26), QByteArray("\x1a\0\x12\0\x20\0\x18\0\x20\0\x18\0\x01\0\x03\0\x04\0\x08\0\x04\0", 22));
}

void PrinterCalibrationTest::testPage() {
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  // nH1 30, nV1 20, nH2 40, nV2 28, npixA 3, ndist1 6, ndist2 10; the rest play no part.
  QVERIFY(SavePrnCalib("LASERJET", Calibration({30, 20, 40, 28, 36, 26, 2, 5, 6, 10, 5})));
  PrinterCalibrationDialog dialog(nullptr);
  Click(dialog, "axisLineButton");
  // Raises the axis from the stored 2. The 3 expected of the pen below shows that the page is
  // printed from the values in the dialog and not from the file.
  Click(dialog, "increaseButton");  // the axis, unsaved: 3
  ModalAnswerer answerer;
  // Queued before the click on the test button, which does not return until the printer dialog is
  // closed.
  OnDialog<PrinterDialog>(answerer, "the printer dialog",
                      [](PrinterDialog& confirm) { confirm.findChild<QPushButton*>("printButton")->click(); });
  Click(dialog, "printTestButton");
  QVERIFY(answerer.Pending().isEmpty());
  QCOMPARE(printer.printouts.size(), size_t(1));
  const Printout& out = printer.printouts[0];
  QCOMPARE(out.docName, QString("KOR+ printer test "));
  QCOMPARE(out.pages, 1);
  QVERIFY(out.ended);
  // Sizes are in pixels, as the printed text itself names them: width x height.
  struct Expected {
    QString text;
    int top, width, height, weight;
  };
  // The first four lines show fixed sizes and the next two the dialog's own: the stored pair 30
  // and 20 gives 20x30. The sample below hangs from the axis at 700: its digits start at 700 + 6 =
  // 706, and the name at 706 + 30 + 10 = 746, that is the first distance, the height of the digits
  // and the second distance.
  const QList<Expected> expected = {
      {"KOR+ printing test, font: 30x40", 20, 30, 40, 800},
      {"KOR+ printing test, font: 24x32 (default for text)", 120, 24, 32, 300},
      {"KOR+ printing test, font: 18x24 (default for digits)", 220, 18, 24, 800},
      {"KOR+ printing test, font: 14x18", 320, 14, 18, 300},
      {"KOR+ printing test, user font: 20x30 (for digits)", 420, 20, 30, 800},
      {"KOR+ printing test, user font: 28x40 (for text)", 520, 28, 40, 300},
      {"2.00", 706, 20, 30, 800},
      {"SPEED  U max=(0.3)", 746, 28, 40, 300},
  };
  QCOMPARE(out.texts.size(), size_t(expected.size()));
  for (int i = 0; i < expected.size(); ++i) {
    const RecordedText& text = out.texts[i];
    QCOMPARE(text.text, expected[i].text);
    // The six font lines start at the left edge; the two texts of the sample axis are set in to
    // 40.
    QCOMPARE(text.baseline.x(), i < 6 ? 1.0 : 40.0);
    QCOMPARE(TextTop(text), qreal(expected[i].top));
    // Whole pixel sizes give cells within a pixel of the size asked for.
    QVERIFY2(qAbs(CellHeight(text) - expected[i].height) <= 1, qPrintable(text.text));
    QVERIFY2(qAbs(CharWidth(text) - expected[i].width) <= 1, qPrintable(text.text));
    QCOMPARE(int(text.font.weight()), expected[i].weight);
  }
  QCOMPARE(out.lines.size(), size_t(1));
  // One horizontal line of 300 pixels, drawn with the unsaved axis width.
  QCOMPARE(out.lines[0].line, QLineF(20, 700, 320, 700));
  QCOMPARE(out.lines[0].pen.width(), 3);
  QCOMPARE(out.lines[0].pen.color(), QColor(Qt::black));
  QVERIFY(platform.messages.empty());
}

void PrinterCalibrationTest::testPageStops_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("button");  // of the printer dialog; empty: not shown
  QTest::addColumn<int>("opening");
  QTest::addColumn<QString>("message");
  // Without a printer the message comes in place of the printer dialog, so no button is named for
  // this row.
  QTest::newRow("no printer") << "" << "" << int(PrinterOpening::Opened) << "Printer's driver not found!";
  QTest::newRow("cancelled") << "Office laser,LASERJET,LPT1:" << "cancelButton" << int(PrinterOpening::Opened) << "";
  // When the printer cannot be opened after Print was pressed, the test page gives up without a
  // message, whereas the final ranking reports the driver as not found.
  QTest::newRow("no device") << "Office laser,LASERJET,LPT1:" << "printButton" << int(PrinterOpening::Failed) << "";
}

void PrinterCalibrationTest::testPageStops() {
  QFETCH(QString, entry);
  QFETCH(QString, button);
  QFETCH(int, opening);
  QFETCH(QString, message);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  printer.entry = entry.toStdString();
  printer.opening = static_cast<PrinterOpening>(opening);
  PrinterCalibrationDialog dialog(nullptr);
  ModalAnswerer answerer;
  // An answer is queued only if a dialog is expected; one left unused would still be pending at
  // the check below.
  if (!button.isEmpty())
    OnDialog<PrinterDialog>(answerer, "the printer dialog",
                        [button](PrinterDialog& confirm) { confirm.findChild<QPushButton*>(button)->click(); });
  Click(dialog, "printTestButton");
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  // Each of the three ways stops before a document is begun, so the port has recorded nothing.
  QVERIFY(printer.printouts.empty());
  QCOMPARE(platform.Texts(), message.isEmpty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{message.toStdString()});
  if (!message.isEmpty()) {
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::Information);
    QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&dialog));
  }
}

void PrinterCalibrationTest::openedByThePrinterCommand() {
  InFolder folder;
  RecordingPrinterPort printer;
  MainWindow window;
  QAction* command = window.Command(menu1::kPrinter);
  QVERIFY(command->isEnabled());
  ModalAnswerer answerer;
  QList<int> shown;
  // The values are copied while the dialog is open, since it is out of reach once it has closed.
  // Capturing by reference is fine here: the handler runs during trigger(), while shown is still
  // alive.
  OnDialog<PrinterCalibrationDialog>(answerer, "the calibration dialog", [&](PrinterCalibrationDialog& dialog) {
    shown = Shown(dialog);
    Click(dialog, "closeButton");
  });
  command->trigger();
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(shown, kDefaults);
}

QTEST_MAIN(PrinterCalibrationTest)
#include "printer_calibration_test.moc"

// Printing: the printer confirmation, the final ranking on paper, the spooler
// messages, and the way to the printer the settings name (the PDF printer).
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <map>
#include <set>

#include "desktop/program_settings.h"
#include "desktop/pdf_page_dialog.h"
#include "desktop/print_errors.h"
#include "desktop/printer_dialog.h"
#include "desktop/printer_port.h"
#include "dialog_probes.h"
#include "files/final_ranking_file.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "results/final_ranking_dialog.h"
#include "results/final_ranking_print.h"
#include "support/fake_platform.h"
#include "support/recording_printer.h"
#include "support/scripted_file_chooser.h"
#include "support/utility_problem.h"

namespace {

// Alternatives "alternatives 1", "alternatives 2", ... whose global utilities are the given values.
void MakeProblem(Problem& problem, const QList<float>& utilities) {
  std::vector<std::string> names;
  // The names count from 1, so the alternative at index 0 is "Alt 1".
  for (int a = 0; a < utilities.size(); ++a) names.push_back("Alt " + std::to_string(a + 1));
  MakeUtilityProblem(problem, names, std::vector<float>(utilities.begin(), utilities.end()));
}

// n alternatives of falling utility.
QList<float> Falling(int n) {
  QList<float> utilities;
  // Dividing by n + 1 keeps the last value above zero and all of them different, so the ranking
  // has no ties. With n = 300 the first three are 1.000, 0.997 and 0.993, and the last is 1 -
  // 299/301, printed as 0.007.
  for (int a = 0; a < n; ++a) utilities << 1.0f - static_cast<float>(a) / static_cast<float>(n + 1);
  return utilities;
}

// The printer dialog, answered by pressing one of its buttons.
void ConfirmPrinter(ModalAnswerer& answerer, const QString& button) {
  // Queues one answer for one printer dialog, so it is called again before each further printout.
  // The button's name is captured by value because the handler runs after this function has
  // returned.
  OnDialog<PrinterDialog>(answerer, "the printer dialog", [button](PrinterDialog& dialog) {
    dialog.findChild<QPushButton*>(button)->click();
  });
}

// The printed rows of a page, top to bottom, each row's cells left to right
// joined by '|': "1.|0.800|2|Alt 3"; the time of printing shows as "<when>".
QStringList RowsOn(const Printout& out, int page) {
  static const QRegularExpression when(QStringLiteral("^Printed \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"));
  // The maps sort by baseline, first down the page and then across it. Cells join into one row
  // only if their baselines are exactly equal. A blank column leaves no empty field between the
  // bars, as in "2.|0.600|Alt 2".
  std::map<qreal, std::map<qreal, QString>> rows;
  for (const RecordedText& text : out.texts)
    if (text.page == page) rows[text.baseline.y()][text.baseline.x()] = text.text;
  QStringList joined;
  for (const auto& [y, cells] : rows) {
    QStringList line;
    for (const auto& [x, text] : cells) line << text;
    // Only the matched start of the line is replaced; a text about the fit after the time of
    // printing stays and can be compared.
    joined << line.join('|').replace(when, QStringLiteral("Printed <when>"));
  }
  return joined;
}

const QString kHeading = "Rank|Utility|Ref.|Alternative";

// The row of a line of a problem without a reference ranking: no class to show.
QString RowOf(const FinalRankingLine& line) {
  // The rank and the utility are written as on paper, with a full stop and three decimals: 0.8 at
  // the top becomes "1.|0.800|Alt 2". The cell for the class is left out, as RowsOn leaves it out.
  return QStringList{QString::number(line.rank) + '.', QString::asprintf("%.3f", double(line.utility)),
                     QString::fromStdString(line.name)}
      .join('|');
}

QString LabelText(QWidget& dialog, const char* id) { return dialog.findChild<QLabel*>(id)->text(); }

// Runs every test in a folder of its own: calibration files lie in the current folder.
struct InFolder {
  QTemporaryDir folder;
  // Read before the constructor's body changes the folder, and restored before the temporary
  // folder, a member, is deleted.
  QString previous = QDir::currentPath();
  InFolder() { QDir::setCurrent(folder.path()); }
  ~InFolder() { QDir::setCurrent(previous); }
  QString Path(const QString& name) const { return folder.filePath(name); }
};

}  // namespace

// Qt Test runs a slot with a _data partner once for each row of its table. Most printouts go to a
// RecordingPrinterPort, which keeps texts and positions for comparison; the tests of the settings,
// the PDF file and the page setup use the Qt port instead.
class PrintingTest : public QObject {
  Q_OBJECT

 private slots:
  void printerDialogShowsTheDefaultPrinter_data();
  void printerDialogShowsTheDefaultPrinter();
  void printerDialogAnswers_data();
  void printerDialogAnswers();
  void setupOpensThePrintersDialog_data();
  void setupOpensThePrintersDialog();
  void rankingPages_data();
  void rankingPages();
  void rankingFollowsTheCalibration();
  void referenceColumnShowsTheClass_data();
  void referenceColumnShowsTheClass();
  void aRefusedPageIsAPrintingError();
  void rankingStops_data();
  void rankingStops();
  void spoolerMessages_data();
  void spoolerMessages();
  void rankingSaysWhenAndHowItFits();
  void printButtonOfTheFinalRanking();
  void settingsNameThePrinter_data();
  void settingsNameThePrinter();
  void pdfPrinterWritesTheChosenFile();
  void qtPortRefusals_data();
  void qtPortRefusals();
  void pageSetupHoldsForTheNextPrintouts();
};

void PrintingTest::printerDialogShowsTheDefaultPrinter_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("an entry") << "Office laser,LASERJET,LPT1:" << QStringList{"Office laser", "LASERJET", "LPT1:"};
  // The entry is split at its first two commas only, and blanks around the parts are kept: "
  // FILE:,x" is the port as a whole.
  QTest::newRow("a third comma stays in the port") << " Lab ,PS, FILE:,x" << QStringList{" Lab ", "PS", " FILE:,x"};
  // With fewer than two commas nothing of the entry is used, not even the name in front of the
  // first.
  QTest::newRow("one comma only") << "Office laser,LASERJET" << QStringList{"Default printer not found!", "", ""};
  QTest::newRow("no entry") << "" << QStringList{"Default printer not found!", "", ""};
}

void PrintingTest::printerDialogShowsTheDefaultPrinter() {
  QFETCH(QString, entry);
  QFETCH(QStringList, shown);
  RecordingPrinterPort printer;
  printer.entry = entry.toStdString();
  // An arbitrary number neither button would write, so that the last check shows that constructing
  // the dialog leaves the caller's status alone.
  int status = 7;
  PrinterDialog dialog(nullptr, &status);
  QCOMPARE(dialog.windowTitle(), QString("Default Printer's Dialog"));
  QCOMPARE((QStringList{LabelText(dialog, "printerName"), LabelText(dialog, "driverName"), LabelText(dialog, "portName")}), shown);
  QCOMPARE(dialog.findChild<QPushButton*>("cancelButton")->text(), QString("&Cancel"));
  QCOMPARE(dialog.findChild<QPushButton*>("printButton")->text(), QString("&Print"));
  QCOMPARE(dialog.findChild<QPushButton*>("setupButton")->text(), QString("&Setup"));
  QVERIFY(dialog.findChild<QPushButton*>("printButton")->isDefault());
  QCOMPARE(status, 7);
}

void PrintingTest::printerDialogAnswers_data() {
  QTest::addColumn<QString>("button");  // empty: the dialog is closed with Escape
  QTest::addColumn<int>("status");
  QTest::addColumn<int>("result");
  QTest::newRow("Print") << "printButton" << 1 << 1;
  QTest::newRow("Cancel") << "cancelButton" << 0 << 0;
  // Escape closes the dialog without writing the status, so the 5 set beforehand is still there.
  // Cancel does write, a 0.
  QTest::newRow("closed otherwise") << "" << 5 << 0;
}

void PrintingTest::printerDialogAnswers() {
  QFETCH(QString, button);
  QFETCH(int, status);
  QFETCH(int, result);
  RecordingPrinterPort printer;
  ModalAnswerer answerer;
  int got = 5;
  // The handler is queued first because exec() below does not return until it has closed the
  // dialog.
  OnDialog<PrinterDialog>(answerer, "the printer dialog", [&](PrinterDialog& dialog) {
    if (button.isEmpty())
      QTest::keyClick(&dialog, Qt::Key_Escape);
    else
      dialog.findChild<QPushButton*>(button.toLatin1().constData())->click();
  });
  {
    PrinterDialog dialog(nullptr, &got);
    dialog.exec();
  }
  QCOMPARE(got, status);
  // TestChoosePrinter makes a printer dialog of its own, so it needs a second answer. The row for
  // Escape presses Cancel here, and so expects 0 as well.
  ConfirmPrinter(answerer, button.isEmpty() ? QString("cancelButton") : button);
  QCOMPARE(TestChoosePrinter(nullptr), result);
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
}

void PrintingTest::setupOpensThePrintersDialog_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("hasSetup");
  QTest::addColumn<QStringList>("asked");
  QTest::addColumn<bool>("errorBox");
  // The setup is asked for by the driver, the middle part of the entry, not by the printer's name.
  QTest::newRow("a printer with a setup") << "Office laser,LASERJET,LPT1:" << true << QStringList{"LASERJET"} << false;
  QTest::newRow("a printer without one") << "Plotter,HPGL,COM1:" << false << QStringList{"HPGL"} << true;
  // With no entry there is no driver to ask, so the port records no request and the error box
  // comes up, although this port does offer a setup.
  QTest::newRow("no printer") << "" << true << QStringList{} << true;
}

void PrintingTest::setupOpensThePrintersDialog() {
  QFETCH(QString, entry);
  QFETCH(bool, hasSetup);
  QFETCH(QStringList, asked);
  QFETCH(bool, errorBox);
  RecordingPrinterPort printer;
  printer.entry = entry.toStdString();
  printer.hasSetup = hasSetup;
  ModalAnswerer answerer;
  SeenBox seen;
  // The box is modal and appears during the click, so its answer has to be waiting. In the other
  // rows seen keeps its empty texts, which the comparisons below rely on.
  if (errorBox) AnswerBox(answerer, QMessageBox::Ok, seen);
  int status = 3;
  PrinterDialog dialog(nullptr, &status);
  // Shown rather than executed, so the test can press Setup itself and look at the dialog
  // afterwards.
  dialog.show();
  dialog.findChild<QPushButton*>("setupButton")->click();
  QStringList setups;
  for (const std::string& driver : printer.setups) setups << QString::fromStdString(driver);
  QCOMPARE(setups, asked);
  QCOMPARE(seen.caption, errorBox ? QString("Setup not supported by your driver!") : QString());
  QCOMPARE(seen.text, errorBox ? QString("Error!") : QString());
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(dialog.isVisible());  // the printer dialog stays open
  // Setup is not an answer to the dialog: the status is as untouched as before the click.
  QCOMPARE(status, 3);
}

void PrintingTest::rankingPages_data() {
  QTest::addColumn<int>("alternatives");
  QTest::addColumn<int>("pageHeight");
  QTest::addColumn<QList<int>>("linesPerPage");
  // The default calibration's 24 pixels are raised to a readable 11 points, 45
  // pixels at 300 dots an inch: lines 45 + 4 pixels apart, below 90 pixels of head.
  // The line under the title takes the room of one line on the first page.
  QTest::newRow("45 lines, 17 to a page") << 45 << 930 << QList<int>{16, 17, 12};
  // A page of 930 pixels has 930 - 90 = 840 left for lines, and 840 / 49 gives 17. The first page
  // loses one of them to the line under the title, so 16 alternatives fill it exactly and no empty
  // second page may follow.
  QTest::newRow("a page just full") << 16 << 930 << QList<int>{16};
  QTest::newRow("one line more") << 17 << 930 << QList<int>{16, 1};
  QTest::newRow("one page") << 3 << 3300 << QList<int>{3};
  // 100 - 90 leaves 10 pixels, less than one line. Each page has to take at least one alternative
  // all the same, or the printout would never get to its end.
  QTest::newRow("a page too small for a line still takes one") << 2 << 100 << QList<int>{1, 1};
}

void PrintingTest::rankingPages() {
  QFETCH(int, alternatives);
  QFETCH(int, pageHeight);
  QFETCH(QList<int>, linesPerPage);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  // Set before printing, as the number of lines to a page follows from the height.
  printer.pageSize = QSize(2400, pageHeight);
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Problem problem;
  MakeProblem(problem, Falling(alternatives));
  QCOMPARE(PrintFinalRanking(nullptr, problem, "/data/CARS.kor"), 1);

  QCOMPARE(printer.printouts.size(), size_t(1));
  const Printout& out = printer.printouts[0];
  QCOMPARE(out.docName, QString("KOR+ ranking"));
  QVERIFY(out.ended);
  QCOMPARE(out.pages, static_cast<int>(linesPerPage.size()));
  const std::vector<FinalRankingLine> ranking = ComputeFinalRanking(problem);
  // The title names the file without its folders.
  const QString title = "KOR+ : final ranking for CARS.kor";
  // Runs on across the pages, so an alternative lost or repeated at a page break shifts the rows
  // after it and fails the comparison.
  int next = 0;
  for (int page = 1; page <= out.pages; ++page) {
    // The title and the time of printing stand on the first page alone, while the column heads are
    // repeated on each page.
    QStringList expected = page == 1 ? QStringList{title, "Printed <when>"} : QStringList{};
    expected << kHeading;
    for (int i = 0; i < linesPerPage[page - 1]; ++i) expected << RowOf(ranking[next++]);
    QCOMPARE(RowsOn(out, page), expected);
  }
  // A table across the page in a proportional face: the title at the top, the
  // heads in the row above the lines, the lines 98 pixels down, then 28 apart;
  // the names start well inside the page.
  const RecordedText* titleText = out.Find(title);
  QCOMPARE(TextTop(*titleText), 10.0);
  QCOMPARE(titleText->baseline.x(), 144.0);  // 6 % of 2400 pixels
  std::set<qreal> tops, lefts;
  for (const RecordedText& text : out.texts) {
    // Compared by address, which works because Find points into out.texts. The title is left out
    // since it has a size and a place of its own.
    if (&text == titleText) continue;
    QVERIFY(!text.font.fixedPitch());
    QCOMPARE(text.font.family(), QString("DejaVu Sans"));
    QVERIFY(qAbs(CellHeight(text) - 45) <= 1);
    if (text.page == 1) tops.insert(TextTop(text));
    lefts.insert(text.baseline.x());
  }
  std::vector<qreal> rowTops(tops.begin(), tops.end());
  // On the first page the line with the time is at 70, the heads are at 119 and the first
  // alternative is at 168: steps of 49, made up of a 45 pixel line and the default distance of 4.
  QCOMPARE(rowTops.front(), 70.0);
  for (size_t i = 1; i < rowTops.size(); ++i) QCOMPARE(rowTops[i], 70.0 + 49.0 * static_cast<qreal>(i));
  // The largest left edge belongs to the names; it must lie beyond 960 of the 2400 pixels.
  QVERIFY(*lefts.rbegin() > 2400 * 0.4);  // the names' column
  QVERIFY(platform.messages.empty());
}

void PrintingTest::rankingFollowsTheCalibration() {
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  PrinterCalibration calibration;
  calibration.nV3 = 60;   // height of the ranking's font, above the readable least
  calibration.nH3 = 20;   // its width
  calibration.ndistR = 12;
  // Stored under the driver's name, the middle part of the printer's entry, which is how the
  // printout finds it.
  QVERIFY(SavePrnCalib("LASERJET", calibration));
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Problem problem;
  MakeProblem(problem, {0.2f, 0.8f, 0.5f});
  // A reference ranking of a single alternative, index 2 or "Alt 3". It gets class 1 in the
  // printout, while "Alt 2" has no class.
  problem.ranking.Allocate(1);
  problem.ranking.alternativeIndex[0] = 2;
  problem.ranking.classFlag[0] = 0;
  // An alternative not in use is missing from the printout, so of the three only "Alt 2" and "Alt
  // 3" are ranked.
  problem.alternatives[0].IsUsed = 0;
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 1);
  const Printout& out = printer.printouts.at(0);
  QCOMPARE(RowsOn(out, 1), (QStringList{"KOR+ : final ranking for CARS.kor", "Printed <when>", kHeading,
                                         "1.|0.800|Alt 2", "2.|0.500|1|Alt 3"}));
  const RecordedText* first = out.Find("Alt 2");
  // Two rows below the line with the time, after that line and the heads. A row is now the
  // calibrated height plus the calibrated distance: 60 + 12 = 72 pixels.
  QCOMPARE(TextTop(*first), 70.0 + 2 * 72.0);
  QCOMPARE(TextTop(*out.Find("Alt 3")), 70.0 + 3 * 72.0);
  QVERIFY(qAbs(CellHeight(*first) - 60) <= 1);

  // Another driver has no file: the defaults.
  printer.entry = "Lab,POSTSCRIPT,LPT2:";
  ConfirmPrinter(answerer, "printButton");
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 1);
  QVERIFY(qAbs(CellHeight(*printer.printouts.at(1).Find("Alt 2")) - 45) <= 1);
  // Back to rows of 45 + 4 pixels, so nothing of the first driver's calibration is carried over to
  // the second printout.
  QCOMPARE(TextTop(*printer.printouts.at(1).Find("Alt 2")), 70.0 + 2 * 49.0);
}

void PrintingTest::referenceColumnShowsTheClass_data() {
  QTest::addColumn<QList<int>>("ranked");  // the reference ranking, best first
  QTest::addColumn<QList<int>>("flags");   // a flag that changes starts the next class
  QTest::addColumn<QStringList>("rows");
  // Utilities 0.9, 0.6 and 0.3: the printout lists Alt 1, Alt 2, Alt 3.
  QTest::newRow("a class each") << QList<int>{0, 1, 2} << QList<int>{0, 1, 0}
                                << QStringList{"1.|0.900|1|Alt 1", "2.|0.600|2|Alt 2", "3.|0.300|3|Alt 3"};
  // Only a change of the flag counts, not its value: 1 and 1 put Alt 1 and Alt 3 together in class
  // 1, although the flags do not begin with 0.
  QTest::newRow("a tie shares its class, the unranked show none")
      << QList<int>{0, 2} << QList<int>{1, 1} << QStringList{"1.|0.900|1|Alt 1", "2.|0.600|Alt 2", "3.|0.300|1|Alt 3"};
  // The reference order is Alt 3, Alt 1, Alt 2 with flags 0, 1, 1. Alt 3 is thus class 1 although
  // its utility is the lowest, and the change of flag puts the other two in class 2.
  QTest::newRow("classes count in the reference order, not by utility")
      << QList<int>{2, 0, 1} << QList<int>{0, 1, 1}
      << QStringList{"1.|0.900|2|Alt 1", "2.|0.600|2|Alt 2", "3.|0.300|1|Alt 3"};
}

void PrintingTest::referenceColumnShowsTheClass() {
  QFETCH(QList<int>, ranked);
  QFETCH(QList<int>, flags);
  QFETCH(QStringList, rows);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Problem problem;
  MakeProblem(problem, {0.9f, 0.6f, 0.3f});
  // The ranking's arrays get their size here, so this comes before the entries are written.
  problem.ranking.Allocate(static_cast<int>(ranked.size()));
  for (int k = 0; k < ranked.size(); ++k) {
    problem.ranking.alternativeIndex[k] = ranked[k];
    problem.ranking.classFlag[k] = flags[k];
  }
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 1);
  // The first three rows are the title, the line with the time and the column heads.
  QCOMPARE(RowsOn(printer.printouts.at(0), 1).mid(3), rows);
  // The dialog's table shows the same classes.
  FinalRankingDialog dialog(nullptr, &problem, 0, "CARS.kor");
  auto* table = dialog.findChild<QTableWidget*>("rankingTable");
  QStringList shown;
  for (int row = 0; row < table->rowCount(); ++row)
    shown << table->item(row, static_cast<int>(FinalRankingColumn::kReferenceClass))->text();
  QStringList printed;
  // A row with three bars has a class as its third field. One with two bars has none and stands
  // for an empty cell in the dialog's table.
  for (const QString& row : rows) printed << (row.count('|') == 3 ? row.section('|', 2, 2) : QString());
  QCOMPARE(shown, printed);
}

void PrintingTest::aRefusedPageIsAPrintingError() {
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  printer.pageSize = QSize(2400, 930);  // 17 lines to a page
  // The port turns down the second page. 45 alternatives do not fit on the first, so the printout
  // is bound to ask for it.
  printer.refuseNewPage = true;
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Problem problem;
  MakeProblem(problem, Falling(45));
  QWidget window;
  // A window is passed here instead of null, so that the owner of the error message can be checked
  // as well.
  QCOMPARE(PrintFinalRanking(&window, problem, "CARS.kor"), 0);
  // The page already drawn stays with the port, complete, although the printout as a whole counts
  // as failed.
  QCOMPARE(printer.printouts.at(0).pages, 1);
  // The title, the line under it, the heads and the first page's 16 lines.
  QCOMPARE(RowsOn(printer.printouts.at(0), 1).size(), 19);
  QCOMPARE(platform.Texts(), std::vector<std::string>{"General error while printing!"});
  QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
  QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&window));
}

void PrintingTest::rankingStops_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("button");  // of the printer dialog; empty: not shown
  QTest::addColumn<int>("opening");
  QTest::addColumn<QString>("message");
  // Without a printer the ranking is given up silently and no printer dialog is shown; the
  // calibration's test page gives a message in the same case.
  QTest::newRow("no printer") << "" << "" << int(PrinterOpening::Opened) << "";
  QTest::newRow("printer dialog cancelled") << "Office laser,LASERJET,LPT1:" << "cancelButton" << int(PrinterOpening::Opened)
                                            << "";
  QTest::newRow("no device") << "Office laser,LASERJET,LPT1:" << "printButton" << int(PrinterOpening::Failed)
                             << "Printer's driver not found!";
  // Leaving the choice of the PDF file is the user's own decision, so it ends without a message,
  // unlike a printer that fails to open.
  QTest::newRow("no PDF file named") << "PDF file,PDF,FILE:" << "printButton" << int(PrinterOpening::Cancelled) << "";
}

void PrintingTest::rankingStops() {
  QFETCH(QString, entry);
  QFETCH(QString, button);
  QFETCH(int, opening);
  QFETCH(QString, message);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  printer.entry = entry.toStdString();
  printer.opening = static_cast<PrinterOpening>(opening);
  ModalAnswerer answerer;
  // Queued only where a dialog is expected; a leftover answer would fail the check for pending
  // ones at the end.
  if (!button.isEmpty()) ConfirmPrinter(answerer, button);
  Problem problem;
  MakeProblem(problem, {0.5f});
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 0);
  QVERIFY(printer.printouts.empty());
  QCOMPARE(platform.Texts(), message.isEmpty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{message.toStdString()});
  if (!message.isEmpty()) QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
}

void PrintingTest::spoolerMessages_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("kind");
  // The blank at the end belongs to the message and is compared with it.
  QTest::newRow("out of disk") << -4 << "Out of disk space " << int(kor::MessageKind::Error);
  QTest::newRow("out of memory") << -5 << "Out of memory " << int(kor::MessageKind::Error);
  QTest::newRow("general error") << -1 << "General error while printing!" << int(kor::MessageKind::Error);
  QTest::newRow("user abort") << -3 << "User abort" << int(kor::MessageKind::Information);
  // Without a message the kind is never compared, so the 0 in these rows has no meaning. Unlike
  // the other negative codes listed here, -2 is passed over in silence, just like success and a
  // job number.
  QTest::newRow("-2") << -2 << "" << 0;
  QTest::newRow("success") << 0 << "" << 0;
  QTest::newRow("a job number") << 17 << "" << 0;
}

void PrintingTest::spoolerMessages() {
  QFETCH(int, code);
  QFETCH(QString, message);
  QFETCH(int, kind);
  FakePlatform platform;
  QWidget window;
  // Called directly with a code in place of a real printout, since the codes for disk and memory
  // are hard to bring about.
  PrnInfo(&window, code);
  if (message.isEmpty()) {
    QVERIFY(platform.messages.empty());
    return;
  }
  QCOMPARE(platform.Texts(), std::vector<std::string>{message.toStdString()});
  QCOMPARE(int(platform.messages[0].kind), kind);
  QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&window));
}

// Under the title: the time of printing and, with an accepted model, its fit.
void PrintingTest::rankingSaysWhenAndHowItFits() {
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  Problem problem;
  MakeUtilityProblem(problem, {"A", "B", "C"}, {0.8f, 0.5f, 0.2f});
  problem.ranking.Allocate(3);
  for (int k = 0; k < 3; ++k) {
    // The utilities fall from A to C while the reference runs from C to A. All three pairs are
    // therefore inverted, and Kendall's coefficient is 1 - 2 * 3 / 3 = -1.
    problem.ranking.alternativeIndex[k] = 2 - k;  // C | B | A: every pair the other way round
    // The flags 0, 1, 0 change at each step, so the three alternatives stand in three classes and
    // there are no ties to break.
    problem.ranking.classFlag[k] = k % 2;
  }
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  // The time is taken on both sides of the printout, because the minute can change while it runs.
  const QDateTime before = QDateTime::currentDateTime();
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 1);
  const QDateTime after = QDateTime::currentDateTime();
  const Printout& out = printer.printouts.at(0);
  QCOMPARE(RowsOn(out, 1).value(1), QString("Printed <when>    Kendall -1.000: 3 pairs inverted, 0 ties broken"));
  const RecordedText* line = nullptr;
  for (const RecordedText& text : out.texts)
    if (text.text.startsWith("Printed ")) line = &text;
  QVERIFY(line);
  // "Printed " is 8 characters long, and the date with hours and minutes takes the next 16.
  const QDateTime printed = QDateTime::fromString(line->text.mid(8, 16), "yyyy-MM-dd HH:mm");
  QVERIFY2(printed.isValid(), qPrintable(line->text));
  // The printed time has no seconds, so the lower bound goes back to the start of the minute.
  // Begun at 10:15:42.3, the page says 10:15; taking off 42 seconds and one more gives 10:14:59.3,
  // and the extra second makes up for the fraction.
  QVERIFY(printed >= before.addSecs(-before.time().second() - 1) && printed <= after);

  // With the largest calibrated font on a narrow page the line keeps inside the margins.
  PrinterCalibration calibration;
  // With 64 pixels on a page half as wide as the usual one, the line about the fit would be too
  // long at full size.
  calibration.nV3 = 64;
  QVERIFY(SavePrnCalib("LASERJET", calibration));
  printer.pageSize = QSize(1200, 3300);
  ConfirmPrinter(answerer, "printButton");
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 1);
  for (const RecordedText& text : printer.printouts.at(1).texts) {
    if (!text.text.startsWith("Printed ")) continue;
    // The right margin is 6 % of the width like the left one, so the text has to end by 1128 of
    // the 1200 pixels; one pixel is allowed for rounding.
    QVERIFY(text.baseline.x() + QFontMetricsF(text.font).horizontalAdvance(text.text) <= 1200 * 0.94 + 1);
  }
  QVERIFY(platform.messages.empty());
}

void PrintingTest::printButtonOfTheFinalRanking() {
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  Problem problem;
  MakeProblem(problem, {0.3f, 0.9f});
  // The dialog gets the path with its folders, and the printed title shows the file's name alone.
  FinalRankingDialog dialog(nullptr, &problem, 0, "/data/FLAT.kor");
  auto* print = dialog.findChild<QPushButton*>("printButton");
  QVERIFY(print->isEnabled());
  QVERIFY(print->toolTip().isEmpty());
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  // Returns when the printout is finished, since the queued answer closes the printer dialog
  // during the click.
  print->click();
  QCOMPARE(printer.printouts.size(), size_t(1));
  QCOMPARE(RowsOn(printer.printouts[0], 1),
           (QStringList{"KOR+ : final ranking for FLAT.kor", "Printed <when>", kHeading, "1.|0.900|Alt 2",
                        "2.|0.300|Alt 1"}));
  QVERIFY(answerer.unexpected.isEmpty());
}

void PrintingTest::settingsNameThePrinter_data() {
  QTest::addColumn<QString>("settings");  // the INI file's text; empty: no file
  QTest::addColumn<QString>("entry");     // empty: the system's default printer
  // Without quotes QSettings reads a value with commas as a list of strings, so the port has to
  // join the parts again to give back the entry.
  QTest::newRow("a printer set") << "[windows]\ndevice=Office laser,LASERJET,LPT1:\n" << "Office laser,LASERJET,LPT1:";
  // Quoted, the same kind of value is read as one string. Its third comma has to come through as
  // well.
  QTest::newRow("set as a quoted text") << "[windows]\ndevice=\"Lab,PS,FILE:,x\"\n" << "Lab,PS,FILE:,x";
  QTest::newRow("nothing set") << "" << "";
}

void PrintingTest::settingsNameThePrinter() {
  QFETCH(QString, settings);
  QFETCH(QString, entry);
  QTemporaryDir config;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  // The file is written by hand to control the quoting. It is a local of this block, so it is
  // closed and flushed before the port reads the settings.
  if (!settings.isEmpty()) {
    QVERIFY(QDir(config.path()).mkpath("KOR Plus"));
    QFile file(config.filePath("KOR Plus/korplus.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings.toUtf8());
  }
  QtPrinterPort port;
  QString expected = entry;
  if (expected.isEmpty()) {
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    // The fallback to the PDF printer can be seen only where the system has no default printer, so
    // other machines skip this row.
    if (!system.isNull()) QSKIP("this machine has a default printer of its own");
    expected = "PDF file,PDF,FILE:";
  }
  QCOMPARE(QString::fromStdString(port.DefaultEntry()), expected);
}

void PrintingTest::pdfPrinterWritesTheChosenFile() {
  InFolder folder;
  QTemporaryDir config;
  // Set before the settings are opened, since QSettings takes its path on construction.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  ProgramSettings()
      .setValue(kPrinterSettingsKey, kPdfPrinterEntry);
  FakePlatform platform;
  ScriptedFileChooser chooser;
  const QString pdf = folder.Path("ranking.pdf");
  chooser.answers.push_back(pdf.toStdString());
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Problem problem;
  // Enough alternatives for several pages, so that the page count below has something to show.
  MakeProblem(problem, Falling(300));
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 1);
  // The chooser is offered the document's name with .pdf added.
  QCOMPARE(chooser.offered, std::vector<std::string>{"save KOR+ ranking.pdf"});
  QFile file(pdf);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  QVERIFY(bytes.startsWith("%PDF"));
  // Nothing is left beside the file.
  QCOMPARE(QDir(folder.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ranking.pdf"});
  // Lines 49 pixels apart below 90 pixels of head, on the PDF printer's page.
  QPrinter page(QPrinter::HighResolution);
  page.setOutputFormat(QPrinter::PdfFormat);
  page.setResolution(kPdfPrinterResolution);
  QVERIFY(page.height() > 3000);  // A4 or letter at 300 pixels per inch
  const int linesPerPage = (page.height() - 90) / 49;
  // The line under the title takes the room of one line.
  QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"),
           qsizetype((300 + 1 + linesPerPage - 1) / linesPerPage));
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed: the text was not read back");
  QProcess reader;
  reader.start(pdftotext, {"-layout", pdf, "-"});
  QVERIFY(reader.waitForFinished(20000));
  // Blanks as the reader spaces the table's columns; the face's ligatures ("fi") read as their letters.
  const QString text =
      QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
  QVERIFY2(text.contains("KOR+ : final ranking for CARS.kor"), qPrintable(text.left(300)));
  // The second utility is 1 - 1/301 = 0.9967, rounded to three decimals. Finding both rows in one
  // piece also shows that they follow each other.
  QVERIFY(text.contains("1. 1.000 Alt 1 2. 0.997 Alt 2"));
  QVERIFY(text.contains("300. 0.007 Alt 300"));
  QVERIFY(platform.messages.empty());
}

// The settings name the printer; each row is one way a printout does not
// happen (or replaces a file only when allowed).
void PrintingTest::qtPortRefusals_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("existing");  // the chosen PDF file is there before
  QTest::addColumn<int>("overwrite");  // the answer to the question; -1: not asked
  QTest::addColumn<bool>("chosen");    // a PDF file was named
  QTest::addColumn<QString>("message");
  QTest::addColumn<QByteArray>("left");  // the file's start afterwards; empty: no file
  QTest::addColumn<QString>("where");    // the folder of the PDF file, below the test's; empty: the test's
  QTest::newRow("a printer the system does not know") << "Nowhere,LASERJET,LPT1:" << false << -1 << false
                                                      << "Printer's driver not found!" << QByteArray() << "";
  QTest::newRow("no PDF file named") << "PDF file,PDF,FILE:" << false << -1 << false << "" << QByteArray() << "";
  // Refusing keeps the old content and counts as no printout, but gives no further message.
  QTest::newRow("replacing refused") << "PDF file,PDF,FILE:" << true << 0 << true << "" << QByteArray("old") << "";
  QTest::newRow("replacing allowed") << "PDF file,PDF,FILE:" << true << 1 << true << "" << QByteArray("%PDF") << "";
  // The folder is named but never made, so the file cannot be created, and this is reported after
  // the printer dialog was confirmed.
  QTest::newRow("a folder that is not there") << "PDF file,PDF,FILE:" << false << -1 << true
                                              << "Unable to create a file " << QByteArray() << "missing";
}

void PrintingTest::qtPortRefusals() {
  QFETCH(QString, entry);
  QFETCH(bool, existing);
  QFETCH(int, overwrite);
  QFETCH(bool, chosen);
  QFETCH(QString, message);
  QFETCH(QByteArray, left);
  QFETCH(QString, where);
  InFolder folder;
  QTemporaryDir config;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  // Written through the program's own settings, so the Qt port finds the printer by the same way
  // as in use.
  ProgramSettings().setValue(kPrinterSettingsKey, entry);
  const QString pdf = folder.Path(where.isEmpty() ? "ranking.pdf" : where + "/ranking.pdf");
  // The file is a local of this block and closed at its end, so "old" is on the disk before the
  // printout looks for it.
  if (existing) {
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  FakePlatform platform;
  if (overwrite >= 0) platform.answers.push_back(overwrite);
  ScriptedFileChooser chooser;
  // An empty optional stands for a chooser closed without naming a file.
  chooser.answers.push_back(chosen ? std::optional<std::string>(pdf.toStdString()) : std::nullopt);
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Problem problem;
  MakeProblem(problem, {0.5f});
  // Of the five rows only the one that ends with a new PDF file reports success.
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), left.startsWith("%PDF") ? 1 : 0);
  std::vector<std::string> expected;
  // The question names the file without its folder and comes before any message about a failure.
  if (overwrite >= 0) expected.push_back("ranking.pdf already exists. Overwrite it?");
  if (!message.isEmpty()) expected.push_back(message.toStdString());
  QCOMPARE(platform.Texts(), expected);
  QFile file(pdf);
  // As many bytes are compared as the row gives, at most four. An expected empty value would match
  // any file here; that there is none is checked by the listing below.
  QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll().left(4).left(left.size()) : QByteArray(), left);
  // Nothing half written is left beside it.
  QCOMPARE(QDir(folder.folder.path()).entryList(QDir::Files | QDir::Hidden),
           left.isEmpty() ? QStringList{} : QStringList{"ranking.pdf"});
}

void PrintingTest::pageSetupHoldsForTheNextPrintouts() {
  InFolder folder;
  // A port of its own: the page settings stay with it.
  QtPrinterPort port;
  PrinterPort* previous = InstallPrinterPort(&port);
  // A failed check returns from the test at once, so the old port is put back by a guard. It is
  // declared after the port and therefore runs before the port is destroyed.
  const auto restore = qScopeGuard([previous] { InstallPrinterPort(previous); });
  QTemporaryDir config;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  ProgramSettings()
      .setValue(kPrinterSettingsKey, kPdfPrinterEntry);
  ScriptedFileChooser chooser;
  const QString pdf = folder.Path("landscape.pdf");
  chooser.answers.push_back(pdf.toStdString());
  ModalAnswerer answerer;
  // Setup in the printer dialog: landscape in the page settings, then Print.
  OnDialog<PrinterDialog>(answerer, "the printer dialog", [&answerer](PrinterDialog& dialog) {
    // Queued inside the first handler, just before the click on Setup that opens the page
    // settings. That click returns once they are closed, so Print is pressed with the new page
    // already in force.
    OnDialog<PdfPageDialog>(answerer, "the page settings", [](PdfPageDialog& setup) {
      setup.findChild<QRadioButton*>("landscapeButton")->click();
      auto* paper = setup.findChild<QComboBox*>("pageSizeBox");
      // The paper is chosen by its name in the list, so the test does not depend on its position
      // there.
      paper->setCurrentIndex(paper->findText("A5"));
      setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    dialog.findChild<QPushButton*>("setupButton")->click();
    dialog.findChild<QPushButton*>("printButton")->click();
  });
  Problem problem;
  MakeProblem(problem, {0.5f});
  QCOMPARE(PrintFinalRanking(nullptr, problem, "CARS.kor"), 1);
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  // The printout has already succeeded at this point; without pdfinfo only the size of the page
  // remains unchecked.
  if (pdfinfo.isEmpty()) QSKIP("pdfinfo is not installed: the page was not measured");
  QProcess info;
  info.start(pdfinfo, {pdf});
  QVERIFY(info.waitForFinished(20000));
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"));
  const QRegularExpressionMatch match = size.match(text);
  QVERIFY2(match.hasMatch(), qPrintable(text));
  // A5 across: 210 x 148 mm, in points.
  QCOMPARE(match.captured(1).toDouble(), 595.0);
  QCOMPARE(match.captured(2).toDouble(), 420.0);
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"

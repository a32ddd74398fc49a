// The printouts of the example problem on the PDF printer: the final ranking
// as a table and the charts, read back from the PDF files. With
// KOR_SCREENSHOT_DIR set, the PDF files are kept there to be looked at.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "files/problem_file.h"
#include "desktop/program_settings.h"
#include "desktop/printer_dialog.h"
#include "desktop/printer_port.h"
#include "dialog_probes.h"
#include "files/function_file.h"
#include "functions/function_print.h"
#include "model/problem.h"
#include "results/final_ranking_print.h"
#include "support/fake_platform.h"
#include "support/modal_answerer.h"
#include "support/scripted_file_chooser.h"

namespace {

const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

// Gives back the text of a PDF as one line, or nothing when pdftotext is not on the path. NFKC
// turns ligatures back into plain letters, and simplified() folds runs of blanks and line ends
// into single blanks, so a table row can be searched for whatever its column spacing.
QString PdfText(const QString& pdf) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) return {};
  QProcess reader;
  reader.start(pdftotext, {"-layout", pdf, "-"});
  reader.waitForFinished(20000);
  return QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

}  // namespace

class PrintedPagesTest : public QObject {
  Q_OBJECT
  QTemporaryDir config_;
  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    // Redirected before ProgramSettings() is made, because QSettings looks up its path on
    // construction; the user's own settings stay untouched.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    ProgramSettings()
        .setValue(kPrinterSettingsKey, kPdfPrinterEntry);
    // Printer calibration files are looked up in the current folder, so an empty one lets the
    // default calibration apply.
    QDir::setCurrent(folder_.path());
  }
  void rankingAndChartsOfTheExample();
};

void PrintedPagesTest::rankingAndChartsOfTheExample() {
  FakePlatform platform;
  Problem problem;
  QVERIFY(LoadProblem(problem, kExample));
  QVERIFY(LoadFunctionFile(problem, kFunction));
  AdoptLoadedModel(problem);
  const QByteArray kept = qgetenv("KOR_SCREENSHOT_DIR");
  // Without the variable the PDF files go to the temporary folder and vanish with the test object.
  const QString where = kept.isEmpty() ? folder_.path() : QString::fromLocal8Bit(kept);
  const QString ranking = where + "/final_ranking.pdf", charts = where + "/charts.pdf";
  // A kept folder can still hold the files of the last run. The PDF printer asks before replacing
  // a file, and no answer to that question is queued here.
  QFile::remove(ranking);
  QFile::remove(charts);
  ScriptedFileChooser chooser;
  // Answers are used in the order of the two printouts below: ranking first, then charts.
  chooser.answers.push_back(ranking.toStdString());
  chooser.answers.push_back(charts.toStdString());
  ModalAnswerer answerer;
  // Queued before printing, since the dialogs are modal and hold up the calls that open them. Each
  // of the two printouts asks once.
  for (int i = 0; i < 2; ++i)
    OnDialog<PrinterDialog>(answerer, "the printer dialog",
                        [](PrinterDialog& dialog) { dialog.findChild<QPushButton*>("printButton")->click(); });
  QCOMPARE(PrintFinalRanking(nullptr, problem, kExample), 1);
  // These are pointers into problem.criteria, so that container must not change until the charts
  // are printed.
  std::vector<const Criterion*> criteria;
  for (const Criterion& c : problem.criteria) criteria.push_back(&c);
  QCOMPARE(ProcessPrint(nullptr, criteria, kExample, 2, 3), 1);
  QVERIFY(platform.messages.empty());
  const QString rankingText = PdfText(ranking);
  // Skipping here comes after both printouts were checked for success, so a machine without
  // pdftotext still tests that much.
  if (rankingText.isEmpty()) QSKIP("pdftotext is not installed: the pages were not read back");
  // The title, when it was printed and how the model fits, then the table.
  QVERIFY2(rankingText.contains(QRegularExpression("KOR\\+ : final ranking for flat.kor Printed \\d{4}-\\d\\d-\\d\\d "
                                                   "\\d\\d:\\d\\d Kendall 1.000: 0 pairs inverted, 0 ties broken "
                                                   "Rank Utility Ref. Alternative")),
           qPrintable(rankingText.left(200)));
  // The reference column gives each reference alternative its class; a tie shares one.
  for (const char* row : {"0.875 1 Park view flat", "0.749 2 Garden flat", "0.749 2 Hillside flat", "0.349 4 Station apartment"})
    QVERIFY2(rankingText.contains(row), row);
  QVERIFY(PdfText(charts).contains("Rent [EUR/month] U max=("));
}

QTEST_MAIN(PrintedPagesTest)
#include "printed_pages_test.moc"

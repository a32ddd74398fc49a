// The final ranking dialog: the listed lines with their dense ranks, and Save,
// Load and Save as text through a chooser that hands in paths.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "desktop/problem_document.h"
#include "app/solve_bar.h"
#include "app/solve_options_dialog.h"
#include "ranking/ranking_editor.h"
#include "desktop/problem_document.h"
#include "files/binary_io.h"
#include "results/final_ranking_dialog.h"
#include "dialog_probes.h"
#include "support/work.h"
#include "support/fake_platform.h"
#include "support/ranking_text.h"
#include "support/scripted_file_chooser.h"
#include "support/utility_problem.h"

namespace {

// The list runs from best to worst and each alternative forms its own class. {2, 0} makes
// alternative 2 class 1 and alternative 0 class 2.
void Rank(Problem& problem, const QList<int>& alternatives) {
  problem.ranking.Allocate(static_cast<int>(alternatives.size()));
  for (int k = 0; k < alternatives.size(); ++k) {
    problem.ranking.alternativeIndex[k] = alternatives[k];
    problem.ranking.classFlag[k] = k % 2;
  }
}

// "A B | C" over alternatives named by single letters from A.
void RankText(Problem& problem, const QString& ranking) {
  // The parser supplies names and class flags in parallel lists, so ties can be written, which
  // Rank cannot express.
  const RankingText parsed = ParseRanking(ranking);
  problem.ranking.Allocate(static_cast<int>(parsed.names.size()));
  for (int k = 0; k < parsed.names.size(); ++k) {
    // The letter gives the index, C becoming 2. This holds only if the problem names its
    // alternatives A, B, C in that order.
    problem.ranking.alternativeIndex[k] = parsed.names[k].at(0).unicode() - 'A';
    problem.ranking.classFlag[k] = parsed.flags[k];
  }
}

// These are the lines that Save and Save as text work with. They keep the order of the ranking
// whatever the table is sorted by.
QStringList Lines(FinalRankingDialog& dialog) {
  QStringList lines;
  for (const std::string& line : dialog.Lines()) lines << QString::fromStdString(line);
  return lines;
}

// The table as shown, one row a line: "1|A|0.800|2".
QStringList Rows(FinalRankingDialog& dialog) {
  auto* table = dialog.findChild<QTableWidget*>("rankingTable");
  QStringList rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList cells;
    // Each cell must have an item, even an empty one such as the class of an unranked alternative,
    // because item() returns null for a cell without one.
    for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
    rows << cells.join('|');
  }
  return rows;
}

// The click is handled before this returns, so chooser answers must be queued earlier and results
// can be read right after. The id must belong to an existing button.
void Click(FinalRankingDialog& dialog, const char* id) { dialog.findChild<QPushButton*>(id)->click(); }

// What the chooser was offered, as "open ..." / "save ...".
QStringList Offered(const ScriptedFileChooser& chooser) {
  QStringList offered;
  for (const std::string& offer : chooser.offered) offered << QString::fromStdString(offer);
  return offered;
}

// A missing file and an empty one both give an empty array. saveChoices relies on this to see that
// nothing was written.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A final ranking file written with the file primitives: tag, count, texts.
void WriteListFile(const QString& path, const std::string& tag, int count, const QStringList& texts) {
  // Count and texts are given separately so that a file can claim more lines than it holds. Binary
  // mode keeps the bytes as written on every platform.
  std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
  QVERIFY(file);
  WriteText(file, tag);
  WriteAsInt(file, count);
  for (const QString& text : texts) WriteText(file, text.toStdString());
  std::fclose(file);
}

}  // namespace

// The class has no state of its own: each test builds its problem, document or window afresh.
// Dialogs are driven through the object names of their children, and a FakePlatform or
// ScriptedFileChooser has to exist before the click that needs it.
class FinalRankingTest : public QObject {
  Q_OBJECT

 private slots:
  void listing_data();
  void listing();
  void controls();
  void sorting_data();
  void sorting();
  void fitLine_data();
  void fitLine();
  void followsTheDocument();
  void copiesTheSelectedRows();
  void saveThenLoadShowsTheSameLines();
  void loadRefusals_data();
  void loadRefusals();
  void loadNeedsTheProblemFile();
  void saveChoices_data();
  void saveChoices();
  void saveAsText();
  void openedFromTheMainWindow_data();
  void openedFromTheMainWindow();
  void fromAFreshStartToTheFinalRanking();
};

void FinalRankingTest::listing_data() {
  QTest::addColumn<QList<float>>("utilities");
  QTest::addColumn<QList<int>>("unused");
  QTest::addColumn<QList<int>>("ranked");
  QTest::addColumn<int>("funcOK");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QStringList>("rows");  // the table: rank, name, utility, reference class
  // Ranks are dense: A and C share 1 and B follows with 2, not 3. Equal utilities keep the order
  // of the problem, A before C.
  QTest::newRow("equal utilities share a rank")
      << QList<float>{0.8f, 0.5f, 0.8f} << QList<int>{} << QList<int>{} << 1
      << QStringList{"    1. U=0.800    A", "    1. U=0.800    C", "    2. U=0.500    B"}
      << QStringList{"1|A|0.800|", "1|C|0.800|", "2|B|0.500|"};
  QTest::newRow("dense ranks after a tie")
      << QList<float>{0.3f, 0.9f, 0.9f, 0.1f} << QList<int>{} << QList<int>{} << 1
      << QStringList{"    1. U=0.900    B", "    1. U=0.900    C", "    2. U=0.300    A", "    3. U=0.100    D"}
      << QStringList{"1|B|0.900|", "1|C|0.900|", "2|A|0.300|", "3|D|0.100|"};
  // Alternative 0 is A. Without it C alone holds rank 1, so unused alternatives leave no gap in
  // the numbering.
  QTest::newRow("unused alternatives are absent")
      << QList<float>{0.8f, 0.5f, 0.8f} << QList<int>{0} << QList<int>{} << 1
      << QStringList{"    1. U=0.800    C", "    2. U=0.500    B"} << QStringList{"1|C|0.800|", "2|B|0.500|"};
  // The ranking {2, 0} puts C in class 1 and A in class 2, the reverse of the model's order. The
  // class column shows the stated class and not the computed rank.
  QTest::newRow("reference alternatives marked with their class")
      << QList<float>{0.8f, 0.5f, 0.2f} << QList<int>{} << QList<int>{2, 0} << 1
      << QStringList{"r.  1. U=0.800    A", "    2. U=0.500    B", "r.  3. U=0.200    C"}
      << QStringList{"1|A|0.800|2", "2|B|0.500|", "3|C|0.200|1"};
  // Both alternatives are ranked, yet the "r." mark and the class stay away, since the reference
  // order is shown only against an accepted model.
  QTest::newRow("no mark without an accepted model")
      << QList<float>{0.8f, 0.5f} << QList<int>{} << QList<int>{0, 1} << 0
      << QStringList{"    1. U=0.800    A", "    2. U=0.500    B"} << QStringList{"1|A|0.800|", "2|B|0.500|"};
}

void FinalRankingTest::listing() {
  QFETCH(QList<float>, utilities);
  QFETCH(QList<int>, unused);
  QFETCH(QList<int>, ranked);
  QFETCH(int, funcOK);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, rows);
  Problem problem;
  std::vector<std::string> names;
  for (int a = 0; a < utilities.size(); ++a) names.push_back(std::string(1, static_cast<char>('A' + a)));
  MakeUtilityProblem(problem, names, std::vector<float>(utilities.begin(), utilities.end()));
  for (int a : unused) problem.alternatives[a].IsUsed = 0;
  // An empty list skips the allocation altogether, so these rows run with no ranking.
  if (!ranked.isEmpty()) Rank(problem, ranked);
  // Set after MakeUtilityProblem, so that the value of the row is the one that stands when the
  // dialog is built.
  problem.modelAccepted = funcOK;
  FinalRankingDialog dialog(nullptr, &problem, 0, "");
  QCOMPARE(Lines(dialog), expected);
  QCOMPARE(Rows(dialog), rows);
}

void FinalRankingTest::controls() {
  Problem problem;
  MakeUtilityProblem(problem, {"A"}, {0.5f});
  FinalRankingDialog dialog(nullptr, &problem, 0, "");
  QCOMPARE(dialog.windowTitle(), QString("Ranking of all alternatives"));
  // The ampersand marks the shortcut letter and is part of the text compared, so moving a shortcut
  // fails this test too.
  const QList<std::pair<const char*, QString>> buttons = {
      {"okButton", "&OK"},       {"helpButton", "&Help"},         {"saveButton", "&Save"},
      {"loadButton", "&Load"},   {"printButton", "&Print"},       {"saveTextButton", "Save as &text"},
      {"saveCsvButton", "Save as &CSV"}, {"analysisButton", "A&nalysis"}};
  for (const auto& [id, text] : buttons) {
    auto* button = dialog.findChild<QPushButton*>(id);
    // The id is the failure message, which tells which button is missing. The check also keeps the
    // next line from using a null pointer.
    QVERIFY2(button, id);
    QCOMPARE(button->text(), text);
  }
  QVERIFY(dialog.findChild<QPushButton*>("printButton")->isEnabled());
  // Help opens the page of this dialog, which exists and says something.
  dialog.findChild<QPushButton*>("helpButton")->click();
  HelpWindow* help = OpenHelpWindow(dialog, "1012.html");
  QVERIFY(help);
  // The length separates a page with real content from an empty or missing one.
  QVERIFY(help->Browser()->toPlainText().size() > 200);
  // The help window is deleted by hand so that it does not stay open beside the dialog for the
  // rest of the test.
  delete help;
  dialog.show();
  Click(dialog, "okButton");
  QVERIFY(!dialog.isVisible());
}

void FinalRankingTest::sorting_data() {
  QTest::addColumn<QList<int>>("clicks");  // header sections clicked, in order
  QTest::addColumn<QString>("order");      // the names top to bottom
  // Utilities 0.3 E, 0.9 B, 0.6 D, 0.1 A, 0.5 C; reference classes D 1, A 2, E 3.
  QTest::newRow("at opening: the ranking") << QList<int>{} << "B D C E A";
  // The table opens sorted by rank, so the first click on that column already reverses it.
  QTest::newRow("rank, clicked again: worst first") << QList<int>{0} << "A E C D B";
  QTest::newRow("name") << QList<int>{1} << "A B C D E";
  QTest::newRow("name, twice: descending") << QList<int>{1, 1} << "E D C B A";
  // Utility starts with the highest value on its first click, unlike the name column, which starts
  // ascending.
  QTest::newRow("utility: highest first") << QList<int>{2} << "B D C E A";
  QTest::newRow("utility, twice: lowest first") << QList<int>{2, 2} << "A E C D B";
  // D, A and E come in class order 1, 2, 3. B and C have no class and follow them instead of
  // sorting first as empty text would.
  QTest::newRow("reference class: unranked last") << QList<int>{3} << "D A E B C";
}

// Clicking a column's head sorts by it; the saved list keeps the ranking's order.
void FinalRankingTest::sorting() {
  QFETCH(QList<int>, clicks);
  QFETCH(QString, order);
  Problem problem;
  MakeUtilityProblem(problem, {"E", "B", "D", "A", "C"}, {0.3f, 0.9f, 0.6f, 0.1f, 0.5f});
  problem.ranking.Allocate(3);
  // The numbers are indexes into the names E, B, D, A, C as given above, not into the alphabet.
  const int ranked[] = {2, 3, 0};  // D | A | E
  for (int k = 0; k < 3; ++k) {
    problem.ranking.alternativeIndex[k] = ranked[k];
    problem.ranking.classFlag[k] = k % 2;
  }
  FinalRankingDialog dialog(nullptr, &problem, 0, "");
  dialog.show();
  // The sections get their final positions only once the window is laid out, and the clicks below
  // depend on those positions.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const QStringList saved = Lines(dialog);
  auto* table = dialog.findChild<QTableWidget*>("rankingTable");
  QHeaderView* header = table->horizontalHeader();
  for (int section : clicks) {
    // The middle of a section is its left edge plus half its width: one starting at 100 and 60
    // wide is clicked at 130. Staying off the edges avoids the resize handles.
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    // The click goes to the viewport because that is the widget of a header that receives mouse
    // events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
  }
  QStringList names;
  for (int r = 0; r < table->rowCount(); ++r) names << table->item(r, int(FinalRankingColumn::kName))->text();
  QCOMPARE(names.join(' '), order);
  // Compared with the lines taken before the clicks, this shows that sorting changes the view
  // alone.
  QCOMPARE(Lines(dialog), saved);
}

void FinalRankingTest::fitLine_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QList<float>>("utilities");  // of A, B, C
  QTest::addColumn<int>("accepted");
  QTest::addColumn<QString>("line");
  // Three alternatives make three pairs. In these rows an inverted pair takes 2/3 off the value of
  // 1, and a pair tied on one side only takes 1/3.
  QTest::newRow("the reference order") << "A | B | C" << QList<float>{0.8f, 0.5f, 0.2f} << 1
                                       << "Kendall 1.000: 0 pairs inverted, 0 ties broken";
  // All three pairs are inverted, which gives 1 - 3 * 2/3 = -1.
  QTest::newRow("reversed") << "A | B | C" << QList<float>{0.2f, 0.5f, 0.8f} << 1
                            << "Kendall -1.000: 3 pairs inverted, 0 ties broken";
  QTest::newRow("one pair inverted") << "A | B | C" << QList<float>{0.5f, 0.8f, 0.2f} << 1
                                     << "Kendall 0.333: 1 pair inverted, 0 ties broken";
  // A and B are stated as equal but differ in utility, so one tie is broken: 1 - 1/3 = 0.667. The
  // wording also changes to the singular "tie".
  QTest::newRow("a tie broken") << "A B | C" << QList<float>{0.8f, 0.5f, 0.2f} << 1
                                << "Kendall 0.667: 0 pairs inverted, 1 tie broken";
  // A is separated from B and from C, which breaks two ties, while B and C stay tied in the model
  // as well: 1 - 2/3 = 0.333.
  QTest::newRow("two ties broken") << "A B C" << QList<float>{0.8f, 0.5f, 0.5f} << 1
                                   << "Kendall 0.333: 0 pairs inverted, 2 ties broken";
  // The utilities differ by 0.0000005, less than a millionth, so the stated tie counts as kept.
  QTest::newRow("within a millionth is a tie") << "A B | C" << QList<float>{0.5f, 0.5000005f, 0.2f} << 1
                                               << "Kendall 1.000: 0 pairs inverted, 0 ties broken";
  // B is higher by the same tiny amount, which would be an inversion if compared exactly. Counted
  // as a tie it costs 1/3 instead of 2/3, and the line gains a third part that the other rows
  // lack.
  QTest::newRow("a preference the model ties") << "A | B | C" << QList<float>{0.5f, 0.5000005f, 0.2f} << 1
                                               << "Kendall 0.667: 0 pairs inverted, 0 ties broken, 1 pair tied";
  QTest::newRow("no accepted model") << "A | B | C" << QList<float>{0.8f, 0.5f, 0.2f} << 0 << "";
  // One alternative forms no pair, so there is nothing to measure and the line stays empty.
  QTest::newRow("one ranked alternative") << "A" << QList<float>{0.8f, 0.5f, 0.2f} << 1 << "";
}

void FinalRankingTest::fitLine() {
  QFETCH(QString, ranking);
  QFETCH(QList<float>, utilities);
  QFETCH(int, accepted);
  QFETCH(QString, line);
  Problem problem;
  MakeUtilityProblem(problem, {"A", "B", "C"}, std::vector<float>(utilities.begin(), utilities.end()));
  RankText(problem, ranking);
  // Set before the dialog is built, because the label is read straight after construction with
  // nothing in between to refresh it.
  problem.modelAccepted = accepted;
  FinalRankingDialog dialog(nullptr, &problem, 0, "");
  QCOMPARE(dialog.findChild<QLabel*>("fitLine")->text(), line);
}

// Opened on the document, the list shows its current model and follows every
// change the document announces while it is open.
void FinalRankingTest::followsTheDocument() {
  ProblemDocument document;
  Problem& problem = document.problem();
  MakeUtilityProblem(problem, {"A", "B", "C"}, {0.8f, 0.5f, 0.2f});
  RankText(problem, "A | B | C");
  // This constructor takes the document instead of a bare problem, which is what lets the dialog
  // hear of later changes.
  FinalRankingDialog dialog(nullptr, document);
  QCOMPARE(Rows(dialog), (QStringList{"1|A|0.800|1", "2|B|0.500|2", "3|C|0.200|3"}));
  auto* fit = dialog.findChild<QLabel*>("fitLine");
  QCOMPARE(fit->text(), QString("Kendall 1.000: 0 pairs inverted, 0 ties broken"));
  // Reshaped elsewhere (the workspace, the Analysis window): C now leads.
  document.Record("Reshape", [&problem] { problem.alternatives[2][0] = 0.9f; });
  // C rises from 0.200 to 0.900 and takes rank 1, but keeps its stated class 3. Only the ranks of
  // the model move, not the reference classes.
  QCOMPARE(Rows(dialog), (QStringList{"1|C|0.900|3", "2|A|0.800|1", "3|B|0.500|2"}));
  // C now lies above both A and B, two inversions, while A before B still holds: 1 - 2 * 2/3 =
  // -0.333.
  QCOMPARE(fit->text(), QString("Kendall -0.333: 2 pairs inverted, 0 ties broken"));
  QCOMPARE(Lines(dialog).first(), QString("r.  1. U=0.900    C"));
}

// Ctrl+C in the table puts the selected rows, as shown, on the clipboard for a spreadsheet.
void FinalRankingTest::copiesTheSelectedRows() {
  Problem problem;
  MakeUtilityProblem(problem, {"A", "B", "C"}, {0.2f, 0.8f, 0.5f});
  // B is class 1 and A class 2. C stays unranked, and its row is the one left unselected below.
  RankText(problem, "B | A");
  FinalRankingDialog dialog(nullptr, &problem, 0, "");
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* table = dialog.findChild<QTableWidget*>("rankingTable");
  // A known text on the clipboard makes it visible whether the first Ctrl+C overwrites it.
  QGuiApplication::clipboard()->setText("before");
  table->setFocus();
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));  // nothing selected, nothing copied
  table->selectRow(0);
  // Select adds to the first selection instead of replacing it, and Rows widens the single index
  // to the whole row. The result is a selection with a gap at row 1.
  table->selectionModel()->select(table->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  // Cells are separated by tabs and the column heads come first. The skipped row leaves no blank
  // line, so rank 3 follows rank 1 directly.
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("Rank\tAlternative\tUtility\tReference class\n"
                                                         "1\tB\t0.800\t1\n"
                                                         "3\tA\t0.200\t2\n"));
}

void FinalRankingTest::saveThenLoadShowsTheSameLines() {
  QTemporaryDir folder;
  const QString problemPath = folder.filePath("CARS.kor");
  const QString saved = folder.filePath("CARS.z01");
  FakePlatform platform;
  ScriptedFileChooser chooser;
  Problem problem;
  MakeUtilityProblem(problem, {"Golf", "Visa", "CX"}, {0.4f, 0.7f, 0.4f});
  Rank(problem, {1, 0});
  QStringList shown;
  {
    // The inner block ends the life of this dialog before the model changes, so the saved file is
    // all that carries the old lines over.
    FinalRankingDialog dialog(nullptr, &problem, 0, problemPath.toStdString());
    shown = Lines(dialog);
    chooser.answers.push_back(saved.toStdString());
    Click(dialog, "saveButton");
  }
  QCOMPARE(Offered(chooser), QStringList{"save " + saved});
  QVERIFY(platform.messages.empty());

  // Another model ranks differently; the loaded file shows the saved lines.
  problem.alternatives[0][0] = 0.9f;
  FinalRankingDialog later(nullptr, &problem, 0, problemPath.toStdString());
  // Golf now leads with 0.9. Without this difference the comparison after the load would hold even
  // if nothing had been loaded.
  QVERIFY(Lines(later) != shown);
  chooser.answers.push_back(saved.toStdString());
  Click(later, "loadButton");
  QCOMPARE(Offered(chooser).last(), "open " + folder.filePath("CARS.z??"));
  QCOMPARE(Lines(later), shown);
  // The table shows the saved lines; the reference alternative keeps its mark
  // without a class, and the line below names the list instead of the model's fit.
  QCOMPARE(Rows(later), (QStringList{"1|Visa|0.700|R", "2|Golf|0.400|R", "2|CX|0.400|"}));
  // A loaded list has no model to compare with the reference order, so the label gives the file
  // name without its folder.
  QCOMPARE(later.findChild<QLabel*>("fitLine")->text(), QString("Saved list CARS.z01"));
  QVERIFY(platform.messages.empty());
  // Loading a list changes what the dialog shows and leaves the utilities of the problem as they
  // are.
  QCOMPARE(problem.alternatives[0][0], 0.9f);
}

void FinalRankingTest::loadRefusals_data() {
  QTest::addColumn<QString>("tag");
  QTest::addColumn<int>("count");
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<QString>("message");  // empty: none; <path> stands for the file's whole path
  QTest::newRow("count 0") << "KORfinalranking" << 0 << QStringList{} << "Bad file format!\n<path>\nthe file counts no lines";
  QTest::newRow("negative count") << "KORfinalranking" << -3 << QStringList{} << "Bad file format!\n<path>\nthe file counts no lines";
  // The file counts three lines and holds two, so reading fails at the third, and the message
  // gives that number.
  QTest::newRow("fewer texts than counted") << "KORfinalranking" << 3 << QStringList{"one", "two"}
                                            << "File corrupted!\n<path>\nthe file ends inside line 3";
  // A file with another tag is refused without a message, unlike the damaged ones above.
  QTest::newRow("another kind of file") << "KORranking" << 1 << QStringList{"one"} << "";
  // An empty tag tells the test to write no file at all, so the open itself fails.
  QTest::newRow("no file") << "" << 0 << QStringList{} << "Unable to open a file\n<path>: No such file or directory";
}

void FinalRankingTest::loadRefusals() {
  QFETCH(QString, tag);
  QFETCH(int, count);
  QFETCH(QStringList, texts);
  QFETCH(QString, message);
  QTemporaryDir folder;
  const QString path = folder.filePath("CARS.z01");
  if (!tag.isEmpty()) WriteListFile(path, tag.toStdString(), count, texts);
  FakePlatform platform;
  ScriptedFileChooser chooser;
  Problem problem;
  MakeUtilityProblem(problem, {"A", "B"}, {0.2f, 0.6f});
  FinalRankingDialog dialog(nullptr, &problem, 0, folder.filePath("CARS.kor").toStdString());
  const QStringList before = Lines(dialog);
  chooser.answers.push_back(path.toStdString());
  Click(dialog, "loadButton");
  // The old list must survive every refusal, including the file that ends early after two readable
  // lines.
  QCOMPARE(Lines(dialog), before);
  if (message.isEmpty()) {
    QVERIFY(platform.messages.empty());
  } else {
    // The placeholder is replaced here because the temporary folder is unknown when the rows are
    // built. This check comes before the two below, which need messages[0] to exist.
    QCOMPARE(platform.Texts(), std::vector<std::string>{message.replace("<path>", path).toStdString()});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
    // The message belongs to the dialog, not to a window behind it.
    QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&dialog));
  }
}

void FinalRankingTest::loadNeedsTheProblemFile() {
  FakePlatform platform;
  ScriptedFileChooser chooser;
  Problem problem;
  MakeUtilityProblem(problem, {"A"}, {0.2f});
  FinalRankingDialog dialog(nullptr, &problem, 0, "");
  // The empty path given above means that the problem has no file. Load then stops before the
  // chooser, silently.
  Click(dialog, "loadButton");
  QVERIFY(chooser.offered.empty());
  QVERIFY(platform.messages.empty());

  // With a problem file the dialog opens; cancelled, it says nothing.
  FinalRankingDialog named(nullptr, &problem, 0, "/data/CARS.kor");
  // No answer is queued, which the scripted chooser treats as a cancel. The folder does not have
  // to exist because nothing is opened.
  Click(named, "loadButton");
  QCOMPARE(Offered(chooser), QStringList{"open /data/CARS.z??"});
  QVERIFY(platform.messages.empty());
}

void FinalRankingTest::saveChoices_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("existing");
  QTest::addColumn<QString>("chosen");  // empty: the user cancels
  QTest::addColumn<int>("answer");      // to the overwrite question; -1: not asked
  QTest::addColumn<QString>("proposed");
  QTest::addColumn<bool>("written");
  // The numbers 01 and 02 are taken, so 03 is proposed. The user accepts it, and a new file raises
  // no question.
  QTest::newRow("list: first free number") << "saveButton" << QStringList{"CARS.z01", "CARS.z02"} << "CARS.z03" << -1
                                           << "CARS.z03" << true;
  QTest::newRow("list: cancelled") << "saveButton" << QStringList{} << "" << -1 << "CARS.z01" << false;
  // The proposal is the free CARS.z02, but the user picks the existing CARS.z01, which leads to
  // the question and to a refusal.
  QTest::newRow("list: overwrite refused") << "saveButton" << QStringList{"CARS.z01"} << "CARS.z01" << 0 << "CARS.z02"
                                           << false;
  QTest::newRow("list: overwrite confirmed") << "saveButton" << QStringList{"CARS.z01"} << "CARS.z01" << 1 << "CARS.z02"
                                             << true;
  // Text files are numbered on their own with the letter t, by the same rule as the lists.
  QTest::newRow("text: first free number") << "saveTextButton" << QStringList{"CARS.t01"} << "CARS.t02" << -1 << "CARS.t02"
                                           << true;
  QTest::newRow("text: cancelled") << "saveTextButton" << QStringList{} << "" << -1 << "CARS.t01" << false;
  QTest::newRow("text: overwrite refused") << "saveTextButton" << QStringList{"CARS.t01"} << "CARS.t01" << 0 << "CARS.t02"
                                           << false;
}

void FinalRankingTest::saveChoices() {
  QFETCH(QString, button);
  QFETCH(QStringList, existing);
  QFETCH(QString, chosen);
  QFETCH(int, answer);
  QFETCH(QString, proposed);
  QFETCH(bool, written);
  QTemporaryDir folder;
  for (const QString& name : existing) {
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file closes at the end of each pass of the loop, so "old" is on disk before the dialog
    // looks for a free number.
    file.write("old");
  }
  // A cancelled row has no chosen file. The proposed one is watched instead, to show that it was
  // not created.
  const QString target = folder.filePath(chosen.isEmpty() ? proposed : chosen);
  FakePlatform platform;
  // 0 stands for No and 1 for Yes. With -1 nothing is queued, and the check of the texts below
  // makes sure no question was put.
  if (answer >= 0) platform.answers.push_back(answer);
  ScriptedFileChooser chooser;
  // Only one path is ever queued, so the second chooser after a refusal finds none left and counts
  // as cancelled, which ends the save.
  if (!chosen.isEmpty()) chooser.answers.push_back(target.toStdString());
  Problem problem;
  MakeUtilityProblem(problem, {"A"}, {0.5f});
  FinalRankingDialog dialog(nullptr, &problem, 0, folder.filePath("CARS.kor").toStdString());
  Click(dialog, button.toLatin1().constData());

  // A refused replacement goes back to the dialog, proposing the refused file.
  QStringList offered{"save " + folder.filePath(proposed)};
  if (answer == 0) offered << "save " + target;
  QCOMPARE(Offered(chooser), offered);
  // The question gives the bare file name, while the chooser works with whole paths.
  const std::string question = QFileInfo(target).fileName().toStdString() + " already exists. Overwrite it?";
  QCOMPARE(platform.Texts(), answer >= 0 ? std::vector<std::string>{question} : std::vector<std::string>{});
  const QByteArray content = ReadAll(target);
  const bool existed = existing.contains(QFileInfo(target).fileName());
  // A refused or cancelled save leaves whatever was there.
  if (!written) QCOMPARE(content, existed ? QByteArray("old") : QByteArray());
  // Written means that there is content and that it is no longer "old", so an empty file or an
  // untouched one both count as not written.
  QCOMPARE(!content.isEmpty() && content != "old", written);
}

void FinalRankingTest::saveAsText() {
  QTemporaryDir folder;
  const QString target = folder.filePath("CARS.t01");
  FakePlatform platform;
  ScriptedFileChooser chooser;
  Problem problem;
  MakeUtilityProblem(problem, {"A", "B", "C"}, {0.8f, 0.5f, 0.8f});
  // B is taken out of use, and the text file must leave it out just as the dialog does.
  problem.alternatives[1].IsUsed = 0;
  Rank(problem, {2});
  FinalRankingDialog dialog(nullptr, &problem, 0, folder.filePath("CARS.kor").toStdString());
  chooser.answers.push_back(target.toStdString());
  Click(dialog, "saveTextButton");
  // The file is read without text translation, so the carriage returns are compared too. C is
  // marked although modelAccepted is not set here, since MakeUtilityProblem already leaves the
  // model accepted.
  QCOMPARE(ReadAll(target), QByteArray("The final ranking [KOR+]\r\n"
                                       "    1. U=0.800    A\r\n"
                                       "r.  1. U=0.800    C\r\n"));
  QVERIFY(platform.messages.empty());
}

void FinalRankingTest::openedFromTheMainWindow_data() {
  QTest::addColumn<int>("funcOK");
  QTest::newRow("accepted model") << 1;
  QTest::newRow("no model") << 0;
}

void FinalRankingTest::openedFromTheMainWindow() {
  QFETCH(int, funcOK);
  FakePlatform platform;
  ScriptedFileChooser chooser;
  MainWindow window;
  MakeUtilityProblem(window.Document().problem(), {"A", "B"}, {0.3f, 0.6f});
  window.Document().problem().modelAccepted = funcOK;
  // The path passed here becomes the file name of the window, from which the dialog later derives
  // its load pattern.
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, "/data/CARS.kor");
  QAction* command = window.Command(menu1::kFinalRanking);
  QCOMPARE(command->text(), QString("Final ran&king"));
  QCOMPARE(command->isEnabled(), funcOK == 1);
  QStringList shown;
  ModalAnswerer answerer;  // without a model, no step: a dialog would be unexpected
  if (funcOK) {
    // The step is registered before UseF, because UseF returns only when the dialog has been
    // closed. The lines are copied out while the dialog is still alive.
    OnDialog<FinalRankingDialog>(answerer, "the final ranking", [&](FinalRankingDialog& dialog) {
      shown = Lines(dialog);
      Click(dialog, "loadButton");  // the problem's file name came along
      Click(dialog, "okButton");
    });
  }
  // Called directly and not through the command, since a disabled action would not run. This way
  // the row without a model tests the refusal inside UseF as well.
  window.UseF();
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  // funcOK doubles as the expected number of dialogs: one with a model, none without.
  QCOMPARE(answerer.answered.size(), funcOK);
  if (funcOK) {
    QCOMPARE(shown, QStringList({"    1. U=0.600    B", "    2. U=0.300    A"}));
    QCOMPARE(Offered(chooser), QStringList{"open /data/CARS.z??"});
  }
}

// The whole road: the example problem, a ranking stated in the editor, a solve
// whose model is accepted, and the final ranking of every alternative.
void FinalRankingTest::fromAFreshStartToTheFinalRanking() {
  FakePlatform platform;
  platform.defaultAnswer = 1;  // accepts the model found
  MainWindow window;
  // A new window has neither a ranking nor a model, so both commands start disabled. They are
  // checked again after each step that should enable them.
  QVERIFY(!window.ItemEnabled(menu1::kSolve));
  QVERIFY(!window.ItemEnabled(menu1::kFinalRanking));
  QVERIFY(window.OpenProblem(ExampleAlone()));

  // The order is the statement itself: the alternatives are inserted one by one from best to worst
  // and compared with the model's order at the end.
  const QStringList reference = {"Park view flat", "Garden flat", "Old Town loft", "Campus room"};
  ModalAnswerer answerer;
  SeenBox update;
  OnDialog<RankingEditor>(answerer, "the ranking editor", [&](RankingEditor& dialog) {
    auto* unranked = dialog.findChild<QListWidget*>("unrankedList");
    for (const QString& name : reference) {
      // The match must be exact, so that a name contained in a longer one does not select the
      // wrong entry. Insert acts on the current item, so it has to be set first.
      unranked->setCurrentItem(unranked->findItems(name, Qt::MatchExactly).value(0));
      dialog.findChild<QPushButton*>("insertButton")->click();
    }
    dialog.findChild<QPushButton*>("okButton")->click();
  });
  // Registered after the editor, this answers the message box that follows with Yes.
  AnswerBox(answerer, QMessageBox::Yes, update);
  window.Command(menu1::kDefineRanking)->trigger();
  QCOMPARE(window.Document().problem().ranking.entryCount, 4);
  QVERIFY(window.ItemEnabled(menu1::kSolve));

  // The solve options as they stand.
  OnDialog<SolveOptionsDialog>(answerer, "the solve options", [](SolveOptionsDialog& dialog) { dialog.Start(); });
  // The model can be accepted only after the run that produces it, so Start comes before
  // AcceptModel within the same step.
  OnDialog<SolveProgressDialog>(answerer, "the progress dialog", [](SolveProgressDialog& dialog) {
    dialog.Start();
    dialog.AcceptModel();
  });
  window.Command(menu1::kSolve)->trigger();
  // Checked before the final ranking is opened, since that command stays disabled without an
  // accepted model.
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));

  QStringList lines;
  OnDialog<FinalRankingDialog>(answerer, "the final ranking", [&](FinalRankingDialog& dialog) {
    lines = Lines(dialog);
    Click(dialog, "okButton");
  });
  window.Command(menu1::kFinalRanking)->trigger();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join(", ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join(", ")));
  // The five are the editor, the message box, the solve options, the progress dialog and the final
  // ranking.
  QCOMPARE(answerer.answered.size(), 5);
  // All ten alternatives of the example are listed, although only four were ranked by hand.
  QCOMPARE(lines.size(), 10);
  QStringList marked;
  int previousRank = 0;
  for (const QString& line : lines) {
    // The rank fills three characters after the two of the mark: "r.  1. U=0.800" gives "  1" and
    // thus 1. Lines without a mark have blanks there and the same width.
    const int rank = line.mid(2, 3).trimmed().toInt();
    // Dense ranks either repeat or rise by one. Starting from 0, the check also refuses a list
    // whose first rank is above 1.
    QVERIFY2(rank == previousRank || rank == previousRank + 1, qPrintable(line));
    previousRank = rank;
    // The prefix has a fixed width of 18 characters, so the rest is the name, blanks included. The
    // marked names are gathered in the order of the model.
    if (line.startsWith("r.")) marked << line.mid(18);  // after "r.  1. U=0.800    "
  }
  // The accepted model reproduces the stated order of the reference alternatives.
  QCOMPARE(marked, reference);
}

QTEST_MAIN(FinalRankingTest)
#include "final_ranking_test.moc"

// The performance table of the main window: what it shows of the problem and
// of the model, edits in place and pasted blocks checked as the values editor
// checks them, the context menu's edits, sorting as a view, and undo and redo
// of every kind of edit back to the very same utilities and Kendall.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QUndoStack>
#include <QtTest>
#include <cstring>
#include <functional>

#include "desktop/gui_platform.h"
#include "app/main_window.h"
#include "app/performance_table_model.h"
#include "app/performance_table_view.h"
#include "app/problem_desk.h"
#include "app/problem_edits.h"
#include "app/ribbon.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "support/work.h"
#include "support/modal_answerer.h"

namespace {

// The directory macro is joined to the file names as adjacent string literals, so the build must
// define it as a quoted literal. kFunction supplies a ready model for LoadModel, while kRanking is
// loaded only by the solving test, which has to find a model itself.
const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kRanking = KOR_EXAMPLES_DIR "/flat.r01";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

// What an undone edit must give back exactly: every alternative's global
// utility, Kendall's coefficient, the model's validity and the names.
struct ModelState {
  // Alternatives' names come first, then the criteria's, both in the problem's order, so an undo
  // that put an item back at another place would compare unequal even with the same set of names.
  std::vector<std::string> names;
  std::vector<float> utilities;
  // Stays 0, with utilities empty, when the model is not accepted. Two such states are then told
  // apart by names, counts and validity alone.
  float kendall = 0;
  int funcOK = 0;
  int alternatives = 0;
  int criteria = 0;

  static ModelState Of(Problem& problem) {
    ModelState s;
    s.funcOK = problem.modelAccepted;
    s.alternatives = problem.alternativeCount;
    s.criteria = problem.criterionCount;
    for (const Alternative& a : problem.alternatives) s.names.push_back(a.Name);
    for (const Criterion& c : problem.criteria) s.names.push_back(c.CritName);
    // Without a valid model there are no utilities to compare.
    if (!problem.modelAccepted) return s;
    for (int a = 0; a < problem.alternativeCount; ++a) s.utilities.push_back(problem.UtilityOf(a));
    // ComputeUtilities runs before the coefficient is read, so Kendall is taken after a fresh
    // computation and not as the edit or undo happened to leave it.
    problem.ComputeUtilities();
    s.kendall = problem.ranking.Kendall();
    return s;
  }
  // Compares floats by their bytes, not by value or within a tolerance, so a last-bit difference
  // counts, and 0.0 differs from -0.0. The sizes are compared first so that memcmp never reads
  // past the shorter vector, and empty vectors skip memcmp because their data pointer may be null.
  bool SameBits(const ModelState& o) const {
    return names == o.names && utilities.size() == o.utilities.size() &&
           (utilities.empty() || std::memcmp(utilities.data(), o.utilities.data(), utilities.size() * sizeof(float)) == 0) &&
           std::memcmp(&kendall, &o.kendall, sizeof(float)) == 0 && funcOK == o.funcOK &&
           alternatives == o.alternatives && criteria == o.criteria;
  }
};

// Gives a window the example problem with an accepted model, without running a solve. TakeAsWork
// comes last, after the fields are set by hand, so the tests start from an empty undo stack. A
// failing QVERIFY returns from this helper only: the failure is recorded, but the calling test
// still goes on.
void LoadModel(MainWindow& window) {
  QVERIFY(window.OpenProblem(ExampleAlone()));
  QVERIFY(LoadFunctionFile(window.Document().problem(), kFunction));
  window.Document().problem().criteriaInUse = window.Document().problem().BringCriteriaInUseForward();
  window.Document().problem().modelAccepted = 1;
  TakeAsWork(window.Document(), ModelStatus::Loaded, {}, window.FileName());
}

// Row and column count in the view's model, so after a sort row 0 is the top row shown and not
// alternative 0. Tests that pass alternative numbers here rely on the table being unsorted.
QString Cell(PerformanceTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

// The view's cell that shows the source cell (row, column).
QModelIndex ViewCell(PerformanceTableView* view, int row, int column) {
  // The cast is unchecked: it holds as long as the view's model is a QSortFilterProxyModel placed
  // directly over TableModel(). The mapping makes the tests address a cell by alternative and
  // criterion number, whatever the sort order.
  auto* proxy = static_cast<QSortFilterProxyModel*>(view->model());
  return proxy->mapFromSource(view->TableModel()->index(row, column));
}

// Handles the events that are waiting now and returns; it does not wait for something that comes
// later. Where a change may take longer, use QTRY_VERIFY, as the reference marking test does.
void Settle() { QCoreApplication::processEvents(); }

}  // namespace

// Each slot builds its own MainWindow, so problem, undo stack and table start anew, though the
// clipboard is shared by the tests. A slot ending in _data fills the rows for the slot of the same
// name, which Qt Test runs once per row. platform_ is a member so that it is built before the
// first test and outlives the last; QTEST_MAIN has created the application by then.
class PerformanceTableTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;

 private slots:
  void showsValuesClassesUtilitiesAndRanks();
  void typedCellIsCheckedLikeTheValuesEditor_data();
  void typedCellIsCheckedLikeTheValuesEditor();
  void pasteTakesAWholeBlockOrNothing_data();
  void pasteTakesAWholeBlockOrNothing();
  void tabAndEnterStayInTheTable_data();
  void tabAndEnterStayInTheTable();
  void sortedHeaderShowsItsWholeText();
  void copyGivesTheSelectionAsSpreadsheetText();
  void contextMenuEditsAskAndRefuseAsTheEditionDialog_data();
  void contextMenuEditsAskAndRefuseAsTheEditionDialog();
  void sortingIsAViewOnly();
  void rowsThatBreakTheReferenceAreMarked();
  void undoAndRedoRestoreTheModelBitForBit_data();
  void undoAndRedoRestoreTheModelBitForBit();
  void captionShowsTheFileAndTheUnsavedMark();
  void solveFromTheMenuFillsTheTable();
};

void PerformanceTableTest::showsValuesClassesUtilitiesAndRanks() {
  MainWindow window;
  PerformanceTableView* view = window.Desk().Table();
  QVERIFY(!view->isVisibleTo(&window));  // nothing to show before a problem
  QVERIFY(window.OpenProblem(ExampleAlone()));
  QVERIFY(view->isVisibleTo(&window));
  QCOMPARE(view->model()->rowCount(), 10);
  QCOMPARE(view->model()->columnCount(), 6 + 1);  // criteria, class
  QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(),
           QString("Rent\nEUR/month\ncost\n4 breakpoints"));
  QCOMPARE(view->model()->headerData(0, Qt::Vertical).toString(), QString("Old Town loft"));
  QCOMPARE(Cell(view, 0, 0), QString("1150.00"));
  QCOMPARE(Cell(view, 6, 6), QString(""));  // no ranking yet

  LoadModel(window);
  Settle();
  PerformanceTableModel* model = view->TableModel();
  // An accepted model adds two columns to the seven seen before: 6 criteria, then class, utility
  // and rank, 9 in all. The same window takes the problem a second time here, so the table must
  // also follow a reopening.
  QCOMPARE(model->columnCount(), 6 + 3);
  QCOMPARE(model->headerData(model->UtilityColumn(), Qt::Horizontal).toString(), QString("Utility"));
  // flat.r01: Park view flat first, Garden and Hillside flat together second.
  QCOMPARE(Cell(view, 2, model->ClassColumn()), QString("1"));
  QCOMPARE(Cell(view, 6, model->ClassColumn()), QString("2"));
  QCOMPARE(Cell(view, 9, model->ClassColumn()), QString("2"));
  QCOMPARE(Cell(view, 0, model->ClassColumn()), QString(""));
  // The table is unsorted, so the row is also the alternative's number. The text must be the
  // utility with three decimals. A blank rank would convert to 0, so asking for at least 1 also
  // proves that each row has a rank.
  for (int row = 0; row < 10; ++row) {
    const float u = window.Document().problem().UtilityOf(row);
    QCOMPARE(Cell(view, row, model->UtilityColumn()), QString::asprintf("%.3f", double(u)));
    QVERIFY(model->index(row, model->RankColumn()).data().toInt() >= 1);
  }

  // A criterion out of use is greyed in its header and its cells.
  window.Document().Record("Out of use", [&window] { window.Document().problem().criteria[1].Active = 0; });
  // The shade itself is not fixed by the test: the cell must have the header's colour, and a
  // criterion in use must have none of its own. The header text check shows that the criterion
  // keeps its column when it goes out of use.
  const QColor greyed = model->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
  QVERIFY(greyed.isValid());
  QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), greyed);
  QVERIFY(!model->index(0, 0).data(Qt::ForegroundRole).isValid());
  QVERIFY(model->headerData(1, Qt::Horizontal).toString().startsWith("Floor area"));
}

// An empty message marks a number that is accepted. In the refused rows stored is 1150, the value
// the cell had before.
void PerformanceTableTest::typedCellIsCheckedLikeTheValuesEditor_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<float>("stored");
  QTest::addColumn<QString>("message");
  QTest::newRow("a number") << "1234.5" << 1234.5f << "";
  QTest::newRow("a negative fraction") << "-.25" << -0.25f << "";
  // A reader that stopped at the first wrong character would store 11 here, and 12 or 1.2 in the
  // next two rows. The text has to be a number as a whole, or the old value stays.
  QTest::newRow("a range") << "11-50" << 1150.0f << "Error: Not a number: 11-50";
  QTest::newRow("a letter inside") << "12x5" << 1150.0f << "Error: Not a number: 12x5";
  QTest::newRow("two points") << "1.2.3" << 1150.0f << "Error: Not a number: 1.2.3";
  QTest::newRow("a lone minus") << "-" << 1150.0f << "Error: Not a number: -";
}

void PerformanceTableTest::typedCellIsCheckedLikeTheValuesEditor() {
  QFETCH(QString, typed);
  QFETCH(float, stored);
  QFETCH(QString, message);
  MainWindow window;
  window.show();
  LoadModel(window);
  PerformanceTableView* view = window.Desk().Table();
  // The answer is arranged before anything is typed, because the error box is modal: the Return
  // key below does not come back until the box is closed.
  ModalAnswerer answerer;
  if (!message.isEmpty()) answerer.Press(message, "okButton");
  // Typed as the user does: the cell's editor, then Return.
  view->setCurrentIndex(ViewCell(view, 0, 0));
  view->edit(view->currentIndex());
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  // Selecting the whole old text first makes the typed characters replace it; otherwise they could
  // be added to the 1150.00 the editor opens with.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, typed);
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  QCOMPARE(window.Document().problem().alternatives[0][0], stored);
  // Pending lists the dialogs that were announced but did not come, unexpected those that came
  // without being announced. Both must be empty, so an accepted number has to pass without any
  // message.
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY(answerer.unexpected.isEmpty());
  // A refused cell leaves the model valid and nothing to undo.
  QCOMPARE(window.Document().problem().modelAccepted, message.isEmpty() ? 0 : 1);
  QCOMPARE(window.Document().Stack().count(), message.isEmpty() ? 1 : 0);
  // The cell shows the stored value with two decimals, not the text as typed: 1234.5 reads 1234.50
  // and -.25 reads -0.25.
  QCOMPARE(Cell(view, 0, 0), QString::asprintf("%.2f", double(stored)));
}

void PerformanceTableTest::pasteTakesAWholeBlockOrNothing_data() {
  QTest::addColumn<int>("row");     // the cell pasted at
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("block");
  QTest::addColumn<QString>("message");  // the question or the error shown ("" none)
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("alternatives");  // the problem's size afterwards
  QTest::addColumn<int>("criteria");
  QTest::addColumn<QString>("values");  // "alternative,criterion=value;..." afterwards
  QTest::addColumn<QString>("notice");
  // The block is two rows by three columns at row 9, column 5. It needs 9 + 2 = 11 rows against 10
  // and 5 + 3 = 8 columns against 6, hence 1 alternative and 2 criteria. The line break that ends
  // the block does not count as a further row.
  const QString beyond = "Question: The pasted cells reach beyond the table.\nAdd 1 alternative and 2 criteria for them?";
  QTest::newRow("two by two, as a spreadsheet copies it")
      << 0 << 1 << "70\t16\r\n35.5\t24\r\n" << "" << "" << 10 << 6 << "0,1=70;0,2=16;1,1=35.5;1,2=24" << "";
  // The bad cell is the second of the second line, so from row 0, column 1 it falls on row 1,
  // column 2: Travel time of Riverside studio. The good cells read before it must not be stored
  // either, so all four old values are expected back.
  QTest::newRow("a bad cell refuses the block and is named")
      << 0 << 1 << "70\t16\n35.5\tn/a\n" << "Error: Not a number: n/a (Travel time of Riverside studio)" << "okButton"
      << 10 << 6 << "0,1=68;0,2=15;1,1=34;1,2=25" << "";
  QTest::newRow("two by three at the last cell, Yes adds what it needs")
      << 9 << 5 << "1\t2\t3\n4\t5\t6\n" << beyond << "yesButton" << 11 << 8 << "9,5=1;9,6=2;9,7=3;10,5=4;10,7=6;0,0=1150"
      << "";
  // Only the block's first cell lies inside the table, at row 9, column 5, so 1 is stored and the
  // other 5 of 6 are reported.
  QTest::newRow("two by three at the last cell, No keeps what fits and says so")
      << 9 << 5 << "1\t2\t3\n4\t5\t6\n" << beyond << "noButton" << 10 << 6 << "9,5=1;0,0=1150"
      << "5 of 6 pasted cells left out: they fall outside the table";
  // The bad cell falls on row 10, column 6, counted from 0, hence Alternative 11 and Criterion 7.
  // The error is the only dialog expected: the cells are checked before the question about adding
  // rows and columns, and nothing is added.
  QTest::newRow("a bad cell beyond the table is named by the row it would add")
      << 9 << 5 << "1\t2\n3\tcheap\n" << "Error: Not a number: cheap (Criterion 7 of Alternative 11)" << "okButton" << 10
      << 6 << "0,0=1150" << "";
}

void PerformanceTableTest::pasteTakesAWholeBlockOrNothing() {
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(QString, block);
  QFETCH(QString, message);
  QFETCH(QString, button);
  QFETCH(int, alternatives);
  QFETCH(int, criteria);
  QFETCH(QString, values);
  QFETCH(QString, notice);
  MainWindow window;
  LoadModel(window);
  Settle();
  PerformanceTableView* view = window.Desk().Table();
  const float lastBefore = window.Document().problem().alternatives[9].Value[5];
  ModalAnswerer answerer;
  if (!message.isEmpty()) answerer.Press(message, button);
  view->setCurrentIndex(ViewCell(view, row, column));
  QApplication::clipboard()->setText(block);
  QTest::keySequence(view, QKeySequence::Paste);
  Settle();
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  // A reference and not a copy, so the same p shows the enlarged problem after the paste and the
  // restored one after the undo.
  const Problem& p = window.Document().problem();
  QCOMPARE(p.alternativeCount, alternatives);
  QCOMPARE(p.criterionCount, criteria);
  QCOMPARE(view->model()->rowCount(), alternatives);
  // An entry such as "1,2=24" splits into alternative 1, criterion 2 and value 24. Entries that
  // name untouched cells, such as 0,0=1150, check that the paste did not spill over.
  for (const QString& cell : values.split(';')) {
    const QStringList parts = cell.split(QRegularExpression("[,=]"));
    const int a = parts[0].toInt(), c = parts[1].toInt();
    QCOMPARE(p.alternatives[size_t(a)].Value[size_t(c)], parts[2].toFloat());
  }
  // Only the row answered with Yes makes the problem grow. Added items are named by their position
  // counted from 1: index 10 becomes Alternative 11 and index 7 Criterion 8.
  if (alternatives > 10) {
    QCOMPARE(QString::fromStdString(p.alternatives[10].Name), QString("Alternative 11"));
    QCOMPARE(QString::fromStdString(p.criteria[7].CritName), QString("Criterion 8"));
  }
  // The results stand first, then the criteria in their order: new criteria after the last one.
  QStringList shown;
  // Walks the header by visual position and turns each into the model's column, since the order on
  // screen differs from the model's. Only the first line of a header is compared, which holds the
  // name.
  QHeaderView* header = view->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual)
    shown << view->model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString().section('\n', 0, 0);
  QStringList expected;
  // In the model the criteria take columns 0 to criteria - 1 and the results follow. On screen the
  // results lead, so the columns from criteria upwards are collected first.
  for (int c = 0; c < view->model()->columnCount(); ++c)
    if (c >= criteria) expected << view->model()->headerData(c, Qt::Horizontal).toString().section('\n', 0, 0);
  for (int c = 0; c < criteria; ++c) expected << QString::fromStdString(p.criteria[size_t(c)].CritName);
  QCOMPARE(shown, expected);
  // Cells left out are said in the status line; nothing is said when none is.
  if (notice.isEmpty())
    QVERIFY(!window.Ribbon().NoticeText().contains("left out"));
  else
    QCOMPARE(window.Ribbon().NoticeText(), notice);
  // A pasted block is one step, with the rows and columns it added: one undo gives it all back.
  const bool pasted = !message.startsWith("Error");
  QCOMPARE(window.Document().Stack().count(), pasted ? 1 : 0);
  if (!pasted) QCOMPARE(p.alternatives[9].Value[5], lastBefore);
  if (pasted) {
    window.Document().Stack().undo();
    Settle();
    QCOMPARE(p.alternativeCount, 10);
    QCOMPARE(p.criterionCount, 6);
    QCOMPARE(p.alternatives[0].Value[1], 68.0f);
    QCOMPARE(p.alternatives[1].Value[2], 25.0f);
    QCOMPARE(p.alternatives[9].Value[5], lastBefore);
    // The paste cost the model its validity, so the undo must give back the acceptance along with
    // the values.
    QCOMPARE(p.modelAccepted, 1);
  }
}

// The cells are given as alternative and criterion numbers. Moves run through the criteria columns
// only: Tab from the last cell, row 9 and column 5, returns to row 0, column 0, whereas Enter in
// the last row does not wrap.
void PerformanceTableTest::tabAndEnterStayInTheTable_data() {
  QTest::addColumn<int>("row");  // the cell typed into
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("nextRow");  // the cell that takes the next typing
  QTest::addColumn<int>("nextColumn");
  // Shift+Tab reaches a Qt widget as the Backtab key with the shift modifier, so the test has to
  // send that pair and not Tab with shift.
  const int tab = Qt::Key_Tab, backtab = Qt::Key_Backtab, enter = Qt::Key_Return;
  const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
  QTest::newRow("Tab to the next criterion") << 0 << 2 << tab << none << 0 << 3;
  // The last criterion wraps to the next row's first, over the class, utility and rank.
  QTest::newRow("Tab at the last cell of a row") << 0 << 5 << tab << none << 1 << 0;
  QTest::newRow("Shift+Tab at the first cell of a row") << 1 << 0 << backtab << shift << 0 << 5;
  QTest::newRow("Tab at the last cell of the table") << 9 << 5 << tab << none << 0 << 0;
  QTest::newRow("Enter goes down") << 0 << 2 << enter << none << 1 << 2;
  QTest::newRow("Enter in the last row stays") << 9 << 2 << enter << none << 9 << 2;
}

void PerformanceTableTest::tabAndEnterStayInTheTable() {
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, nextRow);
  QFETCH(int, nextColumn);
  MainWindow window;
  window.show();
  LoadModel(window);
  Settle();
  PerformanceTableView* view = window.Desk().Table();
  view->setFocus();
  const auto typeInto = [&](const QString& text, int endKey, int endModifiers) {
    // Typed as the user does, straight onto the current cell, which opens its editor.
    QTest::keyClicks(view, text.left(1));
    // The item view makes its editors children of the viewport, so the open one is found there.
    // For "42" the view receives the 4, which opens the editor, and the editor receives the 2. A
    // failing check leaves only this lambda, not the test.
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key(endKey), Qt::KeyboardModifiers(endModifiers));
    Settle();
    // A second pass takes up what handling the first events has queued, so the current cell and
    // the focus are read once the move is complete.
    Settle();
  };
  view->setCurrentIndex(ViewCell(view, row, column));
  typeInto("42", key, modifiers);
  QCOMPARE(window.Document().problem().alternatives[size_t(row)].Value[size_t(column)], 42.0f);
  QCOMPARE(view->currentIndex(), ViewCell(view, nextRow, nextColumn));
  QVERIFY(view->hasFocus());
  // The next typing lands in the cell moved to.
  typeInto("7", Qt::Key_Tab, Qt::NoModifier);
  QCOMPARE(window.Document().problem().alternatives[size_t(nextRow)].Value[size_t(nextColumn)], 7.0f);
  // Two typings make two steps: moving between cells records nothing, and in the last row, where
  // Enter stays, 42 and then 7 in the same cell are not merged into one.
  QCOMPARE(window.Document().Stack().count(), 2);
}

void PerformanceTableTest::sortedHeaderShowsItsWholeText() {
  MainWindow window;
  window.show();
  LoadModel(window);
  Settle();
  PerformanceTableView* view = window.Desk().Table();
  const int classColumn = view->TableModel()->ClassColumn();
  view->sortByColumn(classColumn, Qt::AscendingOrder);
  Settle();
  QHeaderView* header = view->horizontalHeader();
  // The room the style leaves the label of the sorted section, as it paints it.
  QStyleOptionHeader option;
  // The option is filled by hand with what the style needs to lay out this section: the real
  // width, the horizontal state and the sort arrow. Without the arrow the style would not set room
  // aside for it, and the label would seem to have more space than it gets. SortDown is the arrow
  // Qt uses for ascending order.
  option.initFrom(header);
  option.state |= QStyle::State_Horizontal;
  option.rect = QRect(0, 0, header->sectionSize(classColumn), header->height());
  option.section = classColumn;
  option.text = QStringLiteral("Class");
  option.sortIndicator = QStyleOptionHeader::SortDown;
  const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
  const int text = header->fontMetrics().horizontalAdvance(option.text);
  QVERIFY2(label.width() >= text, qPrintable(QStringLiteral("%1 < %2").arg(label.width()).arg(text)));
}

void PerformanceTableTest::copyGivesTheSelectionAsSpreadsheetText() {
  MainWindow window;
  LoadModel(window);
  PerformanceTableView* view = window.Desk().Table();
  auto* selection = view->selectionModel();
  // Rows 1 to 2 and columns 0 to 1 are copied: cells are parted by tabs, each row ends with a line
  // break, and the numbers keep the two decimals of the table.
  selection->select(QItemSelection(ViewCell(view, 1, 0), ViewCell(view, 2, 1)), QItemSelectionModel::ClearAndSelect);
  QTest::keySequence(view, QKeySequence::Copy);
  QCOMPARE(QApplication::clipboard()->text(), QString("720.00\t34.00\n980.00\t75.00\n"));
  // What was copied pastes back unchanged, as a spreadsheet would take it.
  view->setCurrentIndex(ViewCell(view, 1, 0));
  view->PasteBlock(QApplication::clipboard()->text());
  // A paste that changes no value records no step, so an unchanged block does not cost the model
  // its validity or put an empty entry in the undo menu.
  QCOMPARE(window.Document().Stack().count(), 0);
}

void PerformanceTableTest::contextMenuEditsAskAndRefuseAsTheEditionDialog_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QStringList>("answers");  // "dialog description|button", or "name:<text>" for the name dialog
  QTest::addColumn<int>("alternatives");
  QTest::addColumn<int>("criteria");
  QTest::addColumn<QString>("nameOfRow2");
  const QString ask = "Question: Delete alternative \nPark view flat ?";
  QTest::newRow("delete alternative, No") << "deleteAlternative" << QStringList{ask + "|noButton"} << 10 << 6
                                          << "Park view flat";
  // Once alternative 2 is gone the later ones move up, so row 2 now holds the name that stood in
  // row 3.
  QTest::newRow("delete alternative, Yes") << "deleteAlternative" << QStringList{ask + "|yesButton"} << 9 << 6
                                           << "Station apartment";
  QTest::newRow("delete criterion, Yes")
      << "deleteCriterion" << QStringList{"Question: Delete criterion\nTravel time ?|yesButton"} << 10 << 5
      << "Park view flat";
  // Names are compared without regard to case: "garden FLAT" meets the listed Garden flat. The
  // renaming is refused with a message, whereas adding a listed name, below, is expected to do
  // nothing without one.
  QTest::newRow("rename to a listed name")
      << "renameAlternative"
      << QStringList{"name:garden FLAT", "Information: Such alternative already exists!|OK"} << 10 << 6
      << "Park view flat";
  QTest::newRow("rename") << "renameAlternative" << QStringList{"name:Park side flat"} << 10 << 6
                          << "Park side flat";
  QTest::newRow("add a listed name adds nothing") << "addAlternative" << QStringList{"name:CAMPUS ROOM"} << 10 << 6
                                                  << "Park view flat";
  QTest::newRow("add alternative") << "addAlternative" << QStringList{"name:Loft"} << 11 << 6 << "Park view flat";
  QTest::newRow("add criterion") << "addCriterion" << QStringList{"name:Parking"} << 10 << 7 << "Park view flat";
}

void PerformanceTableTest::contextMenuEditsAskAndRefuseAsTheEditionDialog() {
  QFETCH(QString, action);
  QFETCH(QStringList, answers);
  QFETCH(int, alternatives);
  QFETCH(int, criteria);
  QFETCH(QString, nameOfRow2);
  MainWindow window;
  LoadModel(window);
  PerformanceTableView* view = window.Desk().Table();
  // The actions work on the current cell: row 2 gives the alternative Park view flat, column 2 the
  // criterion Travel time named in the delete question.
  view->setCurrentIndex(ViewCell(view, 2, 2));
  ModalAnswerer answerer;
  for (const QString& answer : answers) {
    if (answer.startsWith("name:")) {
      const QString name = answer.mid(5);
      // The name is captured by value because the handler runs only when the dialog opens, after
      // this turn of the loop has ended.
      answerer.OnWidget("nameDialog", [name](QWidget* w) {
        auto* dialog = static_cast<QInputDialog*>(w);
        dialog->setTextValue(name);
        dialog->accept();
      });
    } else {
      answerer.Press(answer.section('|', 0, 0), answer.section('|', 1, 1));
    }
  }
  // The action is found by its object name among the view's children and triggered directly, so
  // the menu itself need not be opened.
  QAction* command = view->findChild<QAction*>(action);
  QVERIFY(command);
  command->trigger();
  Settle();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(window.Document().problem().alternativeCount, alternatives);
  QCOMPARE(window.Document().problem().criterionCount, criteria);
  QCOMPARE(QString::fromStdString(window.Document().problem().alternatives[2].Name), nameOfRow2);
  QCOMPARE(view->model()->rowCount(), alternatives);
  // Deleting or adding an alternative invalidates the model, as in the Edition dialog.
  const bool changedAlternatives = alternatives != 10 || criteria < 6;
  QCOMPARE(window.Document().problem().modelAccepted, changedAlternatives ? 0 : 1);
}

void PerformanceTableTest::sortingIsAViewOnly() {
  MainWindow window;
  LoadModel(window);
  Settle();
  PerformanceTableView* view = window.Desk().Table();
  PerformanceTableModel* model = view->TableModel();
  view->sortByColumn(model->RankColumn(), Qt::AscendingOrder);
  // The best ranked alternative now stands first; the problem keeps its order.
  QCOMPARE(view->model()->index(0, model->RankColumn()).data().toInt(), 1);
  QCOMPARE(window.Document().problem().alternatives[0].Name, std::string("Old Town loft"));
  // Rents sort as numbers, not as texts ("560.00" < "1150.00").
  view->sortByColumn(0, Qt::AscendingOrder);
  QCOMPARE(view->model()->index(0, 0).data().toString(), QString("560.00"));
  QCOMPARE(view->model()->headerData(0, Qt::Vertical).toString(), QString("Campus room"));
  // An edit in the sorted view changes the alternative shown in that row.
  QVERIFY(view->model()->setData(view->model()->index(0, 1), "27"));
  // The top row of the rent order is Campus room, which is alternative 7 in the problem, so an
  // edit at view row 0 must arrive there and not at alternative 0.
  QCOMPARE(window.Document().problem().alternatives[7].Value[1], 27.0f);
}

void PerformanceTableTest::rowsThatBreakTheReferenceAreMarked() {
  MainWindow window;
  LoadModel(window);
  Settle();
  PerformanceTableModel* model = window.Desk().Table()->TableModel();
  for (int row = 0; row < 10; ++row) QVERIFY(!model->BreaksReference(row));
  // Campus room now stands above Park view flat in the reference ranking.
  ReferenceRanking& ranking = window.Document().problem().ranking;
  // Places 0 and 3 of the ranking hold Park view flat (2) and Campus room (7). Swapping them
  // leaves the model as it was, so its utilities now contradict the reference for both. Recording
  // the change is what lets the table learn of it.
  window.Document().Record("Swap", [&ranking] { std::swap(ranking.alternativeIndex[0], ranking.alternativeIndex[3]); });
  // Waits for the mark while events are handled, since it need not be there as soon as Record
  // returns. The checks after it read the same update without waiting.
  QTRY_VERIFY(model->BreaksReference(7));
  QVERIFY(model->BreaksReference(2));
  QVERIFY(!model->BreaksReference(0));  // not in the ranking
  QVERIFY(model->index(7, 0).data(Qt::BackgroundRole).isValid());
  QVERIFY(!model->index(0, 0).data(Qt::BackgroundRole).isValid());
}

using Edit = std::function<void(MainWindow&, ModalAnswerer&)>;
// Lets a std::function be a column of test data, which Qt Test stores by its meta type. It has to
// stand at file scope and before the first addColumn<Edit>.
Q_DECLARE_METATYPE(Edit)

void PerformanceTableTest::undoAndRedoRestoreTheModelBitForBit_data() {
  QTest::addColumn<Edit>("edit");
  const auto table = [](MainWindow& w) { return w.Desk().Table(); };
  QTest::newRow("typed value") << Edit([table](MainWindow& w, ModalAnswerer&) {
    table(w)->model()->setData(ViewCell(table(w), 4, 1), "111.5");
  });
  QTest::newRow("pasted block") << Edit([table](MainWindow& w, ModalAnswerer&) {
    table(w)->setCurrentIndex(ViewCell(table(w), 3, 2));
    table(w)->PasteBlock("1\t2\n3\t4\n");
  });
  QTest::newRow("renamed alternative") << Edit(
      [](MainWindow& w, ModalAnswerer&) { w.Desk().Edits().RenameAlternative(1, "River studio"); });
  QTest::newRow("renamed criterion") << Edit(
      [](MainWindow& w, ModalAnswerer&) { w.Desk().Edits().RenameCriterion(0, "Monthly rent"); });
  QTest::newRow("added alternative") << Edit(
      [](MainWindow& w, ModalAnswerer&) { w.Desk().Edits().AddAlternative("Tower flat"); });
  QTest::newRow("criterion settings") << Edit([](MainWindow& w, ModalAnswerer&) {
    // The changes and the loss of validity are made inside one Record call, so they form a single
    // undo step. Clearing modelAccepted outside it would leave that change out of what undo gives
    // back.
    w.Document().Record("Edit problem", [&w] {
      Criterion& c = w.Document().problem().criteria[4];
      c.Active = 0;
      c.SetBreaks(5);
      c.CrKind = 1;
      w.Document().problem().modelAccepted = 0;
    });
  });
  QTest::newRow("deleted alternative in the ranking") << Edit([](MainWindow& w, ModalAnswerer& answerer) {
    answerer.Press("Question: Delete alternative \nGarden flat ?", "yesButton");
    // Garden flat is part of the reference ranking, so undo has to restore its place there too;
    // otherwise Kendall would not return to the same bits.
    w.Desk().Edits().DeleteAlternative(6);
  });
  QTest::newRow("deleted criterion") << Edit([](MainWindow& w, ModalAnswerer& answerer) {
    answerer.Press("Question: Delete criterion\nRent ?", "yesButton");
    w.Desk().Edits().DeleteCriterion(0);
  });
}

// Takes a snapshot before and after the edit and compares each undo with the first and each redo
// with the second. The edits differ widely, but each must leave exactly one step on the stack.
void PerformanceTableTest::undoAndRedoRestoreTheModelBitForBit() {
  QFETCH(Edit, edit);
  MainWindow window;
  LoadModel(window);
  const ModelState before = ModelState::Of(window.Document().problem());
  // Guards the comparison: a Kendall of 0 would equal the default of an unfilled snapshot and
  // prove little.
  QVERIFY(before.kendall > 0);
  ModalAnswerer answerer;
  edit(window, answerer);
  Settle();
  QUndoStack& stack = window.Document().Stack();
  QCOMPARE(stack.count(), 1);
  QVERIFY(window.isWindowModified());
  const ModelState after = ModelState::Of(window.Document().problem());
  // Makes sure the edit changed something the snapshot sees, or the comparisons after undo would
  // hold without any undoing.
  QVERIFY(!after.SameBits(before));
  // Undo by the Edit menu's entry, redo by its key.
  QAction* undo = window.findChild<QAction*>("undo");
  QVERIFY(undo && undo->isEnabled());
  undo->trigger();
  Settle();
  QVERIFY(ModelState::Of(window.Document().problem()).SameBits(before));
  QVERIFY(!window.isWindowModified());
  QCOMPARE(window.Desk().Table()->model()->rowCount(), before.alternatives);
  window.findChild<QAction*>("redo")->trigger();
  Settle();
  QVERIFY(ModelState::Of(window.Document().problem()).SameBits(after));
  // Ten undos and redos in a row change nothing more.
  for (int i = 0; i < 10; ++i) {
    // Each pair ends in the redone state, so the result is compared with after. These calls are
    // not followed by Settle: the problem must be restored within undo and redo themselves.
    stack.undo();
    stack.redo();
  }
  QVERIFY(ModelState::Of(window.Document().problem()).SameBits(after));
  stack.undo();
  QVERIFY(ModelState::Of(window.Document().problem()).SameBits(before));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
}

void PerformanceTableTest::captionShowsTheFileAndTheUnsavedMark() {
  MainWindow window;
  // Qt replaces [*] with the unsaved mark when it paints the title, while windowTitle() returns
  // the text with the placeholder. The mark is therefore checked through isWindowModified.
  QCOMPARE(window.windowTitle(), QString("KOR+ method[*]"));
  QVERIFY(window.OpenProblem(kExample));
  QCOMPARE(window.windowTitle(), QString::fromUtf8("flat.kor[*] \u2014 KOR+ method"));
  QVERIFY(!window.isWindowModified());
  window.Desk().Edits().RenameAlternative(0, "Old Town attic");
  QVERIFY(window.isWindowModified());
  window.Document().Stack().undo();
  QVERIFY(!window.isWindowModified());
  // The status line shows the whole path in one form, whatever form was chosen.
  QVERIFY(window.OpenProblem(KOR_EXAMPLES_DIR "/../examples/./flat.kor"));
  // The path opened above contains "/../examples/./" and must be shown as kExample. This holds
  // only if the examples directory is itself named examples and the build gives its path in the
  // simplest form.
  QCOMPARE(window.Ribbon().ShownText(), QString::fromStdString(kExample));
  QCOMPARE(window.windowTitle(), QString::fromUtf8("flat.kor[*] \u2014 KOR+ method"));
  // The Edit menu stands after the File menu.
  QCOMPARE(window.menuBar()->actions()[1]->text(), QString("&Edit"));
}

// With KOR_SCREENSHOT_DIR set, the solved window is also saved there as a picture.
void PerformanceTableTest::solveFromTheMenuFillsTheTable() {
  MainWindow window;
  window.resize(1100, 520);
  window.show();
  QVERIFY(window.OpenProblem(kExample));
  QVERIFY(LoadRankingFile(window.Document().problem(), kRanking));
  // Only the problem and its ranking are loaded, with no function, so an accepted model at the end
  // can come only from the solve.
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  ModalAnswerer answerer;
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
      .OnWidget("D_SOLVEBAR", [](QWidget* bar) { PressButton(bar, "solveButton"); })
      .When("the result",
            [](QWidget* w) {
              // The bar that starts the solve also shows its result, so the object name is not
              // enough: the handler waits until the accept button is visible. The bar may lack the
              // button, hence the null check.
              auto* accept = w->objectName() == "D_SOLVEBAR" ? w->findChild<QPushButton*>("acceptButton") : nullptr;
              return accept && accept->isVisible();
            },
            [](QWidget* w) { PressButton(w, "acceptButton"); });
  window.StartSolve();
  Settle();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  PerformanceTableModel* model = window.Desk().Table()->TableModel();
  // Column 0 belongs to a criterion, so a rank column that is present must lie above it.
  QVERIFY(model->RankColumn() > 0);
  // flat.r01 ranks Park view flat (2) first, Garden (6) and Hillside flat (9) next, then Campus room (7).
  const auto rank = [&](int row) { return model->index(row, model->RankColumn()).data().toInt(); };
  // The two flats tied in the ranking are each compared with those above and below but not with
  // each other, so the solve may rank them either way.
  QVERIFY(rank(2) < rank(6) && rank(2) < rank(9));
  QVERIFY(rank(6) < rank(7) && rank(9) < rank(7));
  QCOMPARE(Cell(window.Desk().Table(), 2, model->UtilityColumn()),
           QString::asprintf("%.3f", double(window.Document().problem().UtilityOf(2))));
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  // A failed check returns before this, so a picture is saved only for a run that passed.
  if (!folder.isEmpty()) window.grab().save(QString::fromLocal8Bit(folder) + "/main_window_solved.png");
}

QTEST_MAIN(PerformanceTableTest)
#include "performance_table_test.moc"

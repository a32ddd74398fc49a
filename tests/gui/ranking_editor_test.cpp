// The ranking editor driven through its controls: inserting, removing, the
// relation section, the indentation of classes and leaving with or without
// writing the working copy back.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include "support/work.h"
#include "support/fake_platform.h"
#include "app/main_menu.h"
#include "support/ranking_text.h"
#include "app/main_window.h"
#include "ranking/ranking_editor.h"
#include "ranking/ranking_list_widget.h"
#include "dialog_probes.h"

namespace {

// A problem of alternatives named by single letters, one criterion.
void MakeProblem(Problem& problem, const QString& names) {
  // The problem is sized before the loop because the names are written into alternatives that must
  // already exist. "ABC" gives three alternatives, index 0 named A, 1 named B and 2 named C.
  problem.Produce(1, static_cast<int>(names.size()));
  for (int a = 0; a < names.size(); ++a) problem.alternatives[a].SetName(names.mid(a, 1).toStdString());
}

// Linear search by name that returns the first match, or -1 for a name the problem does not hold.
// SetRanking stores the result as it comes, so a ranking text may use only letters that were given
// to MakeProblem.
int IndexOf(Problem& problem, const QString& name) {
  for (int a = 0; a < problem.alternativeCount; ++a)
    if (QString::fromStdString(problem.alternatives[a].Name) == name) return a;
  return -1;
}

// "A B | C": classes from best to worst, indifferent alternatives side by side.
void SetRanking(Problem& problem, const QString& ranking) {
  // Both parts are parallel: names[k] stands at position k of the ranking and flags[k] is the
  // class flag of that position.
  const auto [names, flags] = ParseRanking(ranking);
  // Any earlier ranking is dropped before the early return, so an empty text leaves the problem
  // without a ranking. The rows of defineFromTheMainWindow that start from "" depend on this.
  problem.ranking.Destroy();
  if (names.isEmpty()) return;
  problem.ranking.Allocate(static_cast<int>(names.size()));
  for (int k = 0; k < names.size(); ++k) {
    // A ranking stores indices into the alternatives, not names. With alternatives A, B and C, the
    // text "B | A" stores 1 and then 0.
    problem.ranking.alternativeIndex[k] = IndexOf(problem, names[k]);
    problem.ranking.classFlag[k] = flags[k];
  }
}

// The reverse of SetRanking. Only neighbouring flags are compared, so the text shows where classes
// begin and not which numbers the flags have: flags 0, 0, 1 over A, B, C give "A B | C". With n of
// 0 neither array is read, so a destroyed ranking comes out as an empty text.
QString Describe(Problem& problem, const int* index, const int* flags, int n) {
  QString text;
  for (int k = 0; k < n; ++k) {
    if (k > 0) text += flags[k] == flags[k - 1] ? " " : " | ";
    text += QString::fromStdString(problem.alternatives[index[k]].Name);
  }
  return text;
}

// Reads the editor's working copy, which changes with each edit. DescribeReference reads the
// ranking in the problem, and comparing the two shows whether edits have been written back.
QString DescribeCopy(Problem& problem, const RankingEditor& editor) {
  return Describe(problem, editor.TmpOrd.RIndexOut.Row, editor.TmpOrd.Class.Row, editor.TmpOrd.SizeOut);
}

// Reads what the problem itself holds, which should differ from its starting state only after the
// closing question was answered with Yes.
QString DescribeReference(Problem& problem) {
  return Describe(problem, problem.ranking.alternativeIndex.Row, problem.ranking.classFlag.Row, problem.ranking.entryCount);
}

// Returns the texts exactly as displayed, with the class numbers and tie marks; LineName strips
// those where only the alternative matters.
QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Finds a child by its object name and its type. A miss ends the whole run through qFatal, so
// callers use the result without a null check. Renaming a control in the editor therefore stops
// the run here and names the missing id.
template <class T>
T* Control(QWidget& dialog, const char* id) {
  T* control = dialog.findChild<T*>(QString::fromLatin1(id));
  if (!control) qFatal("control %s missing", id);
  return control;
}

// The name a line shows: the whole line of the unranked list, the text after
// "2. " or "2. = " in the ranking.
QString LineName(const QListWidgetItem* item) {
  // Static, so the pattern is built once. From "2. = B" the second group takes "B", from "3. D" it
  // takes "D", and a plain "C" from the unranked list does not match and is returned whole.
  static const QRegularExpression ranked(QStringLiteral("^\\d+\\. (= )?(.*)$"));
  const QRegularExpressionMatch match = ranked.match(item->text());
  return match.hasMatch() ? match.captured(2) : item->text();
}

// Compares through LineName, so the same search works on both lists although only one of them
// numbers its lines. It returns -1 when the name is absent, which firstInsertionIsFlagZero uses to
// show that a line has left its list.
int RowOf(const QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (LineName(list->item(i)) == name) return i;
  return -1;
}

}  // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the slot of the same name without that ending. The tests build their own problem and editor,
// so none relies on what another left behind.
class RankingEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void opening();
  void openingSkipsUnusedRankedAlternatives_data();
  void openingSkipsUnusedRankedAlternatives();
  void firstInsertionIsFlagZero_data();
  void firstInsertionIsFlagZero();
  void insertBeforeAndAfter_data();
  void insertBeforeAndAfter();
  void removing_data();
  void removing();
  void relationSection_data();
  void relationSection();
  void togglingOneRelation_data();
  void togglingOneRelation();
  void linesShowClassesAndTies();
  void leavingWithChanges_data();
  void leavingWithChanges();
  void leavingWithoutChangesAsksNothing();
  void cancelDropsTheEdits_data();
  void cancelDropsTheEdits();
  void keyboard();
  void removingEverythingDestroysTheRanking();
  void doubleClickInsertsAfterSelection();
  void droppingBetweenTheLists();
  void dropPlace_data();
  void dropPlace();
  void defineFromTheMainWindow_data();
  void defineFromTheMainWindow();
};

void RankingEditorTest::opening() {
  Problem problem;
  MakeProblem(problem, "ABCDE");
  problem.alternatives[3].IsUsed = 0;  // D takes no part
  SetRanking(problem, "B | A");
  // The ranking handed over belongs to the same problem, so the checks on the problem see whatever
  // the editor writes back.
  RankingEditor editor(nullptr, &problem, &problem.ranking);

  QCOMPARE(editor.windowTitle(), QString("User's ranking of reference alternatives"));
  auto* unranked = Control<QListWidget>(editor, "unrankedList");
  auto* ranking = Control<QListWidget>(editor, "rankingList");
  // D appears in neither list because it is not in use, while C and E are in use but not yet
  // ranked.
  QCOMPARE(Lines(unranked), QStringList({"C", "E"}));
  QCOMPARE(Lines(ranking), QStringList({"1. B", "2. A"}));
  QCOMPARE(unranked->currentRow(), 0);
  // The last ranked line starts selected and "after" is the checked choice, so pressing insert
  // straight away appends to the ranking. Several later tests rely on this starting state.
  QCOMPARE(ranking->currentRow(), 1);
  QVERIFY(Control<QRadioButton>(editor, "afterButton")->isChecked());
  QVERIFY(!Control<QRadioButton>(editor, "beforeButton")->isChecked());
  auto* combo = Control<QComboBox>(editor, "upperRelationCombo");
  QCOMPARE(combo->count(), 2);
  QCOMPARE(combo->itemText(0), QString("Preference"));
  QCOMPARE(combo->itemText(1), QString("Indifference"));
  QCOMPARE(Control<QLabel>(editor, "firstNameLabel")->text(), QString("B"));
  QCOMPARE(Control<QLabel>(editor, "secondNameLabel")->text(), QString("A"));
  // The working copy splits the alternatives in use into unranked (SizeIn) and ranked (SizeOut).
  // Here C and E plus B and A make 2 + 2 = 4, one fewer than the five alternatives because D is
  // left out. Edits move alternatives between the parts and must keep the sum.
  QCOMPARE(editor.TmpOrd.SizeIn + editor.TmpOrd.SizeOut, editor.TmpOrd.MaxSize);
  QCOMPARE(editor.TmpOrd.MaxSize, 4);
  QCOMPARE(editor.Changed, 0);
  // Help opens the page of this dialog, which exists and says something.
  editor.findChild<QPushButton*>("helpButton")->click();
  HelpWindow* help = OpenHelpWindow(editor, "1013.html");
  QVERIFY(help);
  // The length check catches a help page that opens but has no real content.
  QVERIFY(help->Browser()->toPlainText().size() > 200);
  delete help;

  // Each text is paired with the object name at the same index in ids, so an entry added to one
  // list needs its partner in the other. The spaces and ampersands are compared too, which pins
  // the access keys.
  const QStringList texts = {"  &Alternatives", "  &Ranking ", "-&>", "&<-", "&Before selected item",
                             "Af&ter selected item", "&OK", "&Cancel", "&Help", "&Upper pair:", "Lo&wer pair:"};
  const char* ids[] = {"alternativesLabel", "rankingLabel", "insertButton", "removeButton",
                       "beforeButton",      "afterButton",  "okButton",     "cancelButton",
                       "helpButton",        "upperRelationLabel", "lowerRelationLabel"};
  for (int i = 0; i < texts.size(); ++i) {
    QWidget* control = editor.findChild<QWidget*>(ids[i]);
    QVERIFY2(control, ids[i]);
    // Labels and buttons have no common class with a text() method, but both expose a "text"
    // property, so one loop can read them all.
    const QString text = control->property("text").toString();
    QCOMPARE(text, texts[i]);
  }
  // The relation lists' labels lead to them by their access keys.
  QCOMPARE(Control<QLabel>(editor, "upperRelationLabel")->buddy(), Control<QComboBox>(editor, "upperRelationCombo"));
  QCOMPARE(Control<QLabel>(editor, "lowerRelationLabel")->buddy(), Control<QComboBox>(editor, "lowerRelationCombo"));
}

// Rows in which D and E are out of use. Leaving out a class of its own must leave one boundary
// between its neighbours, not two and not none: both "A | D | B" and "A | D | E | B" become "A |
// B". Leaving out a member must not split the rest of its class, as in "A D B | C".
void RankingEditorTest::openingSkipsUnusedRankedAlternatives_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QString>("expected");
  QTest::newRow("a class of its own in the middle") << "A | D | B" << "A | B";
  QTest::newRow("two classes of their own in a row") << "A | D | E | B" << "A | B";
  QTest::newRow("a member of a class") << "A D | B" << "A | B";
  QTest::newRow("at the top") << "D | A B" << "A B";
  QTest::newRow("within one class") << "A D B | C" << "A B | C";
}

// Without the main window's clean-up first, a ranking may name alternatives no
// longer in use: they are left out and the others keep their classes.
void RankingEditorTest::openingSkipsUnusedRankedAlternatives() {
  QFETCH(QString, ranking);
  QFETCH(QString, expected);
  Problem problem;
  MakeProblem(problem, "ABCDE");
  problem.alternatives[3].IsUsed = 0;
  problem.alternatives[4].IsUsed = 0;
  SetRanking(problem, ranking);
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  // Nothing has been clicked yet, so the alternatives must already have been dropped while the
  // editor was being constructed.
  QCOMPARE(DescribeCopy(problem, editor), expected);
  QCOMPARE(editor.TmpOrd.SizeIn + editor.TmpOrd.SizeOut, editor.TmpOrd.MaxSize);
  // Five alternatives less the unused D and E leave three, however many of them the row ranks.
  QCOMPARE(editor.TmpOrd.MaxSize, 3);
}

// With an empty ranking there is no selected line to insert before or after, so both choices have
// to give the same result, whichever unranked line is taken.
void RankingEditorTest::firstInsertionIsFlagZero_data() {
  QTest::addColumn<bool>("before");
  QTest::addColumn<QString>("alternative");
  QTest::newRow("before, first") << true << "A";
  QTest::newRow("after, first") << false << "A";
  QTest::newRow("before, last") << true << "C";
  QTest::newRow("after, last") << false << "C";
}

void RankingEditorTest::firstInsertionIsFlagZero() {
  QFETCH(bool, before);
  QFETCH(QString, alternative);
  Problem problem;
  MakeProblem(problem, "ABC");
  // No SetRanking call comes before this, so the editor opens on a problem that has no ranking.
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  auto* unranked = Control<QListWidget>(editor, "unrankedList");
  Control<QRadioButton>(editor, before ? "beforeButton" : "afterButton")->setChecked(true);
  unranked->setCurrentRow(RowOf(unranked, alternative));
  Control<QPushButton>(editor, "insertButton")->click();

  QCOMPARE(editor.TmpOrd.SizeOut, 1);
  // The first entry has no neighbour to take a class from, so its flag has to start at zero with
  // either button.
  QCOMPARE(editor.TmpOrd.Class[0], 0);
  QCOMPARE(editor.TmpOrd.RIndexOut[0], IndexOf(problem, alternative));
  QCOMPARE(Lines(Control<QListWidget>(editor, "rankingList")), QStringList({"1. " + alternative}));
  QCOMPARE(unranked->count(), 2);
  QCOMPARE(RowOf(unranked, alternative), -1);
  QCOMPARE(editor.Changed, 1);
}

// An inserted alternative forms a class of its own. Put after A in "A B | D", C cuts the class in
// two and gives "A | C | B | D". Next to the outer edge of a class it leaves that class whole, as
// in "A | C | B D". An empty last column means C was the only unranked alternative, so no line
// remains to be selected.
void RankingEditorTest::insertBeforeAndAfter_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<bool>("before");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QString>("unrankedSelected");
  QTest::newRow("before the top") << "A | B" << "A" << true << "C | A | B" << "D";
  QTest::newRow("after the top") << "A | B" << "A" << false << "A | C | B" << "D";
  QTest::newRow("before the last") << "A | B" << "B" << true << "A | C | B" << "D";
  QTest::newRow("after the last") << "A | B" << "B" << false << "A | B | C" << "D";
  QTest::newRow("into a class, after its first") << "A B | D" << "A" << false << "A | C | B | D" << "";
  QTest::newRow("before a class of two") << "A | B D" << "B" << true << "A | C | B D" << "";
  QTest::newRow("after a class of two at the end") << "A | B D" << "D" << false << "A | B D | C" << "";
}

void RankingEditorTest::insertBeforeAndAfter() {
  QFETCH(QString, ranking);
  QFETCH(QString, selected);
  QFETCH(bool, before);
  QFETCH(QString, expected);
  QFETCH(QString, unrankedSelected);
  Problem problem;
  MakeProblem(problem, "ABCD");
  SetRanking(problem, ranking);
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  auto* unranked = Control<QListWidget>(editor, "unrankedList");
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  rankingList->setCurrentRow(RowOf(rankingList, selected));
  Control<QRadioButton>(editor, before ? "beforeButton" : "afterButton")->setChecked(true);
  // C is looked up by name because its row depends on which alternatives the row of data has
  // ranked.
  unranked->setCurrentRow(RowOf(unranked, "C"));
  Control<QPushButton>(editor, "insertButton")->click();

  QCOMPARE(DescribeCopy(problem, editor), expected);
  // The new alternative is selected and the unranked list keeps a selection when it has lines.
  QCOMPARE(LineName(rankingList->currentItem()), QString("C"));
  if (unrankedSelected.isEmpty()) {
    QCOMPARE(unranked->count(), 0);
  } else {
    QCOMPARE(unranked->currentItem()->text(), unrankedSelected);
  }
  // Inserting takes one from SizeIn and adds one to SizeOut, so the total stays at four.
  QCOMPARE(editor.TmpOrd.SizeIn + editor.TmpOrd.SizeOut, editor.TmpOrd.MaxSize);
}

// After a removal the selection stays at the same row, which now holds the next line: taking B
// from "A | B | C" selects C. When the last line goes, the one above is selected, so taking C from
// "A B | C" selects B.
void RankingEditorTest::removing_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QString>("removed");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QString>("selectedAfter");
  QTest::newRow("last of A B | C") << "A B | C" << "C" << "A B" << "B";
  QTest::newRow("middle class of A | B | C") << "A | B | C" << "B" << "A | C" << "C";
  QTest::newRow("top of A | B | C") << "A | B | C" << "A" << "B | C" << "B";
  QTest::newRow("member of a class in the middle") << "A | B C | D" << "B" << "A | C | D" << "C";
  QTest::newRow("the only one") << "A" << "A" << "" << "";
}

void RankingEditorTest::removing() {
  QFETCH(QString, ranking);
  QFETCH(QString, removed);
  QFETCH(QString, expected);
  QFETCH(QString, selectedAfter);
  Problem problem;
  MakeProblem(problem, "ABCDE");
  SetRanking(problem, ranking);
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  auto* unranked = Control<QListWidget>(editor, "unrankedList");
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  // Recorded before the click so the unranked list can be compared with its own earlier state.
  const QStringList unrankedBefore = Lines(unranked);
  const int unrankedRow = unranked->currentRow();
  rankingList->setCurrentRow(RowOf(rankingList, removed));
  Control<QPushButton>(editor, "removeButton")->click();

  QCOMPARE(DescribeCopy(problem, editor), expected);
  // The removed name goes to the end of the list and is not sorted in: with A, B and C ranked,
  // removing C turns "D, E" into "D, E, C". The selected unranked line stays where it was.
  QCOMPARE(Lines(unranked), unrankedBefore + QStringList{removed});
  QCOMPARE(unranked->currentRow(), unrankedRow);
  if (selectedAfter.isEmpty()) {
    QCOMPARE(rankingList->count(), 0);
  } else {
    QCOMPARE(LineName(rankingList->currentItem()), selectedAfter);
  }
  QCOMPARE(editor.Changed, 1);
}

// The section shows three neighbouring positions. At the top these are the selected line and the
// two below it; elsewhere the selected line is in the middle. In "A | B C | D", selecting C shows
// B, C, D, and selecting D shows C, D and an empty third name.
void RankingEditorTest::relationSection_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QStringList>("names");      // statics 120, 122, 124
  QTest::addColumn<QStringList>("relations");  // upper and lower relation lists
  QTest::addColumn<QString>("summary");
  QTest::newRow("top shows 0, 1, 2") << "A | B C | D" << "A" << QStringList{"A", "B", "C"}
                                     << QStringList{"Preference", "Indifference"}
                                     << "A is preferred to B. B and C are indifferent.";
  QTest::newRow("middle between neighbours") << "A | B C | D" << "C" << QStringList{"B", "C", "D"}
                                             << QStringList{"Indifference", "Preference"}
                                             << "B and C are indifferent. C is preferred to D.";
  QTest::newRow("last: third name empty") << "A | B C | D" << "D" << QStringList{"C", "D", ""}
                                          << QStringList{"Preference", "Indifference"} << "C is preferred to D.";
  QTest::newRow("two positions") << "A B" << "A" << QStringList{"A", "B", ""}
                                 << QStringList{"Indifference", "Preference"} << "A and B are indifferent.";
}

void RankingEditorTest::relationSection() {
  QFETCH(QString, ranking);
  QFETCH(QString, selected);
  QFETCH(QStringList, names);
  QFETCH(QStringList, relations);
  QFETCH(QString, summary);
  Problem problem;
  MakeProblem(problem, "ABCD");
  SetRanking(problem, ranking);
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  // Start from another line so that the selection really changes.
  rankingList->setCurrentRow(RowOf(rankingList, selected) == 0 ? 1 : 0);
  rankingList->setCurrentRow(RowOf(rankingList, selected));

  QCOMPARE(Control<QLabel>(editor, "firstNameLabel")->text(), names[0]);
  QCOMPARE(Control<QLabel>(editor, "secondNameLabel")->text(), names[1]);
  QCOMPARE(Control<QLabel>(editor, "thirdNameLabel")->text(), names[2]);
  QCOMPARE(Control<QComboBox>(editor, "upperRelationCombo")->currentText(), relations[0]);
  auto* lower = Control<QComboBox>(editor, "lowerRelationCombo");
  // Without a third name the lower list relates nothing, so the second relation in such a row is a
  // filler that is not compared.
  if (!names[2].isEmpty()) QCOMPARE(lower->currentText(), relations[1]);
  // A list with no pair to relate cannot be changed.
  QCOMPARE(lower->isEnabled(), !names[2].isEmpty());
  QCOMPARE(Control<QLabel>(editor, "relationSummary")->text(), summary);
  // Each list tells which pair it relates; the upper one the first of them.
  const QString upperTip = Control<QComboBox>(editor, "upperRelationCombo")->toolTip();
  // The tip has to be the opening part of the summary. For "A is preferred to B. B and C are
  // indifferent." a tip about B and C would fail.
  QVERIFY2(!upperTip.isEmpty() && summary.startsWith(upperTip), qPrintable(upperTip));
  // The relation lists take new values as the selection moves, and that must not be mistaken for
  // an edit by the user.
  QCOMPARE(editor.Changed, 0);
}

// Which pair a list changes depends on the selected line. The boundary between B and C is the
// lower list's when A is selected and the upper list's when C is. In the last row D has nothing
// below it, so the expected ranking equals the starting one.
void RankingEditorTest::togglingOneRelation_data() {
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QString>("combo");
  QTest::addColumn<QString>("expected");
  // Starting ranking: A | B C | D
  QTest::newRow("top, first list joins A and B") << "A" << "upperRelationCombo" << "A B C | D";
  QTest::newRow("top, second list splits B and C") << "A" << "lowerRelationCombo" << "A | B | C | D";
  QTest::newRow("C, first list splits B and C") << "C" << "upperRelationCombo" << "A | B | C | D";
  QTest::newRow("C, second list joins C and D") << "C" << "lowerRelationCombo" << "A | B C D";
  QTest::newRow("B, first list joins A and B") << "B" << "upperRelationCombo" << "A B C | D";
  QTest::newRow("last, second list has nothing to change") << "D" << "lowerRelationCombo" << "A | B C | D";
}

void RankingEditorTest::togglingOneRelation() {
  QFETCH(QString, selected);
  QFETCH(QString, combo);
  QFETCH(QString, expected);
  Problem problem;
  MakeProblem(problem, "ABCD");
  SetRanking(problem, "A | B C | D");
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  rankingList->setCurrentRow(RowOf(rankingList, selected));
  auto* list = Control<QComboBox>(editor, combo.toLatin1().constData());
  // The lists have two entries, 0 for preference and 1 for indifference, so 1 minus the current
  // index picks the other. Setting the index from code also works on a disabled list, which lets
  // the last row check that such a change has no effect on the ranking.
  list->setCurrentIndex(1 - list->currentIndex());

  QCOMPARE(DescribeCopy(problem, editor), expected);
  // A change that alters no relation must not mark the working copy as changed, or leaving would
  // ask a needless question.
  QCOMPARE(editor.Changed, expected == "A | B C | D" ? 0 : 1);
  QCOMPARE(LineName(rankingList->currentItem()), selected);
  // Toggling twice restores the ranking.
  list->setCurrentIndex(1 - list->currentIndex());
  // Joining A and B gives "A B C | D" because C is tied with B. Undoing it must restore only the
  // boundary after A and keep B and C together.
  QCOMPARE(DescribeCopy(problem, editor), QString("A | B C | D"));
}

void RankingEditorTest::linesShowClassesAndTies() {
  Problem problem;
  MakeProblem(problem, "ABCDE");
  SetRanking(problem, "A | B C | D");
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  // The number counts classes, not positions, so D is 3 although it stands fourth. The "=" marks
  // lines that share their class with another.
  QCOMPARE(Lines(rankingList), QStringList({"1. A", "2. = B", "2. = C", "3. D"}));
  // One shade per class, alternating: tied lines share theirs.
  QVERIFY(rankingList->item(0)->background() != rankingList->item(1)->background());
  QCOMPARE(rankingList->item(1)->background(), rankingList->item(2)->background());
  QVERIFY(rankingList->item(2)->background() != rankingList->item(3)->background());
  // Two shades take turns, so the first and third classes look alike and only neighbouring classes
  // differ.
  QCOMPARE(rankingList->item(0)->background(), rankingList->item(3)->background());
  Control<QPushButton>(editor, "insertButton")->click();  // E after the selected last line
  QCOMPARE(Lines(rankingList), QStringList({"1. A", "2. = B", "2. = C", "3. D", "4. E"}));
  // Splitting B and C renumbers the classes below.
  rankingList->setCurrentRow(2);
  auto* upper = Control<QComboBox>(editor, "upperRelationCombo");
  // Row 2 is C, so the upper list relates B to C. Making them different classes moves D from 3 to
  // 4 and E from 4 to 5.
  upper->setCurrentIndex(1 - upper->currentIndex());
  QCOMPARE(Lines(rankingList), QStringList({"1. A", "2. B", "3. C", "4. D", "5. E"}));
}

// Three ways of leaving times three answers make nine rows. The outcome must depend on the answer
// alone, so OK, Esc and the close button share their expectations. The funcOK column holds the
// expected modelAccepted value.
void RankingEditorTest::leavingWithChanges_data() {
  QTest::addColumn<QString>("leave");  // "&OK", the Esc key, or the window's close button
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("reference");
  QTest::addColumn<int>("funcOK");
  QTest::addColumn<bool>("open");
  for (const char* leave : {"OK", "Esc", "close"}) {
    QTest::addRow("%s, Yes writes the ranking and invalidates the model", leave)
        << leave << int(QMessageBox::Yes) << "A | B | C" << 0 << false;
    QTest::addRow("%s, No leaves ranking and model", leave) << leave << int(QMessageBox::No) << "A | B" << 1 << false;
    QTest::addRow("%s, Cancel stays with the edits", leave)
        << leave << int(QMessageBox::Cancel) << "A | B" << 1 << true;
  }
}

void RankingEditorTest::leavingWithChanges() {
  QFETCH(int, answer);
  QFETCH(QString, reference);
  QFETCH(int, funcOK);
  QFETCH(bool, open);
  Problem problem;
  MakeProblem(problem, "ABC");
  SetRanking(problem, "A | B");
  // Both flags start at 1 so that a reset by Yes can be told apart from values that were never
  // set.
  problem.ranking.intensitiesOn = 1;
  problem.modelAccepted = 1;
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  // The dialog is shown because the checks below read isVisible() to tell whether it was left.
  editor.show();
  Control<QPushButton>(editor, "insertButton")->click();  // C after B
  ModalAnswerer answerer;
  SeenBox seen;
  // The answer has to be arranged before the dialog is left: the question is modal, so the call
  // that triggers it does not return until the box is closed.
  AnswerBox(answerer, static_cast<QMessageBox::StandardButton>(answer), seen);
  QFETCH(QString, leave);
  if (leave == "OK") Control<QPushButton>(editor, "okButton")->click();
  if (leave == "Esc") QTest::keyClick(&editor, Qt::Key_Escape);
  if (leave == "close") editor.close();

  // The list must hold exactly this one entry, so asking the question twice would fail as well.
  QCOMPARE(answerer.answered, QStringList{"Update ranking?: Keep the changes to the reference ranking?"});
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(seen.defaultButton, QMessageBox::Yes);
  QCOMPARE(seen.icon, QMessageBox::Question);
  QCOMPARE(DescribeReference(problem), reference);
  QCOMPARE(problem.modelAccepted, funcOK);
  QCOMPARE(editor.isVisible(), open);
  // Updated() is how the caller learns that the ranking was written back, so No and Cancel must
  // both leave it at 0.
  QCOMPARE(editor.Updated(), answer == QMessageBox::Yes ? 1 : 0);
  // Intensities of the old positions do not survive a new ranking.
  QCOMPARE(problem.ranking.intensitiesOn, answer == QMessageBox::Yes ? 0 : 1);
  // After Cancel the inserted C must still be in the working copy, although the problem itself
  // still holds "A | B".
  if (open) QCOMPARE(DescribeCopy(problem, editor), QString("A | B | C"));
}

void RankingEditorTest::leavingWithoutChangesAsksNothing() {
  FakePlatform platform;
  Problem problem;
  MakeProblem(problem, "ABC");
  SetRanking(problem, "A | B");
  problem.modelAccepted = 1;
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  editor.show();
  // Moving the selection and the radio buttons is no change.
  Control<QListWidget>(editor, "rankingList")->setCurrentRow(0);
  Control<QRadioButton>(editor, "beforeButton")->setChecked(true);
  ModalAnswerer answerer;  // no step: a question would be reported as unexpected
  Control<QPushButton>(editor, "okButton")->click();
  QVERIFY(!editor.isVisible());
  // The same editor is shown a second time so that Esc is checked as well as OK, again without an
  // edit.
  editor.show();
  QTest::keyClick(&editor, Qt::Key_Escape);
  QVERIFY(!editor.isVisible());
  QVERIFY(answerer.answered.isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(DescribeReference(problem), QString("A | B"));
  QCOMPARE(problem.modelAccepted, 1);
  // No message may have gone through the platform either, which a check of the dialogs alone would
  // not show.
  QVERIFY(platform.messages.empty());
}

// These words select one of the branches in the test below; a new row needs a branch of its own,
// or the check on Changed fails.
void RankingEditorTest::cancelDropsTheEdits_data() {
  QTest::addColumn<QString>("edit");
  QTest::newRow("an insertion") << "insert";
  QTest::newRow("a removal") << "remove";
  QTest::newRow("a relation") << "relation";
}

// Cancel leaves at once, asks nothing and leaves ranking, intensities and model as they were.
void RankingEditorTest::cancelDropsTheEdits() {
  QFETCH(QString, edit);
  FakePlatform platform;
  Problem problem;
  MakeProblem(problem, "ABC");
  SetRanking(problem, "A | B");
  problem.ranking.intensitiesOn = 1;
  problem.modelAccepted = 1;
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  editor.show();
  // Starting from "A | B", the insertion adds C after B, the removal takes out the selected B, and
  // index 1 makes A and B indifferent.
  if (edit == "insert") Control<QPushButton>(editor, "insertButton")->click();
  if (edit == "remove") Control<QPushButton>(editor, "removeButton")->click();
  if (edit == "relation") Control<QComboBox>(editor, "upperRelationCombo")->setCurrentIndex(1);
  // Checked before leaving, because an editor with no edits would also close without a question
  // and the test would prove nothing.
  QCOMPARE(editor.Changed, 1);
  ModalAnswerer answerer;  // no step: a question would be reported as unexpected
  Control<QPushButton>(editor, "cancelButton")->click();
  QVERIFY(!editor.isVisible());
  QCOMPARE(editor.result(), int(QDialog::Rejected));
  QVERIFY(answerer.answered.isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(editor.Updated(), 0);
  QCOMPARE(DescribeReference(problem), QString("A | B"));
  QCOMPARE(problem.ranking.intensitiesOn, 1);
  QCOMPARE(problem.modelAccepted, 1);
  QVERIFY(platform.messages.empty());
}

// Enter puts the selected alternative into the ranking, Delete takes one out,
// and Tab visits the controls in the order they are read.
void RankingEditorTest::keyboard() {
  Problem problem;
  MakeProblem(problem, "ABCD");
  SetRanking(problem, "A | B");
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  editor.show();
  editor.activateWindow();
  // Focus changes and Tab work only in an active window. Without this wait focusWidget() could
  // still be null in the loop below.
  QVERIFY(QTest::qWaitForWindowActive(&editor));
  auto* unranked = Control<QListWidget>(editor, "unrankedList");
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  unranked->setFocus();
  // Return and the keypad's Enter are separate key codes in Qt, so one insertion is made with
  // each.
  QTest::keyClick(unranked, Qt::Key_Return);  // C after B, the selected last line
  QTest::keyClick(unranked, Qt::Key_Enter);   // D after C, now selected
  QCOMPARE(DescribeCopy(problem, editor), QString("A | B | C | D"));
  QVERIFY(editor.isVisible());  // Enter moved lines and did not press "&OK"
  rankingList->setFocus();
  // Row 1 is B, between A and C, so Delete has to act on the selected line and not on the last
  // one.
  rankingList->setCurrentRow(1);
  QTest::keyClick(rankingList, Qt::Key_Delete);
  QCOMPARE(DescribeCopy(problem, editor), QString("A | C | D"));
  QCOMPARE(Lines(unranked), QStringList({"B"}));

  // The insertion choice is one stop: the arrow keys move within it.
  const QStringList order = {"insertButton", "removeButton", "rankingList", "beforeButton", "upperRelationCombo",
                             "lowerRelationCombo", "okButton", "cancelButton", "helpButton", "unrankedList"};
  unranked->setFocus();
  QStringList visited;
  for (int i = 0; i < order.size(); ++i) {
    // The key goes to whichever control has the focus at that moment, so each step starts where
    // the previous one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited.join(" "), order.join(" "));
}

// Goes down to an empty working copy and accepts it, to check that the problem then has no ranking
// at all instead of one with leftover arrays.
void RankingEditorTest::removingEverythingDestroysTheRanking() {
  Problem problem;
  MakeProblem(problem, "ABC");
  SetRanking(problem, "A | B");
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  editor.show();
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  // B is selected at opening and A once B is gone, so two clicks empty the list without selecting
  // anything. The unranked list ends as C, B, A, in the order of removal.
  Control<QPushButton>(editor, "removeButton")->click();
  Control<QPushButton>(editor, "removeButton")->click();
  QCOMPARE(rankingList->count(), 0);
  // With nothing left, the relation section keeps its last names.
  QCOMPARE(Control<QLabel>(editor, "firstNameLabel")->text(), QString("A"));
  QCOMPARE(Lines(Control<QListWidget>(editor, "unrankedList")), QStringList({"C", "B", "A"}));
  ModalAnswerer answerer;
  SeenBox seen;
  AnswerBox(answerer, QMessageBox::Yes, seen);
  Control<QPushButton>(editor, "okButton")->click();
  QCOMPARE(answerer.answered, QStringList{"Update ranking?: Keep the changes to the reference ranking?"});
  QCOMPARE(problem.ranking.entryCount, 0);
  // The index array must be released, not merely counted as empty, and asking whether alternative
  // 0 is lacking must still give an answer.
  QVERIFY(problem.ranking.alternativeIndex.Row == nullptr);
  QCOMPARE(problem.ranking.LacksAlternative(0), 1);
}

void RankingEditorTest::doubleClickInsertsAfterSelection() {
  Problem problem;
  MakeProblem(problem, "ABCD");
  SetRanking(problem, "A | B");
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  editor.show();
  // The line's rectangle is needed for the clicks, so the window has to be on screen and laid out
  // first.
  QVERIFY(QTest::qWaitForWindowExposed(&editor));
  auto* unranked = Control<QListWidget>(editor, "unrankedList");
  auto* rankingList = Control<QListWidget>(editor, "rankingList");
  // A is selected instead of the last line, so D must land between A and B. Had the "before"
  // choice been followed, the result would be "D | A | B".
  rankingList->setCurrentRow(0);
  Control<QRadioButton>(editor, "beforeButton")->setChecked(true);  // the double-click ignores it
  // The rectangle is in viewport coordinates, which is why the clicks below are sent to the
  // viewport and not to the list widget.
  const QRect line = unranked->visualItemRect(unranked->item(RowOf(unranked, "D")));
  // An item view takes a double click only on the line the first click pressed.
  QTest::mouseClick(unranked->viewport(), Qt::LeftButton, {}, line.center());
  QTest::mouseDClick(unranked->viewport(), Qt::LeftButton, {}, line.center());
  QCOMPARE(DescribeCopy(problem, editor), QString("A | D | B"));
  QCOMPARE(Lines(unranked), QStringList({"C"}));
  QCOMPARE(editor.Changed, 1);
}

// The signal is emitted directly with the source list, the row in it, the target line and whether
// to go after that line. No mouse drag is simulated; dropPlace covers how a cursor position
// becomes the last two values.
void RankingEditorTest::droppingBetweenTheLists() {
  Problem problem;
  MakeProblem(problem, "ABCD");
  SetRanking(problem, "A | B");
  RankingEditor editor(nullptr, &problem, &problem.ranking);
  auto* unranked = Control<RankingListWidget>(editor, "unrankedList");
  auto* rankingList = Control<RankingListWidget>(editor, "rankingList");
  // D dropped on the upper half of A: before it.
  emit rankingList->dropRequested(unranked, RowOf(unranked, "D"), 0, false);
  // The upper-half drop must go before A even though the checked radio button says "after".
  QCOMPARE(DescribeCopy(problem, editor), QString("D | A | B"));
  // C dropped below the last line: after it.
  emit rankingList->dropRequested(unranked, RowOf(unranked, "C"), rankingList->count() - 1, true);
  QCOMPARE(DescribeCopy(problem, editor), QString("D | A | B | C"));
  // A dragged back to the unranked list.
  emit unranked->dropRequested(rankingList, RowOf(rankingList, "A"), -1, true);
  // By now both C and D have been ranked, so the unranked list is empty, and -1 with true is what
  // DropPlace reports for an empty list.
  QCOMPARE(DescribeCopy(problem, editor), QString("D | B | C"));
  QCOMPARE(Lines(unranked), QStringList({"A"}));
  // A line dropped on its own list changes nothing.
  emit rankingList->dropRequested(rankingList, 0, 2, true);
  QCOMPARE(DescribeCopy(problem, editor), QString("D | B | C"));
}

void RankingEditorTest::dropPlace_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("line");      // the line under the cursor; -1: below the last
  QTest::addColumn<bool>("lowerHalf");
  QTest::addColumn<int>("target");
  QTest::addColumn<bool>("after");
  QTest::newRow("upper half of the first") << 3 << 0 << false << 0 << false;
  QTest::newRow("lower half of the first") << 3 << 0 << true << 0 << true;
  QTest::newRow("upper half of the last") << 3 << 2 << false << 2 << false;
  QTest::newRow("below the last") << 3 << -1 << false << 2 << true;
  QTest::newRow("empty list") << 0 << -1 << false << -1 << true;
}

void RankingEditorTest::dropPlace() {
  QFETCH(int, lines);
  QFETCH(int, line);
  QFETCH(bool, lowerHalf);
  QFETCH(int, target);
  QFETCH(bool, after);
  RankingListWidget list;
  list.resize(200, 300);
  for (int i = 0; i < lines; ++i) list.addItem(QString("line %1").arg(i));
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  // The list is 300 pixels high and three short lines fill only its top, so this point lies below
  // them. It is used as it stands for the rows whose line is -1.
  QPoint at(20, 280);
  if (line >= 0) {
    const QRect rect = list.visualItemRect(list.item(line));
    // One pixel inside the edge keeps the point on the intended line and clearly in its upper or
    // lower half.
    at = QPoint(rect.center().x(), lowerHalf ? rect.bottom() - 1 : rect.top() + 1);
  }
  // Both results start with values the row does not expect: -2 is no valid target and the side is
  // the opposite one. DropPlace therefore passes only if it writes both.
  int gotTarget = -2;
  bool gotAfter = !after;
  list.DropPlace(at, gotTarget, gotAfter);
  QCOMPARE(gotTarget, target);
  QCOMPARE(gotAfter, after);
}

// Solve needs at least two ranked alternatives, while the final ranking needs a model that is
// still accepted. Ranking A and B from nothing therefore enables Solve only, and leaving "A | B"
// as it was keeps both. Emptying the ranking and answering Yes disables both.
void RankingEditorTest::defineFromTheMainWindow_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QStringList>("clicks");  // buttons pressed in the editor, the last one leaves it
  QTest::addColumn<int>("answer");          // to the closing question; -1: not asked
  QTest::addColumn<QString>("expected");
  QTest::addColumn<bool>("solve");
  QTest::addColumn<bool>("finalRanking");
  QTest::newRow("removing everything greys Solve") << "A | B" << QStringList{"removeButton", "removeButton", "okButton"}
                                                   << int(QMessageBox::Yes) << "" << false << false;
  QTest::newRow("two ranked make Solve available") << "" << QStringList{"insertButton", "insertButton", "okButton"}
                                                   << int(QMessageBox::Yes) << "A | B" << true << false;
  QTest::newRow("one ranked is not enough") << "" << QStringList{"insertButton", "okButton"} << int(QMessageBox::Yes) << "A"
                                            << false << false;
  QTest::newRow("No keeps ranking and model") << "A | B" << QStringList{"removeButton", "removeButton", "okButton"}
                                              << int(QMessageBox::No) << "A | B" << true << true;
  QTest::newRow("Cancel keeps ranking and model, unasked")
      << "A | B" << QStringList{"removeButton", "removeButton", "cancelButton"} << -1 << "A | B" << true << true;
  QTest::newRow("no change keeps the model") << "A | B" << QStringList{"okButton"} << -1 << "A | B" << true << true;
}

void RankingEditorTest::defineFromTheMainWindow() {
  QFETCH(QString, ranking);
  QFETCH(QStringList, clicks);
  QFETCH(int, answer);
  QFETCH(QString, expected);
  QFETCH(bool, solve);
  QFETCH(bool, finalRanking);
  FakePlatform platform;
  MainWindow window;
  // A reference into the window's own document, so the checks at the end see what the command
  // changed there.
  Problem& problem = window.Document().problem();
  MakeProblem(problem, "ABC");
  SetRanking(problem, ranking);
  // A model is taken as accepted only where the row starts with a ranking; the rows starting from
  // nothing begin without one.
  problem.modelAccepted = ranking.isEmpty() ? 0 : 1;
  // Comes after the problem has been filled, so that the window takes over the finished data and
  // its ranking command is enabled for the checks that follow.
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  QAction* define = window.Command(menu1::kDefineRanking);
  QVERIFY(define->isEnabled());
  QCOMPARE(define->text(), QString("&Define        F5"));

  ModalAnswerer answerer;
  SeenBox seen;
  // Registered before the command is triggered, since the editor runs as a modal dialog and
  // trigger() returns only after the last click has closed it.
  OnDialog<RankingEditor>(answerer, "the ranking editor", [&](RankingEditor& editor) {
    for (const QString& id : clicks) Control<QPushButton>(editor, id.toLatin1().constData())->click();
  });
  // The step for the question follows the one for the editor because the dialogs appear in that
  // order. Where no question is expected no step is added, so one that appeared would be listed as
  // unexpected.
  if (answer >= 0) AnswerBox(answerer, static_cast<QMessageBox::StandardButton>(answer), seen);
  define->trigger();
  // Entries have the form "title: text". The editor has a title but no message text, so nothing
  // follows the colon.
  QStringList expectedDialogs{"User's ranking of reference alternatives: "};
  if (answer >= 0) expectedDialogs << "Update ranking?: Keep the changes to the reference ranking?";
  QCOMPARE(answerer.answered, expectedDialogs);
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(DescribeReference(problem), expected);
  QCOMPARE(window.ItemEnabled(menu1::kSolve), solve);
  QCOMPARE(window.ItemEnabled(menu1::kFinalRanking), finalRanking);
  // The function command has no column of its own; in all these rows it must be available exactly
  // when the final ranking is.
  QCOMPARE(window.ItemEnabled(menu1::kFunction), finalRanking);
}

// Supplies a main() that creates the application object the widgets need. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(RankingEditorTest)
#include "ranking_editor_test.moc"

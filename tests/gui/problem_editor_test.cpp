// The problem editor: its two lists, adding, deleting and renaming through them,
// the tab order and help of every dialog it opens, and the Edit command.
#include <QtTest>

#include "desktop/problem_document.h"
#include "files/problem_file.h"
#include "support/work.h"
#include "problem_editor_fixture.h"

// QtTest runs each private slot as a test, and one with a _data partner once for each row of its
// table. Every test makes its own FakePlatform before any dialog, so it outlives them: what the
// dialogs say or ask is collected in platform.messages, and platform.answers holds the replies
// prepared for their questions.
class ProblemEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void addRefusesListedNames_data();
  void addRefusesListedNames();
  void aNameFitsWhereTheFilesEncodingHoldsIt();
  void keyboardAddsAndDeletes();
  void tabOrderFollowsTheForm_data();
  void tabOrderFollowsTheForm();
  void deleteAsksFirst_data();
  void deleteAsksFirst();
  void switchingListsKeepsEachSelection();
  void openingNeedsCriteriaAndAlternatives();
  void problemBuiltInDialogsSurvivesSaveAndOpen();
  void editCommandEditsTheWindowsProblem();
  void helpButtonsOpenTheirPage_data();
  void helpButtonsOpenTheirPage();
};

// Each row starts from one alternative, Audi, one criterion, PRICE, and an accepted model. The
// first column chooses the list that receives the typed name, the others give both lists, the name
// field and the flag after the click on Add.
void ProblemEditorTest::addRefusesListedNames_data() {
  QTest::addColumn<bool>("alternatives");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("alternativesAfter");
  QTest::addColumn<QStringList>("criteriaAfter");
  QTest::addColumn<QString>("fieldAfter");
  QTest::addColumn<int>("funcOkAfter");
  QTest::addColumn<QString>("message");  // what the user is told; empty: nothing

  const QStringList alts{"Audi"}, crits{"PRICE"};
  // Names are compared without regard to case, so "audi" counts as Audi. The refusal is silent:
  // the lists stay as they were, the typed text stays in the field and the model stays accepted.
  QTest::addRow("alternative listed in other case") << true << "audi" << alts << crits << "audi" << 1 << "";
  QTest::addRow("criterion listed in other case") << false << "Price" << alts << crits << "Price" << 1 << "";
  // A name that is taken empties the field. A new alternative also sets modelAccepted back to 0.
  QTest::addRow("new alternative invalidates the model")
      << true << "BMW" << QStringList{"Audi", "BMW"} << crits << "" << 0 << "";
  // Unlike a new alternative, a new criterion leaves modelAccepted at 1.
  QTest::addRow("new criterion listed as typed") << false << "Speed" << alts << QStringList{"PRICE", "Speed"} << ""
                                                 << 1 << "";
  // Duplicates are looked for in the active list only: AUDI may become a criterion although Audi
  // is an alternative.
  QTest::addRow("name of the other list") << false << "AUDI" << alts << QStringList{"PRICE", "AUDI"} << "" << 1 << "";
  // An empty name adds nothing and raises no message.
  QTest::addRow("empty name") << true << "" << alts << crits << "" << 1 << "";
  // A name is never cut: one that does not fit the file's field stays in the field, refused.
  QTest::addRow("a name too long for its field")
      << true << kLongName << alts << crits << kLongName << 1
      << "The name \"" + kLongName + "\" takes 40 bytes, more than the 39 a file keeps";
  // U+202E, the right-to-left override, is invisible itself but reverses how the letters after it
  // are shown. The name is refused with a message and stays in the field.
  QTest::addRow("a control that reorders text")
      << true << QString::fromUtf8("A\u202Eevil") << alts << crits << QString::fromUtf8("A\u202Eevil") << 1
      << QString::fromUtf8("The name \"A\u202Eevil\" holds a control character");
}

// Compares the dialog's lists and the model separately, since either could change without the
// other.
void ProblemEditorTest::addRefusesListedNames() {
  QFETCH(bool, alternatives);
  QFETCH(QString, typed);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi"});
  problem.modelAccepted = 1;
  ProblemEditor dialog(nullptr, problem);
  ShowActive(&dialog);
  // The editor opens with the alternatives active, so only the criterion rows have to switch.
  if (!alternatives) Click(&dialog, "criteriaButton");
  TypeInto(Control(&dialog, "nameEdit"), typed);
  Click(&dialog, "addButton");

  QTEST(Lines(&dialog, "alternativeList"), "alternativesAfter");
  QTEST(Lines(&dialog, "criterionList"), "criteriaAfter");
  QTEST(AlternativeNames(problem), "alternativesAfter");
  QTEST(CriterionNames(problem), "criteriaAfter");
  QTEST(Control<QLineEdit>(&dialog, "nameEdit")->text(), "fieldAfter");
  QTEST(problem.modelAccepted, "funcOkAfter");
  QFETCH(QString, message);
  // Compares the whole list of messages, so an unexpected extra one fails the row too.
  QCOMPARE(platform.Texts(), message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
  // An alternative holds one value for each criterion, so adding a criterion must widen every
  // alternative. After "Speed" there are 2 criteria, and CritNumber of Audi must be 2 as well.
  for (int i = 0; i < problem.alternativeCount; ++i) QCOMPARE(problem.alternatives[i].CritNumber, problem.criterionCount);
}

void ProblemEditorTest::aNameFitsWhereTheFilesEncodingHoldsIt() {
  // In a problem read from a Windows-1252 file, é takes one byte: 39 characters fit.
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi"});
  // The limit stays at 39 bytes and only the counting changes: in this encoding the name takes 38
  // + 1 bytes, where the refused row of the table above counts 38 + 2.
  problem.nameEncoding = NameEncoding::kWindows1252;
  ProblemEditor dialog(nullptr, problem);
  ShowActive(&dialog);
  TypeInto(Control(&dialog, "nameEdit"), kLongName);
  Click(&dialog, "addButton");
  QCOMPARE(AlternativeNames(problem), (QStringList{"Audi", kLongName}));
  QVERIFY(platform.messages.empty());
}

// Starts from an empty problem and uses the keys in place of the Add, Delete and Edit buttons.
void ProblemEditorTest::keyboardAddsAndDeletes() {
  FakePlatform platform;
  Problem problem;
  ProblemEditor dialog(nullptr, problem);
  ShowActive(&dialog);
  auto* field = Control<QLineEdit>(&dialog, "nameEdit");
  TypeInto(field, "Audi");
  // Return in the name field must add the name and not close the dialog, as it could through a
  // default button. The keypad's Enter is tried as well, and the visibility check below covers
  // both.
  QTest::keyClick(field, Qt::Key_Return);
  TypeInto(field, "BMW");
  QTest::keyClick(field, Qt::Key_Enter);
  QCOMPARE(AlternativeNames(problem), (QStringList{"Audi", "BMW"}));
  QCOMPARE(Lines(&dialog, "alternativeList"), (QStringList{"Audi", "BMW"}));
  QVERIFY(dialog.isVisible());

  auto* list = Control<QListWidget>(&dialog, "alternativeList");
  ClickLine(list, 0);
  // The reply has to be ready before the key is pressed, because the question is asked and
  // answered inside keyClick. 1 means yes.
  platform.answers = {1};
  QTest::keyClick(list, Qt::Key_Delete);
  QCOMPARE(platform.Texts(), (std::vector<std::string>{"Delete alternative \nAudi ?"}));
  QCOMPARE(AlternativeNames(problem), QStringList{"BMW"});
  QCOMPARE(Lines(&dialog, "alternativeList"), QStringList{"BMW"});

  // Return on a list opens the selected entry, as Edit does.
  Click(&dialog, "criteriaButton");
  // The same name field serves both lists; the radio button clicked before decides that Price
  // becomes a criterion.
  TypeInto(field, "Price");
  QTest::keyClick(field, Qt::Key_Return);
  ClickLine(Control<QListWidget>(&dialog, "criterionList"), 0);
  bool opened = false;
  ModalAnswerer answerer;
  // Set up before the key press, since the criterion dialog is modal and keyClick returns only
  // once it is closed. The callback closes it with accept(), and opened proves that it ran at all.
  OnDialog<CriterionDialog>(answerer, "the criterion dialog", [&](CriterionDialog& critDialog) {
    opened = true;
    critDialog.accept();
  });
  QTest::keyClick(Control(&dialog, "criterionList"), Qt::Key_Return);
  QVERIFY(opened);
}

// Each order ends with the control it began with, which shows that the tab chain closes and that
// no further control follows the last one.
void ProblemEditorTest::tabOrderFollowsTheForm_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QStringList>("order");

  // Of a group of radio buttons only the checked one takes a tab stop.
  QTest::addRow("list editor") << "edition"
                               << QStringList{"nameEdit", "alternativesButton", "alternativeList",
                                              "criterionList", "addButton", "deleteButton", "editButton",
                                              "doneButton", "helpButton", "nameEdit"};
  // gainButton and useButton stand for their groups because a new criterion starts as gain and in
  // use; costButton and dontUseButton are therefore passed over.
  QTest::addRow("criterion") << "criterion"
                             << QStringList{"nameEdit", "unitEdit", "breaksEdit", "gainButton", "useButton",
                                            "mainButton", "functionButton", "moreButton", "helpButton",
                                            "nameEdit"};
  QTest::addRow("criterion values") << "values"
                                    << QStringList{"minimumToUseButton", "minimumInUseEdit",
                                                   "maximumToUseButton", "maximumInUseEdit", "decimalsEdit",
                                                   "okButton", "helpButton", "minimumToUseButton"};
  QTest::addRow("values editor") << "alternative"
                                 << QStringList{"alternativeList", "valueEdit", "mainButton",
                                                "changeNameButton", "previousButton", "nextButton",
                                                "scrollerButton", "editButton", "alternativeList"};
  QTest::addRow("rename") << "rename" << QStringList{"nameEdit", "changeButton", "cancelButton", "nameEdit"};
}

void ProblemEditorTest::tabOrderFollowsTheForm() {
  QFETCH(QString, dialog);
  QFETCH(QStringList, order);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi"});
  // Declared before the dialog that gets a pointer to it, as is changed, so that both are still
  // alive when the dialog is destroyed.
  QListWidget alternatives;
  alternatives.addItem("Audi");
  int changed = 0;
  std::unique_ptr<QDialog> shown;
  if (dialog == "edition") shown = std::make_unique<ProblemEditor>(nullptr, problem);
  if (dialog == "criterion") shown = std::make_unique<CriterionDialog>(nullptr, problem, problem.criteria[0], &changed);
  if (dialog == "values") shown = std::make_unique<CriterionValuesDialog>(nullptr, problem, problem.criteria[0]);
  if (dialog == "alternative") shown = std::make_unique<ValuesEditor>(nullptr, problem, 0, &alternatives);
  if (dialog == "rename") shown = std::make_unique<RenameDialog>(nullptr, problem.alternatives[0], &alternatives, 0, &changed);
  // A dialog name in the table that matches no branch leaves the pointer null and stops the test
  // here.
  QVERIFY(shown);
  ShowActive(shown.get());
  // Sets the starting point itself, so the result does not depend on which control the dialog
  // focuses when it opens.
  Control(shown.get(), order.first())->setFocus();
  QStringList visited{QApplication::focusWidget()->objectName()};
  // Tab goes to whichever control has the focus now, as a user's key would. The start is already
  // recorded, so ten names take nine key presses.
  while (visited.size() < order.size()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, order);
}

// The rows cover both lists with yes (1) and no (0), and a click on Delete without a selection.
// Only a yes may change the lists or the flag.
void ProblemEditorTest::deleteAsksFirst_data() {
  QTest::addColumn<bool>("alternatives");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QStringList>("alternativesAfter");
  QTest::addColumn<QStringList>("criteriaAfter");
  QTest::addColumn<int>("funcOk");

  const QStringList alts{"A very long alternative name", "BMW"}, crits{"PRICE", "SPEED"};
  // The question shows just the first 15 characters of the name: "A very long alternative name"
  // becomes "A very long alt".
  QTest::addRow("alternative, yes") << true << 0 << 1 << "Delete alternative \nA very long alt ?"
                                    << QStringList{"BMW"} << crits << 0;
  QTest::addRow("alternative, no") << true << 0 << 0 << "Delete alternative \nA very long alt ?" << alts << crits
                                   << 1;
  // Deleting a criterion sets modelAccepted to 0, although adding one leaves it alone.
  QTest::addRow("criterion, yes") << false << 1 << 1 << "Delete criterion\nSPEED ?" << alts << QStringList{"PRICE"}
                                  << 0;
  QTest::addRow("criterion, no") << false << 1 << 0 << "Delete criterion\nSPEED ?" << alts << crits << 1;
  // Row -1 means that no line is clicked. A yes is prepared all the same, so a question asked by
  // mistake would show in the messages.
  QTest::addRow("no selection asks nothing") << true << -1 << 1 << "" << alts << crits << 1;
}

void ProblemEditorTest::deleteAsksFirst() {
  QFETCH(bool, alternatives);
  QFETCH(int, row);
  QFETCH(int, answer);
  QFETCH(QString, question);
  FakePlatform platform;
  platform.answers = {answer};
  Problem problem;
  Build(problem, {"PRICE", "SPEED"}, {"A very long alternative name", "BMW"});
  // Column 1 is SPEED. The values differ, so the check at the end can tell the two alternatives
  // apart.
  problem.alternatives[0][1] = 5;
  problem.alternatives[1][1] = 7;
  problem.modelAccepted = 1;
  ProblemEditor dialog(nullptr, problem);
  ShowActive(&dialog);
  const QString list = alternatives ? "alternativeList" : "criterionList";
  Click(&dialog, alternatives ? "alternativesButton" : "criteriaButton");
  if (row >= 0) ClickLine(Control<QListWidget>(&dialog, list), row);
  Click(&dialog, "deleteButton");

  if (question.isEmpty()) {
    QVERIFY(platform.messages.empty());
  } else {
    QCOMPARE(platform.messages.size(), size_t{1});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::Question);
    // The question must belong to the editor and not to some other window.
    QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&dialog));
    QCOMPARE(QString::fromStdString(platform.messages[0].text), question);
  }
  QTEST(Lines(&dialog, "alternativeList"), "alternativesAfter");
  QTEST(Lines(&dialog, "criterionList"), "criteriaAfter");
  QTEST(AlternativeNames(problem), "alternativesAfter");
  QTEST(CriterionNames(problem), "criteriaAfter");
  QTEST(problem.modelAccepted, "funcOk");
  // A deleted criterion takes its evaluations with it.
  for (int i = 0; i < problem.alternativeCount; ++i) QCOMPARE(problem.alternatives[i].CritNumber, problem.criterionCount);
  // BMW is the last alternative whether or not the first one was deleted. With that one gone, BMW
  // moves from index 1 to 0 and must bring its 7 along. The rows that delete a criterion have no
  // column 1 left to look at and are skipped.
  if (problem.criterionCount == 2) QCOMPARE(problem.alternatives[problem.alternativeCount - 1][1], 7.0f);
}

// Only one list shows a selection at a time, yet each remembers its row for the next switch by
// radio button. The lists have different lengths and the clicks use different rows, so a mixed-up
// row would be noticed.
void ProblemEditorTest::switchingListsKeepsEachSelection() {
  FakePlatform platform;
  Problem problem;
  Build(problem, {"X", "Y"}, {"A", "B", "C"});
  ProblemEditor dialog(nullptr, problem);
  ShowActive(&dialog);
  ClickLine(Control<QListWidget>(&dialog, "alternativeList"), 2);
  QCOMPARE(SelectedRow(&dialog, "alternativeList"), 2);

  Click(&dialog, "criteriaButton");
  // The alternatives lose their visible selection, while row 2 is kept for the return.
  QCOMPARE(SelectedRow(&dialog, "alternativeList"), -1);
  // A list that had no selection yet starts at its first row, and the focus moves along with the
  // switch.
  QCOMPARE(SelectedRow(&dialog, "criterionList"), 0);
  QVERIFY(Control<QListWidget>(&dialog, "criterionList")->hasFocus());
  ClickLine(Control<QListWidget>(&dialog, "criterionList"), 1);

  Click(&dialog, "alternativesButton");
  // Row 2 comes back from before the switch, not row 1, which was clicked in the other list.
  QCOMPARE(SelectedRow(&dialog, "alternativeList"), 2);
  QCOMPARE(SelectedRow(&dialog, "criterionList"), -1);
  QVERIFY(Control<QListWidget>(&dialog, "alternativeList")->hasFocus());

  // Clicking into the other list makes it the active one.
  ClickLine(Control<QListWidget>(&dialog, "criterionList"), 0);
  QVERIFY(Control<QRadioButton>(&dialog, "criteriaButton")->isChecked());
  // A click chooses the line under the mouse and overrides the remembered row, which was 1 here.
  // Below, the alternatives likewise go to row 1 and not back to 2.
  QCOMPARE(SelectedRow(&dialog, "criterionList"), 0);
  QCOMPARE(SelectedRow(&dialog, "alternativeList"), -1);
  ClickLine(Control<QListWidget>(&dialog, "alternativeList"), 1);
  QVERIFY(Control<QRadioButton>(&dialog, "alternativesButton")->isChecked());
  QCOMPARE(SelectedRow(&dialog, "alternativeList"), 1);
  QCOMPARE(SelectedRow(&dialog, "criterionList"), -1);
}

// Values belong to a pair of criterion and alternative, so neither dialog can go on to them while
// one side is empty. Each tells the user instead, one as an error and the other as information.
void ProblemEditorTest::openingNeedsCriteriaAndAlternatives() {
  FakePlatform platform;
  Problem noCriteria;
  Build(noCriteria, {}, {"Audi"});
  ProblemEditor dialog(nullptr, noCriteria);
  ShowActive(&dialog);
  DoubleClickLine(Control<QListWidget>(&dialog, "alternativeList"), 0);
  QCOMPARE(platform.messages.size(), size_t{1});
  QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
  QCOMPARE(platform.messages[0].text, std::string("No criteria defined!"));
  // The double click must end with the message and leave no modal dialog open.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);

  Problem noAlternatives;
  Build(noAlternatives, {"PRICE"}, {});
  int changed = 0;
  CriterionDialog critDialog(nullptr, noAlternatives, noAlternatives.criteria[0], &changed);
  // The dialog is never shown: click() works on a hidden button as long as it is enabled.
  Click(&critDialog, "moreButton");
  // Messages pile up over the whole test, so this one is the second, at index 1.
  QCOMPARE(platform.messages.size(), size_t{2});
  QCOMPARE(platform.messages[1].kind, kor::MessageKind::SystemInfo);
  QCOMPARE(platform.messages[1].text, std::string("No alternative!"));
}

// Enters everything through the dialogs, as a user would, then saves, loads into a second Problem
// and compares. This ties together the editor, the two dialogs it opens and the file format.
void ProblemEditorTest::problemBuiltInDialogsSurvivesSaveAndOpen() {
  FakePlatform platform;
  Problem problem;
  ProblemEditor dialog(nullptr, problem);
  ShowActive(&dialog);
  auto* field = Control<QLineEdit>(&dialog, "nameEdit");
  auto add = [&](const QString& name) {
    TypeInto(field, name);
    QTest::keyClick(field, Qt::Key_Return);
  };
  Click(&dialog, "criteriaButton");
  add("Price");
  add("Speed");
  add("Comfort");
  // The answer is set up before Edit is clicked, because that click blocks until the modal dialog
  // closes. The callback lets edit fill in the form and then leaves through mainButton.
  auto editCriterion = [&](int row, std::function<void(CriterionDialog*)> edit) {
    ClickLine(Control<QListWidget>(&dialog, "criterionList"), row);
    ModalAnswerer answerer;
    OnDialog<CriterionDialog>(answerer, "the criterion dialog", [edit](CriterionDialog& critDialog) {
      edit(&critDialog);
      Click(&critDialog, "mainButton");
    });
    Click(&dialog, "editButton");
  };
  // Each criterion gets a different treatment: Price a unit, cost and 4 breaks, Speed a unit only,
  // and Comfort nothing but being taken out of use. What is left untouched shows the defaults.
  editCriterion(0, [](CriterionDialog* d) {
    TypeInto(Control(d, "unitEdit"), "EUR");
    Click(d, "costButton");
    TypeInto(Control(d, "breaksEdit"), "4");
  });
  editCriterion(1, [](CriterionDialog* d) { TypeInto(Control(d, "unitEdit"), "km/h"); });
  editCriterion(2, [](CriterionDialog* d) { Click(d, "dontUseButton"); });

  Click(&dialog, "alternativesButton");
  add("Audi");
  add("BMW");
  // One visit to the values editor fills a whole alternative. nextButton moves on to the following
  // criterion, and mainButton closes after the last: three values take next, next, main.
  auto enterValues = [&](int row, QStringList values) {
    ClickLine(Control<QListWidget>(&dialog, "alternativeList"), row);
    ModalAnswerer answerer;
    OnDialog<ValuesEditor>(answerer, "the values editor", [values](ValuesEditor& editor) {
      for (int j = 0; j < values.size(); ++j) {
        TypeInto(Control(&editor, "valueEdit"), values[j]);
        Click(&editor, j + 1 < values.size() ? "nextButton" : "mainButton");
      }
    });
    Click(&dialog, "editButton");
  };
  // Comfort is not in use but still gets a value, which the file has to keep as well.
  enterValues(0, {"21500", "180", "3"});
  enterValues(1, {"30000.5", "210.25", "4"});
  Click(&dialog, "doneButton");
  QVERIFY(!dialog.isVisible());
  // The dialog is hidden but not destroyed, so its lists can still be read.
  QCOMPARE(Lines(&dialog, "criterionList"), (QStringList{"Price", "Speed", "Comfort"}));

  QTemporaryDir dir;
  const std::string path = dir.filePath("built.kor").toStdString();
  QVERIFY(SaveProblem(problem, path));
  // A fresh Problem, so whatever it holds after loading came from the file.
  Problem opened;
  QVERIFY(LoadProblem(opened, path));
  // Nothing on the way may have raised a message: not the typing, the two dialogs, the save or the
  // load.
  QVERIFY(platform.messages.empty());

  // The file keeps the names as typed; only the list shows the unused one in small letters.
  QCOMPARE(CriterionNames(opened), (QStringList{"Price", "Speed", "Comfort"}));
  QCOMPARE(AlternativeNames(opened), (QStringList{"Audi", "BMW"}));
  const std::vector<std::string> units{"EUR", "km/h", ""};
  // The 4 was typed for Price, and 2 is what a criterion has when nobody changes it. Kind 0 comes
  // from the click on costButton, 1 is the gain that the others kept.
  const std::vector<int> breaks{4, 2, 2}, kinds{0, 1, 1};
  // 30000.5 and 210.25 have exact binary forms, so keeping them as float loses nothing.
  const std::vector<std::vector<float>> values{{21500, 180, 3}, {30000.5f, 210.25f, 4}};
  // Comparing with the fixed values catches input that a dialog lost; comparing with the first
  // problem catches what saving or loading changed.
  for (int j = 0; j < 3; ++j) {
    QCOMPARE(opened.criteria[j].CritUnit, units[j]);
    QCOMPARE(opened.criteria[j].Breaks, breaks[j]);
    QCOMPARE(opened.criteria[j].CrKind, kinds[j]);
    QCOMPARE(opened.criteria[j].CritName, problem.criteria[j].CritName);
    QCOMPARE(opened.criteria[j].CritUnit, problem.criteria[j].CritUnit);
  }
  for (int i = 0; i < 2; ++i) {
    QCOMPARE(opened.alternatives[i].CritNumber, 3);
    for (int j = 0; j < 3; ++j) {
      QCOMPARE(opened.alternatives[i][j], values[i][j]);
      QCOMPARE(opened.alternatives[i][j], problem.alternatives[i][j]);
    }
  }
  // Shows that dontUseButton reached the model: Comfort is switched off but stays in the list with
  // its name and values.
  QCOMPARE(problem.criteria[2].Active, 0);
}

// Runs the editor from the menu on the problem inside the window's document, then checks that
// document and the state of the menu.
void ProblemEditorTest::editCommandEditsTheWindowsProblem() {
  FakePlatform platform;
  MainWindow window;
  Build(window.Document().problem(), {"PRICE"}, {"Audi"});
  window.Document().problem().modelAccepted = 1;
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  // The starting point: with the model accepted the command is enabled. Without this check,
  // finding it disabled at the end would prove nothing.
  QVERIFY(window.Command(menu1::kFunction)->isEnabled());
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  QAction* edit = window.Command(menu1::kEdit);
  QVERIFY(edit->isEnabled());
  bool opened = false;
  ModalAnswerer answerer;
  // Must be in place before the trigger, which returns only after doneButton has closed the
  // editor.
  OnDialog<ProblemEditor>(answerer, "the problem editor", [&](ProblemEditor& dialog) {
    opened = true;
    TypeInto(Control(&dialog, "nameEdit"), "BMW");
    Click(&dialog, "addButton");
    Click(&dialog, "doneButton");
  });
  edit->trigger();
  QVERIFY(opened);
  // The new name shows up in the window's own document, so the editor worked on that problem and
  // not on a copy.
  QCOMPARE(AlternativeNames(window.Document().problem()), (QStringList{"Audi", "BMW"}));
  // The new alternative invalidated the model, and the menu follows at once.
  QCOMPARE(window.Document().problem().modelAccepted, 0);
  QVERIFY(!window.ItemEnabled(menu1::kFunction));
  QVERIFY(!window.ItemEnabled(menu1::kFinalRanking));
}

// The title is checked besides the address, because the browser could report the right source and
// still show nothing; a matching title means the page was found and read.
void ProblemEditorTest::helpButtonsOpenTheirPage_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("title");

  QTest::addRow("list editor") << "edition" << "helpButton" << "qrc:/help/1001.html" << "Editing the problem";
  QTest::addRow("criterion") << "criterion" << "helpButton" << "qrc:/help/1002.html" << "A criterion";
  QTest::addRow("criterion values") << "values" << "helpButton" << "qrc:/help/1006.html" << "A criterion's values";
}

void ProblemEditorTest::helpButtonsOpenTheirPage() {
  QFETCH(QString, dialog);
  QFETCH(QString, button);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi"});
  int changed = 0;
  std::unique_ptr<QDialog> shown;
  if (dialog == "edition") shown = std::make_unique<ProblemEditor>(nullptr, problem);
  if (dialog == "criterion") shown = std::make_unique<CriterionDialog>(nullptr, problem, problem.criteria[0], &changed);
  if (dialog == "values") shown = std::make_unique<CriterionValuesDialog>(nullptr, problem, problem.criteria[0]);
  QVERIFY(shown);
  // Help opens without blocking: the click returns while the help window stays, so no answerer is
  // needed. The dialog itself does not have to be shown.
  Click(shown.get(), button);
  // The search covers the dialog's children only, so the help window must have the dialog as its
  // parent and is destroyed with it.
  auto* help = shown->findChild<HelpWindow*>();
  QVERIFY(help);
  QTEST(help->Browser()->source().toString(), "page");
  QTEST(help->Browser()->documentTitle(), "title");
}

QTEST_MAIN(ProblemEditorTest)
#include "problem_editor_test.moc"

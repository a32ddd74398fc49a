/*
 * Lays out one utility chart per criterion in an MDI area and turns menu commands into work on the
 * document's model. The constructor builds the area, the menu and the charts in that order, then
 * marks where the undo stack stands. From then on the edit session holds the shared state, such as
 * the active chart, the chart under modification and the zone switch, and calls back into this
 * frame to arrange windows. Chart n stands for criterion n throughout, and a criterion that cannot
 * be charted simply has no window. The frame and its charts refuse to close until Exit has set
 * CanExit.
 */
#include "functions/workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "desktop/document_files.h"
#include "desktop/notices.h"
#include "desktop/fault_messages.h"
#include "desktop/file_chooser.h"
#include "desktop/help.h"
#include "desktop/owner.h"
#include "desktop/problem_document.h"
#include "files/file_names.h"
#include "files/function_file.h"
#include "functions/bounds_dialog.h"
#include "functions/chart_export.h"
#include "functions/chart_look.h"
#include "functions/control_panel.h"
#include "functions/function_print.h"
#include "functions/function_steps.h"
#include "functions/utility_chart.h"
#include "model/problem.h"
#include "model/problem_snapshot.h"
#include "port/messages.h"
#include "port/platform.h"
#include "results/analysis_window.h"
#include "results/final_ranking_dialog.h"

namespace {

constexpr const char* kCaption = "Marginal Utility Functions";
// %1 takes the chart's title, so a chart titled Price reads ** Price ** while it is being
// modified.
constexpr const char* kModifiedCaption = "** %1 **";

struct Item {
  int id;
  const char* text;
};

// The menus, file commands at the left and Exit last in File.
constexpr Item kFileItems[] = {{menu2::kLoad, "&Load"}, {menu2::kSave, "Sa&ve"}, {menu2::kPrint, "&Print"}};
// The sensitivity text names what the next click does, not the present state, so it starts as the
// one for switching on.
constexpr Item kModelItems[] = {{menu2::kModify, menu2::kModifyText},
                                {menu2::kSensitivity, menu2::kSensitivityOnText},
                                {menu2::kAdvanced, menu2::kAdvancedText}};
constexpr Item kResultItems[] = {{menu2::kRanking, "&Ranking"}, {menu2::kAnalysis, "A&nalysis"}};
constexpr Item kWindowItems[] = {{menu2::kTile, "&Tile"}, {menu2::kCascade, "&Cascade"},
                                 {menu2::kArrangeIcons, "&Arrange icons"}};

// Items greyed for a model that was loaded and not computed.
constexpr int kComputedOnly[] = {menu2::kModify, menu2::kAdvanced, menu2::kSensitivity, menu2::kSave};

// The room between iconized charts.
constexpr int kIconGap = 2;

}  // namespace

// The order matters: the area must exist before the menu connects to it, and activation must be
// connected before the charts open, so that ActChild follows the first ones shown.
FunctionWorkspace::FunctionWorkspace(ProblemDocument& document, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      cFile(document.FileName()),
      document_(document),
      session_(new FunctionEditSession(document, this)),
      actions_(this) {
  setObjectName(QStringLiteral("functionWorkspace"));
  // Qt deletes the window once it has closed, so it has to be created with new and not kept on the
  // stack.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromLatin1(kCaption));
  // The session reaches the window layout through this pointer; the destructor takes it back.
  session_->SetArrangement(this);
  client_ = new QMdiArea(this);
  client_->setObjectName(QStringLiteral("MDIClient"));
  client_->setBackground(QApplication::palette().color(QPalette::Dark));
  setCentralWidget(client_);
  statusBar()->setObjectName(QStringLiteral("workspaceStatus"));
  // The charts follow every change of the area: they fill it as it opens and as it is resized.
  client_->viewport()->installEventFilter(this);
  BuildMenu();
  connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    for (int i = 0; i < session_->ChartCount(); ++i)
      if (window && WindowOf(i) == window) session_->ActChild = i;
  });
  OpenAll();
  // The averaging of the compensation option is a change of the work, one step to undo.
  if (session_->Fitted().options.compensation && session_->FS != ModelStatus::Loaded)
    document_.RecordFunctions(tr("Average function"), [this] { session_->DoAverage(); }, kNoMerge);
  // Tiled again once the frame is on the screen and has its size.
  QTimer::singleShot(0, this, &FunctionWorkspace::DoTile);
  if (session_->FS == ModelStatus::Loaded) GreyForLoadedModel();
  // A model put in by another window (the final ranking's Analysis) shows at once.
  connect(&document_, &ProblemDocument::modelChanged, this, [this] { session_->GlobalUpdate(); });
  // Read after the averaging above, so that a step it put on the stack lies below the mark and
  // cannot be undone from this window.
  openIndex_ = FunctionSteps().index();
  // A redo waiting at this moment belongs to work undone before the workspace opened.
  foreignRedo_ = FunctionSteps().canRedo();
  connect(&FunctionSteps(), &QUndoStack::indexChanged, this, &FunctionWorkspace::FollowStack);
  FollowStack();
}

FunctionWorkspace::~FunctionWorkspace() {
  // The charts go with the area; the session must not reach them after.
  session_->SetArrangement(nullptr);
}

// Creates the actions first, then gives them shortcuts and connections through Command, which
// looks them up by id. A new item therefore has to be added to a menu before it is used further
// down.
void FunctionWorkspace::BuildMenu() {
  QMenuBar* bar = menuBar();
  // Puts an item in its menu and enters it in the command table under its id, where Command,
  // SetItem and SetText find it.
  auto add = [this](QWidget* where, const Item& item) {
    return actions_.Add(where, item.id, QString::fromUtf8(item.text));
  };
  QMenu* file = bar->addMenu(tr("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  for (const Item& item : kFileItems) add(file, item);
  AddWorkspaceExportMenu(this, file);
  file->addSeparator();
  add(file, {menu2::kExit, "&Exit"});

  QMenu* edit = bar->addMenu(tr("&Edit"));
  edit->setObjectName(QStringLiteral("editMenu"));
  // Undo and Redo stay outside the command table, as FollowStack changes their text and state with
  // each move of the stack.
  undo_ = new QAction(tr("&Undo"), this);
  undo_->setObjectName(QStringLiteral("undo"));
  undo_->setShortcut(QKeySequence::Undo);
  redo_ = new QAction(tr("&Redo"), this);
  redo_->setObjectName(QStringLiteral("redo"));
  // Both keys the desktops use for redo, each once.
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(undo_, &QAction::triggered, this, &FunctionWorkspace::UndoHere);
  connect(redo_, &QAction::triggered, this, &FunctionWorkspace::RedoHere);
  edit->addAction(undo_);
  edit->addAction(redo_);
  edit->addSeparator();
  for (const Item& item : kModelItems) add(edit, item);

  QMenu* results = bar->addMenu(tr("&Results"));
  results->setObjectName(QStringLiteral("resultsMenu"));
  for (const Item& item : kResultItems) add(results, item);
  QMenu* window = bar->addMenu(QStringLiteral("&Window"));
  window->setObjectName(QStringLiteral("windowMenu"));
  for (const Item& item : kWindowItems) add(window, item);
  QMenu* help = bar->addMenu(tr("&Help"));
  help->setObjectName(QStringLiteral("helpMenu"));
  add(help, {menu2::kHelp, "&Help"});

  // The keys every desktop program has, shown in the menus.
  Command(menu2::kLoad)->setShortcut(QKeySequence::Open);
  Command(menu2::kSave)->setShortcut(QKeySequence::Save);
  Command(menu2::kPrint)->setShortcut(QKeySequence::Print);
  Command(menu2::kExit)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Command(menu2::kHelp)->setShortcut(QKeySequence(Qt::Key_F1));
  Command(menu2::kModify)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  Command(menu2::kRanking)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  // The actions also belong to the frame itself, so their shortcuts do not hang on the menus
  // alone. The loop has to follow the building of the menus, since it takes just the actions that
  // exist by now.
  for (QAction* action : findChildren<QAction*>()) addAction(action);

  connect(Command(menu2::kExit), &QAction::triggered, this, &FunctionWorkspace::Exit);
  connect(Command(menu2::kModify), &QAction::triggered, this, &FunctionWorkspace::Change);
  connect(Command(menu2::kRanking), &QAction::triggered, this, &FunctionWorkspace::Ranking);
  connect(Command(menu2::kAnalysis), &QAction::triggered, this, &FunctionWorkspace::Analysis);
  connect(Command(menu2::kAdvanced), &QAction::triggered, this, &FunctionWorkspace::TakeTresh);
  connect(Command(menu2::kSensitivity), &QAction::triggered, this, &FunctionWorkspace::Sensibility);
  connect(Command(menu2::kTile), &QAction::triggered, this, &FunctionWorkspace::DoTile);
  // Cascading is the one layout left to the MDI area; tiling and icon rows are worked out here,
  // because they share the room between them.
  connect(Command(menu2::kCascade), &QAction::triggered, client_, &QMdiArea::cascadeSubWindows);
  connect(Command(menu2::kArrangeIcons), &QAction::triggered, this, &FunctionWorkspace::ArrangeIcons);
  connect(Command(menu2::kSave), &QAction::triggered, this, &FunctionWorkspace::SaveF);
  connect(Command(menu2::kLoad), &QAction::triggered, this, &FunctionWorkspace::LoadF);
  connect(Command(menu2::kPrint), &QAction::triggered, this, &FunctionWorkspace::PrintFunction);
  connect(Command(menu2::kHelp), &QAction::triggered, this, &FunctionWorkspace::HLP);
}

QAction* FunctionWorkspace::Command(int id) const { return actions_.Command(id); }

void FunctionWorkspace::SetItem(int id, bool enabled) { actions_.SetEnabled(id, enabled); }

void FunctionWorkspace::SetText(int id, const char* text) { actions_.SetText(id, QString::fromUtf8(text)); }

// Called at opening for a loaded model and again after each successful load. Nothing in this class
// enables the items again.
void FunctionWorkspace::GreyForLoadedModel() {
  for (int id : kComputedOnly) SetItem(id, false);
}

QString FunctionWorkspace::TitleOf(int n) const { return QString::fromStdString(Model().criteria[static_cast<size_t>(n)].CritName); }

// The chart's parent is the subwindow that addSubWindow wrapped around it. The result is null for
// a criterion without a chart, so callers test it before use.
QMdiSubWindow* FunctionWorkspace::WindowOf(int n) const {
  UtilityChart* chart = Chart(n);
  return chart ? qobject_cast<QMdiSubWindow*>(chart->parentWidget()) : nullptr;
}

void FunctionWorkspace::OpenAll() {
  for (int i = 0; i < session_->CritNumber; ++i) CreateChild(i);
  DoTile();
}

void FunctionWorkspace::CreateChild(int n) {
  if (n >= Model().criteriaInUse) return;
  Criterion& criterion = Model().criteria[static_cast<size_t>(n)];
  // A line needs two breakpoints, and both arrays must cover them all: with Breaks at 4 and only 3
  // utilities the criterion is passed over. Its number stays unused, so the later charts keep the
  // numbers of their criteria.
  if (criterion.Breaks < 2 || criterion.utilities.VarNumber < criterion.Breaks ||
      criterion.breakpoints.VarNumber < criterion.Breaks) {
    // A criterion without a function cannot be charted.
    kor::CurrentPlatform().Beep(0);
    return;
  }
  auto* chart = new UtilityChart(nullptr, &criterion, session_, n, session_->FS != ModelStatus::Loaded ? 1 : 0);
  // No close button: a chart closes with the workspace.
  QMdiSubWindow* window = client_->addSubWindow(
      chart, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  // Nor a system menu, whose Close would do nothing either.
  window->setSystemMenu(nullptr);
  window->setObjectName(QStringLiteral("chart%1").arg(n));
  window->setWindowTitle(TitleOf(n));
  window->setWindowIcon(ChartIcon());
  // Lets eventFilter stop a Close sent to this chart alone.
  window->installEventFilter(this);
  // A provisional place: OpenAll tiles as soon as the last chart is made.
  window->setGeometry(400, 200, 200, 200);
  // Entered before show, so that an activation caused by showing already finds the chart through
  // WindowOf.
  session_->AddChart(n, chart);
  window->show();
}

// Walks the iconized charts from left to right, filling rows from the bottom of the area upwards.
// With place false it only measures, which lets DoTile reserve the room before anything moves. The
// result is the height from the bottom edge to the top of the highest row, or 0 without icons. An
// icon wider than the area still gets a row, because a new row starts only when x is above 0.
int FunctionWorkspace::IconRows(bool place) {
  const QRect area = client_->viewport()->rect();
  int x = 0, rowTop = area.height(), rowHeight = 0, used = 0;
  for (int i = 0; i < session_->ChartCount(); ++i) {
    QMdiSubWindow* window = WindowOf(i);
    if (!window || !window->isMinimized()) continue;
    const QSize size = window->size();
    // A row that is full starts the next one above it.
    if (x > 0 && x + size.width() > area.width()) {
      // With an area of 500 by 300 and icons of 200 by 30, the third would end at 604, so it opens
      // a row whose bottom is at 300 - 32 = 268.
      rowTop -= rowHeight + kIconGap;
      x = 0;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height());
    // Icons of unequal height stand on a common bottom line, since rowTop is the lower edge of the
    // row.
    if (place) window->move(x, rowTop - size.height());
    x += size.width() + kIconGap;
    // For the second row of that example this gives 300 - 268 + 30 = 62.
    used = area.height() - rowTop + rowHeight;
  }
  return used;
}

// Spreads the charts that are not iconized over a grid that is as near to square as their number
// allows, above the rows of icons. It runs at opening, on each resize of the area and when
// modification starts or ends, so it has to cope with no open chart at all.
void FunctionWorkspace::DoTile() {
  std::vector<QMdiSubWindow*> open;
  for (int i = 0; i < session_->ChartCount(); ++i)
    if (QMdiSubWindow* window = WindowOf(i); window && !window->isMinimized()) open.push_back(window);
  const int iconRows = IconRows(false);  // the charts leave the rows of icons free
  const QRect area = client_->viewport()->rect();
  const int n = static_cast<int>(open.size());
  if (n > 0) {
    // Five charts give 3 columns, the root 2.24 rounded up, and (5 + 2) / 3 = 2 rows. In an area
    // 900 wide the first row has three charts of 300 and the last two of 450.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int rows = (n + columns - 1) / columns;
    // At least one pixel is kept, even when the icons take the whole height of a small area.
    const int height = std::max(1, (area.height() - iconRows) / rows);
    for (int k = 0; k < n; ++k) {
      const int row = k / columns;
      // The last row shares the whole width among the charts it holds.
      const int inRow = row == rows - 1 ? n - row * columns : columns;
      const int width = std::max(1, area.width() / inRow);
      const int column = k - row * columns;
      open[static_cast<size_t>(k)]->setGeometry(column * width, row * height, width, height);
    }
  }
  // The icons are placed anew because a resize moves the bottom edge they stand on.
  if (iconRows > 0) ArrangeIcons();
}

void FunctionWorkspace::ArrangeIcons() { IconRows(true); }

// A number past the criteria in use is ignored, and so is a chart that is already iconized.
// Iconizing the active chart can activate another and thereby change ActChild.
void FunctionWorkspace::HideCrit(int n) {
  if (n >= session_->CritNumber) return;
  if (QMdiSubWindow* window = WindowOf(n); window && !window->isMinimized()) window->showMinimized();
}

void FunctionWorkspace::ShowCrit(int n) {
  if (n >= session_->CritNumber) return;
  if (QMdiSubWindow* window = WindowOf(n); window && window->isMinimized()) window->showNormal();
}

// Once EndModification has set CritToChange to -1, no index matches it and all the charts are
// iconized.
void FunctionWorkspace::HideBesideModified() {
  for (int i = 0; i < session_->CritNumber; ++i)
    if (i != session_->CritToChange) HideCrit(i);
}

// Compares the free strips left and right of the dialog and gives the chart the wider one over the
// full height, the right one on a tie. A strip must be at least a third of the area wide. If
// neither is, the chart takes the right half and may lie partly under the dialog. Returns null
// when the criterion has no chart.
UtilityChart* FunctionWorkspace::ShowBeside(int n, QWidget* dialog) {
  QMdiSubWindow* window = WindowOf(n);
  if (!window) return nullptr;
  if (window->isMinimized()) window->showNormal();
  const QRect area = client_->viewport()->rect();
  // The chart takes the wider side of the area that the dialog leaves free.
  const QRect covered(client_->viewport()->mapFromGlobal(dialog->frameGeometry().topLeft()),
                      dialog->frameGeometry().size());
  // Clamped because the dialog may reach beyond the area or lie wholly outside it. In an area 900
  // wide, a dialog over pixels 500 to 799 leaves 500 on the left and 900 - 799 - 1 = 100 on the
  // right, so the chart goes left.
  const int leftRoom = std::clamp(covered.left(), 0, area.width());
  // QRect::right() is the last pixel covered, not the one after it, hence the further 1.
  const int rightRoom = std::clamp(area.width() - covered.right() - 1, 0, area.width());
  const int minimum = area.width() / 3;
  if (rightRoom >= leftRoom && rightRoom >= minimum)
    window->setGeometry(area.width() - rightRoom, 0, rightRoom, area.height());
  else if (leftRoom >= minimum)
    window->setGeometry(0, 0, leftRoom, area.height());
  else
    window->setGeometry(area.width() / 2, 0, area.width() - area.width() / 2, area.height());
  window->raise();
  Chart(n)->update();
  return Chart(n);
}

// Switches modification on or off. Switching on leaves just the active chart open, so that tiling
// gives it all the room above the icons; switching off is left to EndModification.
void FunctionWorkspace::Change() {
  FunctionEditSession& s = *session_;
  if (s.CritNumber > 0 && !s.ChangeOn) {
    // Iconizing the others moves the activation on: the chart is the one active now.
    const int active = s.ActChild;
    // The active chart may itself be an icon, so it is restored while the others go down.
    for (int i = 0; i < s.CritNumber; ++i) {
      if (i != active)
        HideCrit(i);
      else if (QMdiSubWindow* window = WindowOf(i); window && window->isMinimized())
        window->showNormal();
    }
    ArrangeIcons();
    DoTile();
    s.ChangeOn = 1;
    // ActChild is written back as well, since the activations during the loop may have moved it to
    // another chart.
    s.CritToChange = s.ActChild = active;
    if (QMdiSubWindow* window = WindowOf(active)) client_->setActiveSubWindow(window);
    // The chart takes the keys that select and step its breakpoints.
    if (UtilityChart* chart = Chart(active)) chart->setFocus();
    SetText(menu2::kModify, menu2::kDoneText);
    if (QMdiSubWindow* window = WindowOf(s.CritToChange))
      window->setWindowTitle(QString::fromLatin1(kModifiedCaption).arg(TitleOf(s.CritToChange)));
  } else if (s.CritNumber > 0 && s.ChangeOn) {
    EndModification();
  }
  menuBar()->update();
}

// Ends the mode for Change and for LoadF alike. All the charts come back, including those that
// were icons before the modification began.
void FunctionWorkspace::EndModification() {
  FunctionEditSession& s = *session_;
  // The chart closes its own editing first, while CritToChange still names it.
  if (UtilityChart* chart = Chart(s.CritToChange)) chart->EndSession();
  for (int i = 0; i < s.CritNumber; ++i) ShowCrit(i);
  DoTile();
  s.ChangeOn = 0;
  SetText(menu2::kModify, menu2::kModifyAgainText);
  if (QMdiSubWindow* window = WindowOf(s.CritToChange)) window->setWindowTitle(TitleOf(s.CritToChange));
  // Cleared last, because the chart and its title are looked up by it above.
  s.CritToChange = -1;
}

// Triggers that come while the action is grey are dropped, so the limit set in FollowStack holds
// for direct calls too.
void FunctionWorkspace::UndoHere() {
  if (undo_->isEnabled()) FunctionSteps().undo();
}

void FunctionWorkspace::RedoHere() {
  if (redo_->isEnabled()) FunctionSteps().redo();
}

// Runs at opening and after each move of the stack, whoever moved it, and sets both actions by
// comparing the index with openIndex_.
void FunctionWorkspace::FollowStack() {
  QUndoStack& steps = FunctionSteps();
  // Once a step is made here, nothing the main window undid can be redone.
  if (steps.index() == steps.count()) foreignRedo_ = false;
  // If the workspace opened at index 4 and one step was made, the index is 5 and Undo is on. After
  // that undo it is 4: Undo goes off, and Redo comes on. If the main window goes back to 3, both
  // are off here.
  const bool canUndo = steps.canUndo() && steps.index() > openIndex_;
  const bool canRedo = steps.canRedo() && steps.index() >= openIndex_ && !foreignRedo_;
  undo_->setEnabled(canUndo);
  redo_->setEnabled(canRedo);
  undo_->setText(canUndo ? tr("&Undo %1").arg(steps.undoText()) : tr("&Undo"));
  redo_->setText(canRedo ? tr("&Redo %1").arg(steps.redoText()) : tr("&Redo"));
}

void FunctionWorkspace::Ranking() {
  if (!Model().modelAccepted) return;
  // A computed model gets its utilities refreshed from the edited functions before the ranking
  // shows; a loaded one is ranked with the values it has.
  if (session_->FS != ModelStatus::Loaded) Model().ComputeUtilities();
  // The list follows every change of the model while it is open.
  RunFinalRanking(this, document_);
}

void FunctionWorkspace::Analysis() {
  if (!Model().modelAccepted) return;
  const FittedModel model = document_.CurrentModel();
  // The run is wrapped in a record, so that what it changes in the model can be undone as one
  // step. The lambda holds references to locals and must not outlive this call.
  document_.Record(tr("Analysis model"), [&] { RunAnalysis(this, Model(), model); });
}

// Lets the user set the utility bounds that the sensitivity zones work with. The dialog edits a
// copy, and the session's bounds change only after the tests below.
void FunctionWorkspace::TakeTresh() {
  FunctionBounds& bounds = session_->Bounds;
  session_->ResetKendallReference();
  float Min = 0, Max = 0;
  Model().ranking.UtilityRange(Min, Max);
  // STAT starts at 0 and counts as no answer while it stays so; the method then leaves the bounds
  // untouched.
  BoundsValues answer{Max, Min, bounds.MINUT, bounds.MAXUT, bounds.ActKK, 0};
  BoundsDialog dialog(this, &answer);
  dialog.exec();
  if (answer.STAT == 0) return;
  update();
  bool set = false;
  // Each end is tested by itself against the range of utilities in the model, in hundredths, so
  // one can be taken while the other keeps its old value.
  if (NearestHundredths(answer.ActMin) <= FloorHundredths(Min)) {
    bounds.MINUT = answer.ActMin;
    set = true;
  }
  if (NearestHundredths(answer.ActMax) >= FloorHundredths(Max)) {
    bounds.MAXUT = answer.ActMax;
    set = true;
  }
  // With the zones off nothing is calculated now, as Sensibility does so when it switches them on.
  if (set && session_->ZoneON) session_->CalcZONES();
}

// Flips the zones, and the menu text with them. Switching on has to calculate the zones; switching
// off needs no more than a redraw.
void FunctionWorkspace::Sensibility() {
  if (session_->ZoneON) {
    session_->ZoneON = 0;
    SetText(menu2::kSensitivity, menu2::kSensitivityOnText);
    session_->GlobalUpdate();
  } else {
    session_->ZoneON = 1;
    SetText(menu2::kSensitivity, menu2::kSensitivityOffText);
    session_->CalcZONES();
  }
}

void FunctionWorkspace::SaveF() { SaveFunctions(); }

// Returns false both when the user backs out and when writing fails, and in neither case is the
// document told of a save.
bool FunctionWorkspace::SaveFunctions() {
  std::string name;
  GenFileName(cFile, 'f', name);
  const auto path = CurrentFileChooser().SaveAsking(this, name);
  if (!path) return false;
  // A failed write has shown its own message.
  if (!WriteFunctionFile(Model(), *path)) return false;
  // Reported only after the write succeeded, so the document never takes a path that holds no
  // functions from this save.
  document_.ModelSavedAs(*path);
  Confirm("Function saved");
  return true;
}

// Once the document has taken the file, the window is brought into line with it: a modification
// under way is ended, the items for computed models go grey and the session adopts the new
// functions.
void FunctionWorkspace::LoadF() {
  std::string name;
  GetFileName(cFile, name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(cFile, name + ".f??"));
  if (!path) return;
  // A refused file leaves the model, the modification under way and the status as they were.
  if (const Outcome loaded = document_.LoadFunctions(*path); !loaded) {
    // The message names the file and why it was refused.
    ShowFaultIn(this, loaded.error());
    return;
  }
  Confirm("Function Loaded");
  SetText(menu2::kSensitivity, menu2::kSensitivityOnText);
  // Comes before AdoptLoaded, while the session still knows which chart was being modified.
  if (session_->ChangeOn) EndModification();
  GreyForLoadedModel();
  session_->AdoptLoaded();
  // The chart windows are kept, but the loaded criteria may bear other names.
  for (int i = 0; i < session_->ChartCount(); ++i)
    if (QMdiSubWindow* window = WindowOf(i)) window->setWindowTitle(TitleOf(i));
}

void FunctionWorkspace::Confirm(const std::string& text) {
  if (UseMessageBoxes())
    ShowInfo(OwnerOf(this), text);
  else
    statusBar()->showMessage(QString::fromStdString(text), kNoticeMs);
}

// The leading :: picks the free function; without it the member of the same name would hide it.
void FunctionWorkspace::PrintFunction() { ::PrintFunction(this, Model(), cFile); }

// CanExit must be set before close, or closeEvent would refuse. Qt then deletes the window because
// of WA_DeleteOnClose.
void FunctionWorkspace::Exit() {
  // The functions are the document's work: the main window asks about them when it closes.
  CanExit = 1;
  close();
}

void FunctionWorkspace::HLP() { ShowHelp(this, kWorkspaceHelp); }

// Turns down a close from elsewhere, such as the window manager, until Exit has been chosen.
void FunctionWorkspace::closeEvent(QCloseEvent* event) {
  if (CanExit)
    event->accept();
  else
    event->ignore();
}

// Watches the area's viewport and the chart windows. A resize is tiled and still passed on, while
// a Close sent to a chart is swallowed by returning true.
bool FunctionWorkspace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_->viewport() && event->type() == QEvent::Resize) DoTile();
  // A chart closes only with the workspace.
  if (event->type() == QEvent::Close && !CanExit && qobject_cast<QMdiSubWindow*>(watched)) {
    event->ignore();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

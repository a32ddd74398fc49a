#include "functions/workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "desktop/document_files.h"
#include "desktop/fault_messages.h"
#include "desktop/file_chooser.h"
#include "desktop/help.h"
#include "desktop/notices.h"
#include "desktop/owner.h"
#include "desktop/problem_document.h"
#include "desktop/undo_step.h"
#include "files/file_names.h"
#include "files/function_file.h"
#include "functions/bounds_dialog.h"
#include "functions/chart_export.h"
#include "functions/chart_look.h"
#include "functions/compensation_dialog.h"
#include "functions/dialog_place.h"
#include "functions/function_inspector.h"
#include "functions/function_print.h"
#include "functions/transfer_dialog.h"
#include "functions/utility_chart.h"
#include "model/problem.h"
#include "port/messages.h"
#include "port/platform.h"
#include "results/analysis_window.h"
#include "results/final_ranking_dialog.h"

namespace {

constexpr const char* kCaption = "Marginal Utility Functions";
constexpr const char* kModifiedCaption = "** %1 **";

struct Item {
  int id;
  const char* text;
};

// The menus, file commands at the left and Exit last in File.
constexpr Item kFileItems[] = {{menu2::kLoad, "&Load"}, {menu2::kSave, "Sa&ve"}, {menu2::kPrint, "&Print"}};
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
// While a chart is modified it takes this share of the area's width; the
// others share the rest, no smaller than this each.
constexpr double kModifiedShare = 0.7;
constexpr double kLargestStripShare = 0.45;
constexpr int kSmallChartHeight = 150;
// How long what a command said stays in the status line.
constexpr int kToldMs = 10000;

}  // namespace

FunctionWorkspace::FunctionWorkspace(ProblemDocument& document, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      document_(document),
      session_(new FunctionEditSession(document, this)),
      actions_(this) {
  setObjectName(QStringLiteral("functionWorkspace"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromLatin1(kCaption));
  session_->SetArrangement(this);
  session_->SetChoices(this);
  client_ = new QMdiArea(this);
  client_->setObjectName(QStringLiteral("MDIClient"));
  client_->setBackground(QApplication::palette().color(QPalette::Dark));
  setCentralWidget(client_);
  statusBar()->setObjectName(QStringLiteral("workspaceStatus"));
  connect(session_, &FunctionEditSession::told, this,
          [this](const QString& text) { statusBar()->showMessage(text, kToldMs); });
  // The charts follow every change of the area: they fill it as it opens and as it is resized.
  client_->viewport()->installEventFilter(this);
  BuildInspector();
  BuildMenu();
  connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    for (int i = 0; i < ChartCount(); ++i)
      if (window && WindowOf(i) == window) session_->SetActiveChart(i);
  });
  for (int i = 0; i < ChartCount(); ++i) CreateChart(i);
  Tile();
  // The averaging of the compensation option is a change of the work, one step to undo.
  if (session_->Fitted().options.compensation && session_->Editable())
    document_.RecordFunctions(tr("Average function"), [this] { session_->Average(); }, kNoMerge);
  // Tiled again once the frame is on the screen and has its size.
  QTimer::singleShot(0, this, &FunctionWorkspace::Tile);
  if (!session_->Editable()) GreyForLoadedModel();
  openIndex_ = FunctionSteps().index();
  foreignRedo_ = FunctionSteps().canRedo();
  connect(&FunctionSteps(), &QUndoStack::indexChanged, this, &FunctionWorkspace::FollowStack);
  FollowStack();
}

FunctionWorkspace::~FunctionWorkspace() {
  // The charts go with the area; the session must not ask this frame for them after.
  session_->SetArrangement(nullptr);
  session_->SetChoices(nullptr);
}

Problem& FunctionWorkspace::Model() const { return session_->Model(); }

QUndoStack& FunctionWorkspace::FunctionSteps() { return document_.Stack(); }

void FunctionWorkspace::BuildInspector() {
  inspector_ = new FunctionInspector(*session_, this);
  dock_ = new QDockWidget(tr("Breakpoint"), this);
  dock_->setObjectName(QStringLiteral("functionInspector"));
  // Docked beside the charts, never floating over them.
  dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
  dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  dock_->setWidget(inspector_);
  addDockWidget(Qt::RightDockWidgetArea, dock_);
}

void FunctionWorkspace::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto add = [this](QWidget* where, const Item& item) {
    return actions_.Add(where, item.id, QString::fromUtf8(item.text));
  };
  QMenu* file = bar->addMenu(tr("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  for (const Item& item : kFileItems) add(file, item);
  BuildExportMenu(file);
  file->addSeparator();
  add(file, {menu2::kExit, "&Exit"});

  QMenu* edit = bar->addMenu(tr("&Edit"));
  edit->setObjectName(QStringLiteral("editMenu"));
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
  window->addSeparator();
  QAction* showInspector = dock_->toggleViewAction();
  showInspector->setObjectName(QStringLiteral("showInspector"));
  showInspector->setText(tr("&Inspector"));
  window->addAction(showInspector);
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
  for (QAction* action : findChildren<QAction*>())
    if (action != showInspector) addAction(action);

  connect(Command(menu2::kExit), &QAction::triggered, this, &FunctionWorkspace::Exit);
  connect(Command(menu2::kModify), &QAction::triggered, this, &FunctionWorkspace::ToggleModify);
  connect(Command(menu2::kRanking), &QAction::triggered, this, &FunctionWorkspace::ShowRanking);
  connect(Command(menu2::kAnalysis), &QAction::triggered, this, &FunctionWorkspace::Analysis);
  connect(Command(menu2::kAdvanced), &QAction::triggered, this, &FunctionWorkspace::SetSensitivityValues);
  connect(Command(menu2::kSensitivity), &QAction::triggered, this, &FunctionWorkspace::ToggleSensitivity);
  connect(Command(menu2::kTile), &QAction::triggered, this, &FunctionWorkspace::Tile);
  connect(Command(menu2::kCascade), &QAction::triggered, client_, &QMdiArea::cascadeSubWindows);
  connect(Command(menu2::kArrangeIcons), &QAction::triggered, this, &FunctionWorkspace::ArrangeIcons);
  connect(Command(menu2::kSave), &QAction::triggered, this, &FunctionWorkspace::SaveFunctions);
  connect(Command(menu2::kLoad), &QAction::triggered, this, &FunctionWorkspace::LoadFunctions);
  connect(Command(menu2::kPrint), &QAction::triggered, this, &FunctionWorkspace::PrintFunctions);
  connect(Command(menu2::kHelp), &QAction::triggered, this, &FunctionWorkspace::Help);
}

// The Export popup: the functions as an XMCDA file, the charts as images.
void FunctionWorkspace::BuildExportMenu(QMenu* into) {
  using namespace chart_export;
  QMenu* menu = into->addMenu(QStringLiteral("E&xport"));
  menu->setObjectName(QStringLiteral("exportMenu"));
  const auto place = [this] {
    return ExportPlace{this, document_.FileName(), [this](const std::string& text) { Confirm(text); }};
  };
  const auto item = [this, menu](const char* name, const char* text, auto command) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, command);
  };
  item(kFunctionsXmcda, "&Functions as XMCDA...",
       [this, place] { ExportFunctionsXmcda(place(), Model(), session_->Fitted()); });
  menu->addSeparator();
  item(kChartsSvg, "Each chart as &SVG...", [this, place] { AskAndExportCharts(place(), Model(), ImageFormat::kSvg, false); });
  item(kChartsPng, "Each chart as &PNG...", [this, place] { AskAndExportCharts(place(), Model(), ImageFormat::kPng, false); });
  item(kPageSvg, "The whole page as S&VG...", [this, place] { AskAndExportCharts(place(), Model(), ImageFormat::kSvg, true); });
  item(kPagePng, "The whole page as P&NG...", [this, place] { AskAndExportCharts(place(), Model(), ImageFormat::kPng, true); });
}

QAction* FunctionWorkspace::Command(int id) const { return actions_.Command(id); }

void FunctionWorkspace::SetText(int id, const char* text) { actions_.SetText(id, QString::fromUtf8(text)); }

void FunctionWorkspace::GreyForLoadedModel() {
  for (int id : kComputedOnly) actions_.SetEnabled(id, false);
}

QString FunctionWorkspace::TitleOf(int n) const {
  return QString::fromStdString(Model().criteria[static_cast<size_t>(n)].name);
}

UtilityChart* FunctionWorkspace::Chart(int n) const {
  return n >= 0 && n < static_cast<int>(charts_.size()) ? charts_[static_cast<size_t>(n)].data() : nullptr;
}

QMdiSubWindow* FunctionWorkspace::WindowOf(int n) const {
  UtilityChart* chart = Chart(n);
  return chart ? qobject_cast<QMdiSubWindow*>(chart->parentWidget()) : nullptr;
}

void FunctionWorkspace::CreateChart(int n) {
  if (static_cast<int>(charts_.size()) <= n) charts_.resize(static_cast<size_t>(n) + 1);
  if (!session_->Charted(n)) {
    // A criterion without a function cannot be charted.
    kor::CurrentPlatform().Beep(0);
    return;
  }
  auto* chart = new UtilityChart(*session_, n);
  // No close button: a chart closes with the workspace.
  QMdiSubWindow* window = client_->addSubWindow(
      chart, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  // Nor a system menu, whose Close would do nothing either.
  window->setSystemMenu(nullptr);
  window->setObjectName(QStringLiteral("chart%1").arg(n));
  window->setWindowTitle(TitleOf(n));
  window->setWindowIcon(ChartIcon());
  window->installEventFilter(this);
  window->setGeometry(400, 200, 200, 200);
  charts_[static_cast<size_t>(n)] = chart;
  window->show();
}

int FunctionWorkspace::IconRows(bool place) {
  const QRect area = client_->viewport()->rect();
  int x = 0, rowTop = area.height(), rowHeight = 0, used = 0;
  for (int i = 0; i < ChartCount(); ++i) {
    QMdiSubWindow* window = WindowOf(i);
    if (!window || !window->isMinimized()) continue;
    const QSize size = window->size();
    // A row that is full starts the next one above it.
    if (x > 0 && x + size.width() > area.width()) {
      rowTop -= rowHeight + kIconGap;
      x = 0;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height());
    if (place) window->move(x, rowTop - size.height());
    x += size.width() + kIconGap;
    used = area.height() - rowTop + rowHeight;
  }
  return used;
}

void FunctionWorkspace::TileGrid(const std::vector<QMdiSubWindow*>& open, const QRect& area) {
  const int n = static_cast<int>(open.size());
  if (n == 0) return;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = (n + columns - 1) / columns;
  const int height = std::max(1, area.height() / rows);
  for (int k = 0; k < n; ++k) {
    const int row = k / columns;
    // The last row shares the whole width among the charts it holds.
    const int inRow = row == rows - 1 ? n - row * columns : columns;
    const int width = std::max(1, area.width() / inRow);
    const int column = k - row * columns;
    open[static_cast<size_t>(k)]->setGeometry(area.left() + column * width, area.top() + row * height, width, height);
  }
}

// The modified chart large at the left; the others, small and live, in a
// column (or columns) at the right, each no smaller than a chart can be drawn.
void FunctionWorkspace::TileAround(QMdiSubWindow* modified, const std::vector<QMdiSubWindow*>& others,
                                   const QRect& area) {
  const int n = static_cast<int>(others.size());
  if (n == 0) {
    modified->setGeometry(area);
    return;
  }
  const QSize smallest = others.front()->minimumSizeHint().expandedTo(others.front()->minimumSize());
  const int rowsThatFit = std::max(1, area.height() / std::max(kSmallChartHeight, smallest.height()));
  int columns = (n + rowsThatFit - 1) / rowsThatFit;
  // The strip takes its share of the width, more when its charts need it, but
  // the large chart keeps the greater part.
  const int widest = static_cast<int>(area.width() * (1.0 - kLargestStripShare));
  int strip = std::max(static_cast<int>(area.width() * (1.0 - kModifiedShare)), columns * smallest.width());
  if (strip > widest) {
    strip = widest;
    columns = std::max(1, strip / std::max(1, smallest.width()));
  }
  const int rows = (n + columns - 1) / columns;
  const int large = area.width() - strip;
  modified->setGeometry(area.left(), area.top(), large, area.height());
  const int width = std::max(1, strip / columns);
  const int height = std::max(1, area.height() / rows);
  for (int k = 0; k < n; ++k)
    others[static_cast<size_t>(k)]->setGeometry(area.left() + large + (k / rows) * width, area.top() + (k % rows) * height,
                                                width, height);
}

void FunctionWorkspace::Tile() {
  std::vector<QMdiSubWindow*> open;
  QMdiSubWindow* modified = WindowOf(session_->ModifiedChart());
  for (int i = 0; i < ChartCount(); ++i)
    if (QMdiSubWindow* window = WindowOf(i); window && !window->isMinimized() && window != modified)
      open.push_back(window);
  const int iconRows = IconRows(false);  // the charts leave the rows of icons free
  QRect area = client_->viewport()->rect();
  area.setHeight(std::max(1, area.height() - iconRows));
  if (modified && !modified->isMinimized())
    TileAround(modified, open, area);
  else
    TileGrid(open, area);
  if (iconRows > 0) ArrangeIcons();
}

void FunctionWorkspace::ArrangeIcons() { IconRows(true); }

bool FunctionWorkspace::ShowBeside(int n, QWidget* dialog) {
  QMdiSubWindow* window = WindowOf(n);
  if (!window) return false;
  if (window->isMinimized()) window->showNormal();
  const QRect area = client_->viewport()->rect();
  // The chart takes the wider side of the area that the dialog leaves free.
  const QRect covered(client_->viewport()->mapFromGlobal(dialog->frameGeometry().topLeft()),
                      dialog->frameGeometry().size());
  const int leftRoom = std::clamp(covered.left(), 0, area.width());
  const int rightRoom = std::clamp(area.width() - covered.right() - 1, 0, area.width());
  const int minimum = area.width() / 3;
  if (rightRoom >= leftRoom && rightRoom >= minimum)
    window->setGeometry(area.width() - rightRoom, 0, rightRoom, area.height());
  else if (leftRoom >= minimum)
    window->setGeometry(0, 0, leftRoom, area.height());
  else
    window->setGeometry(area.width() / 2, 0, area.width() - area.width() / 2, area.height());
  window->raise();
  return true;
}

int FunctionWorkspace::ChooseCompensation(const std::vector<int>& candidates, int dir) {
  CompensationDialog dialog(this, *session_, candidates, dir);
  if (UtilityChart* chart = Chart(session_->SelectedChart()))
    PlaceNearPoint(&dialog, chart, chart->PointOf(session_->SelectedBreakpoint()));
  dialog.exec();
  return dialog.Chosen();
}

int FunctionWorkspace::ChooseTransfer(MaximumTransfer& table, int otherDir) {
  TransferDialog dialog(this, *session_, table, otherDir);
  if (UtilityChart* chart = Chart(session_->SelectedChart()))
    PlaceNearPoint(&dialog, chart, chart->PointOf(session_->SelectedBreakpoint()));
  dialog.exec();
  return dialog.Chosen();
}

void FunctionWorkspace::ToggleModify() {
  FunctionEditSession& s = *session_;
  if (ChartCount() == 0) return;
  if (s.ModifiedChart() >= 0) {
    EndModification();
    return;
  }
  const int active = s.ActiveChart();
  if (QMdiSubWindow* window = WindowOf(active); window && window->isMinimized()) window->showNormal();
  s.SetModifiedChart(active);
  Tile();
  if (QMdiSubWindow* window = WindowOf(active)) {
    client_->setActiveSubWindow(window);
    window->setWindowTitle(QString::fromLatin1(kModifiedCaption).arg(TitleOf(active)));
  }
  // The chart takes the keys that select and step its breakpoints.
  if (UtilityChart* chart = Chart(active)) chart->setFocus();
  SetText(menu2::kModify, menu2::kDoneText);
}

void FunctionWorkspace::EndModification() {
  FunctionEditSession& s = *session_;
  const int modified = s.ModifiedChart();
  if (modified < 0) return;
  s.ClearSelection();
  s.SetModifiedChart(-1);
  // Every chart comes back, the iconized ones too.
  for (int i = 0; i < ChartCount(); ++i)
    if (QMdiSubWindow* window = WindowOf(i); window && window->isMinimized()) window->showNormal();
  Tile();
  SetText(menu2::kModify, menu2::kModifyAgainText);
  if (QMdiSubWindow* window = WindowOf(modified)) window->setWindowTitle(TitleOf(modified));
}

void FunctionWorkspace::UndoHere() {
  if (undo_->isEnabled()) FunctionSteps().undo();
}

void FunctionWorkspace::RedoHere() {
  if (redo_->isEnabled()) FunctionSteps().redo();
}

void FunctionWorkspace::FollowStack() {
  QUndoStack& steps = FunctionSteps();
  // Once a step is made here, nothing the main window undid can be redone.
  if (steps.index() == steps.count()) foreignRedo_ = false;
  const bool canUndo = steps.canUndo() && steps.index() > openIndex_;
  const bool canRedo = steps.canRedo() && steps.index() >= openIndex_ && !foreignRedo_;
  undo_->setEnabled(canUndo);
  redo_->setEnabled(canRedo);
  undo_->setText(canUndo ? tr("&Undo %1").arg(steps.undoText()) : tr("&Undo"));
  redo_->setText(canRedo ? tr("&Redo %1").arg(steps.redoText()) : tr("&Redo"));
}

void FunctionWorkspace::ShowRanking() {
  if (!Model().modelAccepted) return;
  if (session_->Editable()) Model().ComputeUtilities();
  // The list follows every change of the model while it is open.
  RunFinalRanking(this, document_);
}

void FunctionWorkspace::Analysis() {
  if (!Model().modelAccepted) return;
  const FittedModel model = document_.CurrentModel();
  document_.Record(tr("Analysis model"), [&] { RunAnalysis(this, Model(), model); });
}

void FunctionWorkspace::SetSensitivityValues() {
  session_->ResetKendallReference();
  float least = 0, most = 0;
  Model().ranking.UtilityRange(least, most);
  const FunctionBounds& bounds = session_->Bounds();
  BoundsDialog dialog(this, most, least, {bounds.leastUtility, bounds.mostUtility});
  dialog.exec();
  const std::optional<BoundsChoice> chosen = dialog.Chosen();
  if (!chosen) return;
  update();
  // A bound is taken when it lies beyond the utilities it bounds, counted in whole hundredths.
  std::optional<float> lower, upper;
  if (NearestHundredths(chosen->least) <= FloorHundredths(least)) lower = chosen->least;
  if (NearestHundredths(chosen->most) >= FloorHundredths(most)) upper = chosen->most;
  session_->SetUtilityBounds(lower, upper);
}

void FunctionWorkspace::ToggleSensitivity() {
  const bool on = !session_->ZonesShown();
  SetText(menu2::kSensitivity, on ? menu2::kSensitivityOffText : menu2::kSensitivityOnText);
  session_->ShowZones(on);
}

bool FunctionWorkspace::SaveFunctions() {
  std::string name;
  GenFileName(document_.FileName(), 'f', name);
  const auto path = CurrentFileChooser().SaveAsking(this, name);
  if (!path) return false;
  // A failed write has shown its own message.
  if (!WriteFunctionFile(Model(), *path)) return false;
  document_.ModelSavedAs(*path);
  Confirm("Function saved");
  return true;
}

void FunctionWorkspace::LoadFunctions() {
  std::string name;
  GetFileName(document_.FileName(), name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(document_.FileName(), name + ".f??"));
  if (!path) return;
  // A refused file leaves the model, the modification under way and the status as they were.
  if (const Outcome loaded = document_.LoadFunctions(*path); !loaded) {
    // The message names the file and why it was refused.
    ShowFaultIn(this, loaded.error());
    return;
  }
  Confirm("Function Loaded");
  SetText(menu2::kSensitivity, menu2::kSensitivityOnText);
  EndModification();
  GreyForLoadedModel();
  session_->AdoptLoaded();
  for (int i = 0; i < ChartCount(); ++i)
    if (QMdiSubWindow* window = WindowOf(i)) window->setWindowTitle(TitleOf(i));
}

void FunctionWorkspace::Confirm(const std::string& text) {
  if (UseMessageBoxes())
    ShowInfo(OwnerOf(this), text);
  else
    statusBar()->showMessage(QString::fromStdString(text), kNoticeMs);
}

void FunctionWorkspace::PrintFunctions() { PrintFunction(this, Model(), document_.FileName()); }

void FunctionWorkspace::Exit() {
  // The functions are the document's work: the main window asks about them when it closes.
  canExit_ = true;
  close();
}

void FunctionWorkspace::Help() { ShowHelp(this, kWorkspaceHelp); }

void FunctionWorkspace::closeEvent(QCloseEvent* event) {
  if (canExit_)
    event->accept();
  else
    event->ignore();
}

bool FunctionWorkspace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_->viewport() && event->type() == QEvent::Resize) Tile();
  // A chart closes only with the workspace.
  if (event->type() == QEvent::Close && !canExit_ && qobject_cast<QMdiSubWindow*>(watched)) {
    event->ignore();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

#include "functions/workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "desktop/file_chooser.h"
#include "desktop/help.h"
#include "desktop/owner.h"
#include "desktop/undo_step.h"
#include "desktop/unsaved_question.h"
#include "files/file_names.h"
#include "files/function_file.h"
#include "functions/bounds_dialog.h"
#include "functions/chart_export.h"
#include "functions/chart_look.h"
#include "functions/control_panel.h"
#include "functions/function_print.h"
#include "functions/utility_chart.h"
#include "model/problem.h"
#include "model/problem_snapshot.h"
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

// MENU_2: the items of the menu bar, in order; the Window popup stands between
// Sensitivity and Save, Help stands at the right.
constexpr Item kBarBefore[] = {{menu2::kExit, "&Exit"},
                               {menu2::kModify, menu2::kModifyText},
                               {menu2::kRanking, "&Ranking"},
                               {menu2::kAdvanced, "&Advanced"},
                               {menu2::kSensitivity, menu2::kSensitivityOnText}};
constexpr Item kWindowItems[] = {{menu2::kTile, "Tile"}, {menu2::kCascade, "Cascade"},
                                 {menu2::kArrangeIcons, "Arrange icons"}};
constexpr Item kBarAfter[] = {{menu2::kSave, "Sa&ve"}, {menu2::kLoad, "&Load"}, {menu2::kPrint, "&Print"},
                              {menu2::kAnalysis, "A&nalysis"}};

// Items greyed for a model that was loaded and not computed.
constexpr int kComputedOnly[] = {menu2::kModify, menu2::kAdvanced, menu2::kSensitivity, menu2::kSave};

}  // namespace

FunctionWorkspace::FunctionWorkspace(Problem* problem, const std::string& fileName, ModelStatus status, QWidget* parent,
                                     const FittedModel& model)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      CritNumber(problem->criteriaInUse),
      DataM(problem),
      model_(model),
      cFile(fileName),
      FS(status),
      actions_(this) {
  setObjectName(QStringLiteral("functionWorkspace"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromLatin1(kCaption));
  Bounds.ActTresh = ThresholdForStatus(FS, model_.threshold);
  Bounds.MINUT = 0.0f;
  Bounds.MAXUT = 1.0f;
  Bounds.ActKK = 1.0f;
  client_ = new QMdiArea(this);
  client_->setObjectName(QStringLiteral("MDIClient"));
  client_->setBackground(QApplication::palette().color(QPalette::Dark));
  setCentralWidget(client_);
  // The charts follow every change of the area: they fill it as it opens and as it is resized.
  client_->viewport()->installEventFilter(this);
  BuildMenu();
  connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    for (int i = 0; i < static_cast<int>(Tab.size()); ++i)
      if (window && WindowOf(i) == window) ActChild = i;
  });
  OpenAll();
  if (model_.options.compensation && FS != ModelStatus::Loaded) DoAverage();
  // Tiled again once the frame is on the screen and has its size.
  QTimer::singleShot(0, this, &FunctionWorkspace::TestDoTile);
  if (FS == ModelStatus::Loaded) GreyForLoadedModel();
}

FunctionWorkspace::~FunctionWorkspace() = default;

void FunctionWorkspace::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto add = [this](QWidget* where, const Item& item) {
    return actions_.Add(where, item.id, QString::fromLatin1(item.text));
  };
  for (const Item& item : kBarBefore) add(bar, item);
  AddEditMenu(bar);
  QMenu* window = bar->addMenu(QStringLiteral("&Window"));
  for (const Item& item : kWindowItems) add(window, item);
  for (const Item& item : kBarAfter) add(bar, item);
  AddWorkspaceExportMenu(this, bar);
  auto* helpBar = new QMenuBar(bar);
  add(helpBar, {menu2::kHelp, "&Help"});
  bar->setCornerWidget(helpBar, Qt::TopRightCorner);

  // The keys every desktop program has: print, save, help.
  for (const auto& [key, id] : {std::pair{QKeySequence(QKeySequence::Print), menu2::kPrint},
                                std::pair{QKeySequence(QKeySequence::Save), menu2::kSave},
                                std::pair{QKeySequence(Qt::Key_F1), menu2::kHelp}}) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, Command(id), &QAction::trigger);
  }
  connect(Command(menu2::kExit), &QAction::triggered, this, &FunctionWorkspace::Exit);
  connect(Command(menu2::kModify), &QAction::triggered, this, &FunctionWorkspace::Change);
  connect(Command(menu2::kRanking), &QAction::triggered, this, &FunctionWorkspace::Ranking);
  connect(Command(menu2::kAnalysis), &QAction::triggered, this, &FunctionWorkspace::Analysis);
  connect(Command(menu2::kAdvanced), &QAction::triggered, this, &FunctionWorkspace::TakeTresh);
  connect(Command(menu2::kSensitivity), &QAction::triggered, this, &FunctionWorkspace::Sensibility);
  connect(Command(menu2::kTile), &QAction::triggered, this, &FunctionWorkspace::DoTile);
  connect(Command(menu2::kCascade), &QAction::triggered, client_, &QMdiArea::cascadeSubWindows);
  connect(Command(menu2::kArrangeIcons), &QAction::triggered, this, &FunctionWorkspace::ArrangeIcons);
  connect(Command(menu2::kSave), &QAction::triggered, this, &FunctionWorkspace::SaveF);
  connect(Command(menu2::kLoad), &QAction::triggered, this, &FunctionWorkspace::LoadF);
  connect(Command(menu2::kPrint), &QAction::triggered, this, &FunctionWorkspace::PrintFunction);
  connect(Command(menu2::kHelp), &QAction::triggered, this, &FunctionWorkspace::HLP);
}

QAction* FunctionWorkspace::Command(int id) const { return actions_.Command(id); }

void FunctionWorkspace::SetItem(int id, bool enabled) { actions_.SetEnabled(id, enabled); }

void FunctionWorkspace::SetText(int id, const char* text) { actions_.SetText(id, QString::fromLatin1(text)); }

void FunctionWorkspace::GreyForLoadedModel() {
  for (int id : kComputedOnly) SetItem(id, false);
}

QString FunctionWorkspace::TitleOf(int n) const { return QString::fromStdString(DataM->criteria[static_cast<size_t>(n)].CritName); }

QMdiSubWindow* FunctionWorkspace::WindowOf(int n) const {
  UtilityChart* chart = Chart(n);
  return chart ? qobject_cast<QMdiSubWindow*>(chart->parentWidget()) : nullptr;
}

UtilityChart* FunctionWorkspace::Chart(int n) const { return n >= 0 && n < static_cast<int>(Tab.size()) ? Tab[static_cast<size_t>(n)].Ptr : nullptr; }

void FunctionWorkspace::OpenAll() {
  Tab.assign(static_cast<size_t>(std::max(CritNumber, 0)), ChartSlot{});
  for (int i = 0; i < CritNumber; ++i) {
    CritToOpen = i;
    CreateChild();
  }
  DoTile();
}

void FunctionWorkspace::CreateChild() {
  if (CritToOpen >= DataM->criteriaInUse) return;
  Criterion& criterion = DataM->criteria[static_cast<size_t>(CritToOpen)];
  if (criterion.Breaks < 2 || criterion.utilities.VarNumber < criterion.Breaks ||
      criterion.breakpoints.VarNumber < criterion.Breaks) {
    // A criterion without a function cannot be charted.
    kor::CurrentPlatform().Beep(0);
    return;
  }
  auto* chart = new UtilityChart(nullptr, &criterion, this, CritToOpen, FS != ModelStatus::Loaded ? 1 : 0);
  QMdiSubWindow* window = client_->addSubWindow(
      chart, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  window->setObjectName(QStringLiteral("chart%1").arg(CritToOpen));
  window->setWindowTitle(TitleOf(CritToOpen));
  window->setWindowIcon(ChartIcon());
  window->installEventFilter(this);
  window->setGeometry(400, 200, 200, 200);
  Tab[static_cast<size_t>(CritToOpen)].Ptr = chart;
  window->show();
}

void FunctionWorkspace::TestDoTile() { DoTile(); }

void FunctionWorkspace::DoTile() {
  std::vector<QMdiSubWindow*> open;
  bool icons = false;
  int iconRow = 0;  // the charts leave the row of icons free
  for (int i = 0; i < static_cast<int>(Tab.size()); ++i) {
    QMdiSubWindow* window = WindowOf(i);
    if (!window) continue;
    if (window->isMinimized()) {
      icons = true;
      iconRow = std::max(iconRow, window->height());
    } else {
      open.push_back(window);
    }
  }
  const QRect area = client_->viewport()->rect();
  const int n = static_cast<int>(open.size());
  if (n > 0) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int rows = (n + columns - 1) / columns;
    const int height = std::max(1, (area.height() - iconRow) / rows);
    for (int k = 0; k < n; ++k) {
      const int row = k / columns;
      // The last row shares the whole width among the charts it holds.
      const int inRow = row == rows - 1 ? n - row * columns : columns;
      const int width = std::max(1, area.width() / inRow);
      const int column = k - row * columns;
      open[static_cast<size_t>(k)]->setGeometry(column * width, row * height, width, height);
    }
  }
  if (icons) ArrangeIcons();
}

void FunctionWorkspace::ArrangeIcons() {
  const QRect area = client_->viewport()->rect();
  int x = 0;
  for (int i = 0; i < static_cast<int>(Tab.size()); ++i) {
    QMdiSubWindow* window = WindowOf(i);
    if (!window || !window->isMinimized()) continue;
    const QSize size = window->size();
    window->move(x, area.height() - size.height());
    x += size.width();
  }
}

void FunctionWorkspace::HideCrit(int n) {
  if (n >= CritNumber) return;
  if (QMdiSubWindow* window = WindowOf(n); window && !window->isMinimized()) window->showMinimized();
}

void FunctionWorkspace::ShowCrit(int n) {
  if (n >= CritNumber) return;
  if (QMdiSubWindow* window = WindowOf(n); window && window->isMinimized()) window->showNormal();
}

void FunctionWorkspace::HideBesideActive() {
  for (int i = 0; i < CritNumber; ++i)
    if (i != CritToChange) HideCrit(i);
}

UtilityChart* FunctionWorkspace::PlaceBeside(int n, QWidget* dialog) {
  QMdiSubWindow* window = WindowOf(n);
  if (!window) return nullptr;
  if (window->isMinimized()) window->showNormal();
  const QRect area = client_->viewport()->rect();
  const int left = std::min(dialog->frameGeometry().width(), area.width() / 2);
  window->setGeometry(left, 0, area.width() - left, area.height());
  window->raise();
  Chart(n)->update();
  return Chart(n);
}

void FunctionWorkspace::PlaceDialog(QWidget* dialog) {
  dialog->adjustSize();
  dialog->move(client_->viewport()->mapToGlobal(QPoint(3, 3)));
}

void FunctionWorkspace::GlobalUpdate() {
  for (int i = 0; i < static_cast<int>(Tab.size()); ++i) {
    QMdiSubWindow* window = WindowOf(i);
    if (window && !window->isMinimized()) Chart(i)->update();
  }
}

int FunctionWorkspace::AllowedFunction() { return ::AllowedFunction(*DataM, Bounds); }

void FunctionWorkspace::DoAverage() {
  for (int i = 0; i < static_cast<int>(Tab.size()); ++i) {
    UtilityChart* chart = Chart(i);
    if (chart && chart->MaxUT() < kAverageBelow) chart->MoveAVE();
  }
}

void FunctionWorkspace::CalcZONES() {
  std::vector<float> maxZone, minZone;
  ::CalcZones(*DataM, Bounds, CritNumber, maxZone, minZone);
  for (int i = 0; i < static_cast<int>(Tab.size()); ++i) {
    if (UtilityChart* chart = Chart(i)) {
      chart->MaxZONE = maxZone[static_cast<size_t>(i)];
      chart->MinZONE = minZone[static_cast<size_t>(i)];
    }
  }
  GlobalUpdate();
}

void FunctionWorkspace::Change() {
  if (CritNumber > 0 && !ChangeOn) {
    // Iconizing the others moves the activation on: the chart is the one active now.
    const int active = ActChild;
    for (int i = 0; i < CritNumber; ++i) {
      if (i != active)
        HideCrit(i);
      else if (QMdiSubWindow* window = WindowOf(i); window && window->isMinimized())
        window->showNormal();
    }
    ArrangeIcons();
    DoTile();
    ChangeOn = 1;
    CritToChange = ActChild = active;
    if (QMdiSubWindow* window = WindowOf(active)) client_->setActiveSubWindow(window);
    // The chart takes the keys that select and step its breakpoints.
    if (UtilityChart* chart = Chart(active)) chart->setFocus();
    SetText(menu2::kModify, menu2::kDoneText);
    if (QMdiSubWindow* window = WindowOf(CritToChange))
      window->setWindowTitle(QString::fromLatin1(kModifiedCaption).arg(TitleOf(CritToChange)));
  } else if (CritNumber > 0 && ChangeOn) {
    EndModification();
  }
  menuBar()->update();
}

void FunctionWorkspace::EndModification() {
  if (UtilityChart* chart = Chart(CritToChange)) chart->EndSession();
  for (int i = 0; i < CritNumber; ++i) ShowCrit(i);
  DoTile();
  ChangeOn = 0;
  SetText(menu2::kModify, menu2::kModifyAgainText);
  if (QMdiSubWindow* window = WindowOf(CritToChange)) window->setWindowTitle(TitleOf(CritToChange));
  CritToChange = -1;
}

void FunctionWorkspace::Ranking() {
  if (!DataM->modelAccepted) return;
  if (FS != ModelStatus::Loaded) DataM->ComputeUtilities();
  RunFinalRanking(this, *DataM, cFile, &model_);
}

void FunctionWorkspace::Analysis() {
  if (!DataM->modelAccepted) return;
  if (RunAnalysis(this, *DataM, ModelWithFunctionsOf(model_, *DataM))) GlobalUpdate();
}

void FunctionWorkspace::TakeTresh() {
  Bounds.ActKK = CurrentKendall(*DataM);
  float Min = 0, Max = 0;
  DataM->ranking.UtilityRange(Min, Max);
  BoundsValues answer{Max, Min, Bounds.MINUT, Bounds.MAXUT, Bounds.ActKK, 0};
  BoundsDialog dialog(this, &answer);
  dialog.exec();
  if (answer.STAT == 0) return;
  update();
  bool set = false;
  if (NearestHundredths(answer.ActMin) <= FloorHundredths(Min)) {
    Bounds.MINUT = answer.ActMin;
    set = true;
  }
  if (NearestHundredths(answer.ActMax) >= FloorHundredths(Max)) {
    Bounds.MAXUT = answer.ActMax;
    set = true;
  }
  if (set && ZoneON) CalcZONES();
}

void FunctionWorkspace::Sensibility() {
  if (ZoneON) {
    ZoneON = 0;
    SetText(menu2::kSensitivity, menu2::kSensitivityOnText);
    GlobalUpdate();
  } else {
    ZoneON = 1;
    SetText(menu2::kSensitivity, menu2::kSensitivityOffText);
    CalcZONES();
  }
}

void FunctionWorkspace::SaveF() { SaveFunctions(); }

bool FunctionWorkspace::SaveFunctions() {
  std::string name;
  GenFileName(cFile, 'f', name);
  const auto path = CurrentFileChooser().Save(this, name);
  if (!path) return false;
  if (FileExists(*path) && !AskYesNo(OwnerOf(this), kOverwriteQuestion)) return false;
  FunctionSave status = FunctionSave::kFailed;
  FunctionFileWriter(DataM, *path, &status);
  // A failed write has shown its own message.
  if (status != FunctionSave::kSaved) return false;
  ShowInfo(OwnerOf(this), "Function saved");
  steps_.setClean();
  return true;
}

void FunctionWorkspace::AddEditMenu(QMenuBar* bar) {
  QAction* undo = steps_.createUndoAction(this, tr("&Undo"));
  undo->setObjectName(QStringLiteral("undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = steps_.createRedoAction(this, tr("&Redo"));
  redo->setObjectName(QStringLiteral("redo"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
  QMenu* edit = bar->addMenu(tr("&Edit"));
  edit->addAction(undo);
  edit->addAction(redo);
  addAction(undo);
  addAction(redo);
}

bool FunctionWorkspace::RecordFunctions(const QString& text, const std::function<void()>& change) {
  return RecordStep<FunctionSnapshot>(steps_, text, *DataM, change, [this] { FunctionsRestored(); });
}

void FunctionWorkspace::FunctionsRestored() {
  DataM->ComputeUtilities();
  for (int i = 0; i < static_cast<int>(Tab.size()); ++i) {
    UtilityChart* chart = Chart(i);
    if (chart && chart->Button && !chart->MoreOn) chart->Button->Refresh();
  }
  GlobalUpdate();
}

bool FunctionWorkspace::MaySetFunctionsAside() {
  if (steps_.isClean()) return true;
  switch (AskUnsavedChanges(this, tr("The functions have changed.\nSave them?"))) {
    case UnsavedAnswer::Save: return SaveFunctions();
    case UnsavedAnswer::Discard: return true;
    default: return false;
  }
}

void FunctionWorkspace::LoadF() {
  std::string name;
  GetFileName(cFile, name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(cFile, name + ".f??"));
  if (!path) return;
  FunctionLoad status = FunctionLoad::kCannotOpen;
  FunctionFileReader(DataM, *path, &status);
  switch (status) {
    case FunctionLoad::kLoaded: {
      ShowInfo("Function Loaded");
      ZoneON = 0;
      SetText(menu2::kSensitivity, menu2::kSensitivityOnText);
      if (ChangeOn) EndModification();
      AdoptLoadedModel(*DataM);
      GreyForLoadedModel();
      FS = ModelStatus::Loaded;
      for (int i = 0; i < static_cast<int>(Tab.size()); ++i) {
        if (UtilityChart* chart = Chart(i)) {
          chart->lDblMouse = 0;
          // The file may give a criterion other breakpoints.
          chart->Breaks = chart->DataC->Breaks;
          chart->MemUT.assign(static_cast<size_t>(chart->Breaks), 0.0f);
          WindowOf(i)->setWindowTitle(TitleOf(i));
        }
      }
      GlobalUpdate();
      break;
    }
    case FunctionLoad::kCannotOpen: ShowError(OwnerOf(this), "Unable to open a file"); break;
    case FunctionLoad::kDifferentCriteria: ShowError(OwnerOf(this), "Different criteria"); break;
    case FunctionLoad::kBadFormat: ShowError(OwnerOf(this), "Bad file format"); break;
    case FunctionLoad::kBadAlternative:
      ShowError(OwnerOf(this), FunctionLoadMessage(FunctionLoad::kBadAlternative));
      break;
    default: break;
  }
}

void FunctionWorkspace::PrintFunction() { ::PrintFunction(this, *DataM, cFile); }

void FunctionWorkspace::Exit() {
  if (!MaySetFunctionsAside()) return;
  CanExit = 1;
  close();
}

void FunctionWorkspace::HLP() { ShowHelp(this, kWorkspaceHelp); }

void FunctionWorkspace::closeEvent(QCloseEvent* event) {
  if (CanExit)
    event->accept();
  else
    event->ignore();
}

bool FunctionWorkspace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_->viewport() && event->type() == QEvent::Resize) DoTile();
  // A chart closes only with the workspace.
  if (event->type() == QEvent::Close && !CanExit && qobject_cast<QMdiSubWindow*>(watched)) {
    event->ignore();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

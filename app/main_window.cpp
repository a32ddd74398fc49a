#include "files/problem_file.h"
#include "solver/solve_session.h"
#include "files/pc_import.h"
#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <filesystem>

#include "app/about_dialog.h"
#include "app/interchange_menu.h"
#include "app/main_menu.h"
#include "app/problem_desk.h"
#include "app/problem_editor.h"
#include "app/ribbon.h"
#include "app/solve_options_dialog.h"
#include "desktop/file_chooser.h"
#include "desktop/help.h"
#include "desktop/owner.h"
#include "desktop/problem_document.h"
#include "files/file_names.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "functions/workspace.h"
#include "port/messages.h"
#include "ranking/intensity_scale.h"
#include "ranking/ranking_editor.h"
#include "results/final_ranking_dialog.h"
#include "results/printer_calibration_dialog.h"

namespace {

// The items whose greyed state follows the problem (UpdateCheck); the menu starts them greyed.
constexpr int kCheckedItems[] = {menu1::kSolve, menu1::kFunction, menu1::kFinalRanking};

const MenuCommand& Entry(int id) {
  return *std::find_if(kMenu1.begin(), kMenu1.end(), [id](const MenuCommand& c) { return c.id == id; });
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      document_(new ProblemDocument(this)),
      MyProblem(document_->problem()),
      commands_(this),
      runner_(CoreSolveRunner()) {
  setObjectName(QStringLiteral("KOR*"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/korplus.png")));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  QPalette grey = client->palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  client->setPalette(grey);
  client->setAutoFillBackground(true);
  setCentralWidget(client);
  client->installEventFilter(this);

  Ribbon = new StatusRibbon(client, QString());
  Ribbon->setObjectName(QStringLiteral("statusRibbon"));
  BuildMenu();
  for (int id : kCheckedItems) SetItem(id, false);
  desk_ = new ProblemDesk(*this, *document_, client, [this] { return SaveProblem(); });
  desk_->AddEditMenu(menuBar());
  // An undo or a redo can change the model's validity as any edit does.
  connect(desk_, &ProblemDesk::problemChanged, this, &MainWindow::UpdateCheck);
  WMSize();
}

MainWindow::~MainWindow() {
  // A workspace still open goes with this window and must not call back into it.
  if (Md) Md->disconnect(this);
}

QAction* MainWindow::AddCommand(QWidget* menu, int id) {
  const MenuCommand& entry = Entry(id);
  QAction* action = commands_.Add(menu, id, QString::fromUtf8(entry.text));
  // The accelerator table works beside the menu: the item texts carry the key
  // names themselves, and a key of a greyed item does nothing.
  if (entry.key != Qt::Key_unknown) {
    auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
    connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
  }
  return action;
}

void MainWindow::BuildMenu() {
  using namespace menu1;
  const auto connectTo = [this](int id, void (MainWindow::*handler)()) {
    connect(commands_.Command(id), &QAction::triggered, this, handler);
  };
  QMenuBar* bar = menuBar();

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setToolTipsVisible(true);
  AddCommand(file, kLoad);
  AddCommand(file, kLoadPC);
  AddCommand(file, kSave);
  file->addSeparator();
  AddInterchangeMenus(file, this);
  file->addSeparator();
  AddCommand(file, kPrinter);
  file->addSeparator();
  AddCommand(file, kExit);

  QMenu* problem = bar->addMenu(QStringLiteral("&Problem"));
  problem->setToolTipsVisible(true);
  AddCommand(problem, kEdit);
  AddCommand(problem, kNew);

  QMenu* ranking = bar->addMenu(QStringLiteral("&Ranking"));
  ranking->setToolTipsVisible(true);
  AddCommand(ranking, kDefineRanking);
  AddCommand(ranking, kDeleteRanking);
  AddCommand(ranking, kLoadRanking);
  AddCommand(ranking, kSaveRanking);

  AddCommand(bar, kSolve);
  AddCommand(bar, kFunction);
  AddCommand(bar, kFinalRanking);
  AddCommand(bar, kLoadFunction);

  // The help popup sits at the right edge of the menu bar.
  auto* helpBar = new QMenuBar(bar);
  helpBar->setObjectName(QStringLiteral("helpBar"));
  QMenu* help = helpBar->addMenu(QStringLiteral("&Help"));
  AddCommand(help, kHelp);
  help->addSeparator();
  AddCommand(help, kAbout);
  bar->setCornerWidget(helpBar, Qt::TopRightCorner);

  for (const StandardKey& standard : kStandardKeys) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(standard.keys)), this);
    connect(shortcut, &QShortcut::activated, Command(standard.id), &QAction::trigger);
  }

  connectTo(kLoad, &MainWindow::Load);
  connectTo(kLoadPC, &MainWindow::LoadPC);
  connectTo(kSave, &MainWindow::Save);
  connectTo(kPrinter, &MainWindow::Printer);
  connectTo(kExit, &MainWindow::Exit);
  connectTo(kEdit, &MainWindow::Edit);
  connectTo(kNew, &MainWindow::ClearProblem);
  connectTo(kDefineRanking, &MainWindow::InputRank);
  connectTo(kDeleteRanking, &MainWindow::ClearRanking);
  connectTo(kLoadRanking, &MainWindow::LoadR);
  connectTo(kSaveRanking, &MainWindow::SaveR);
  connectTo(kSolve, &MainWindow::StartSolve);
  connectTo(kFunction, &MainWindow::ShowF);
  connectTo(kFinalRanking, &MainWindow::UseF);
  connectTo(kLoadFunction, &MainWindow::LoadF);
  connectTo(kHelp, &MainWindow::HLP);
  connectTo(kAbout, &MainWindow::Ab);
}

QAction* MainWindow::Command(int id) const { return commands_.Command(id); }

bool MainWindow::ItemEnabled(int id) const { return commands_.Enabled(id); }

void MainWindow::SetItem(int id, bool enabled) { commands_.SetEnabled(id, enabled); }

void MainWindow::SetSolveRunner(SolveRunner runner) { runner_ = std::move(runner); }

void MainWindow::UpdateCheck() {
  using namespace menu1;
  const bool modelValid = MyProblem.modelAccepted != 0;
  if (ItemEnabled(kFinalRanking) != modelValid) {
    SetItem(kFunction, modelValid);
    SetItem(kFinalRanking, modelValid);
  }
  const bool canSolve = MyProblem.ranking.entryCount > 1;
  if (ItemEnabled(kSolve) != canSolve) SetItem(kSolve, canSolve);
}

void MainWindow::ShowFileCaption(const std::string& name) {
  // The status line shows every file in one form: its whole path, without "." or "..".
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(name, error).lexically_normal();
  Ribbon->SetHelpText(QString::fromStdString(name.empty() || error ? name : whole.string()));
}

const std::string& MainWindow::FileName() const { return document_->FileName(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) WMSize();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::WMSize() {
  const QWidget* client = centralWidget();
  Ribbon->setGeometry(-1, client->height() - 19, client->width() + 2, 20);
  if (desk_) desk_->Layout(QRect(0, 0, client->width(), client->height() - 19));
}

// Unsaved changes are asked about instead: their answer already says whether to quit.
bool MainWindow::CanClose() {
  if (desk_->Modified()) return desk_->MaySetAside();
  return AskYesNo(OwnerOf(this), "Quit the application?") == 1;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (CanClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::Exit() { close(); }

int MainWindow::OpenProblem(const std::string& path) {
  if (!LoadProblem(MyProblem, path)) return 0;
  ShowFileCaption(path);
  desk_->ProblemReplaced(path);
  UpdateCheck();
  return 1;
}

void MainWindow::Load() {
  if (!desk_->MaySetAside()) return;
  const auto path = CurrentFileChooser().Open(this, "*.kor");
  if (path) OpenProblem(*path);
}

void MainWindow::LoadPC() {
  if (!desk_->MaySetAside()) return;
  const auto path = CurrentFileChooser().Open(this, "*.pc");
  if (!path) return;
  if (ImportPcProblem(MyProblem, *path)) {
    ShowFileCaption(*path);
    desk_->ProblemReplaced(*path);
  }
  UpdateCheck();
}

void MainWindow::Save() { SaveProblem(); }

bool MainWindow::SaveProblem() {
  // The dialog proposes the problem's own file.
  const auto path = CurrentFileChooser().Save(this, FileName().empty() ? "*.kor" : FileName());
  if (!path) return false;
  if (FileExists(*path) && !AskYesNo(OwnerOf(this), kOverwriteProblemQuestion)) return false;
  if (!::SaveProblem(MyProblem, *path)) return false;
  ShowInfo(OwnerOf(this), "Problem saved.");
  ShowFileCaption(*path);
  desk_->ProblemSaved(*path);
  return true;
}

void MainWindow::ClearProblem() {
  if (!desk_->MaySetAside()) return;
  MyProblem.ClearProblem();
  ShowFileCaption("");
  desk_->ProblemReplaced("");
  UpdateCheck();
}

void MainWindow::ClearRanking() {
  if (MyProblem.ranking.entryCount < 1) return;
  if (!AskYesNo(OwnerOf(this), "Destroy ranking ?")) return;
  desk_->Record(tr("Delete ranking"), [this] {
    MyProblem.ranking.Destroy();
    MyProblem.modelAccepted = 0;
  });
  UpdateCheck();
}

void MainWindow::SaveR() {
  std::string name;
  GenFileName(FileName(), 'r', name);
  const auto path = CurrentFileChooser().Save(this, name);
  if (!path) return;
  if (FileExists(*path) && !AskYesNo(OwnerOf(this), kOverwriteQuestion)) return;
  RankSave status = RankSave::kFailed;
  RankingFileWriter(&MyProblem, *path, &status);
  if (status == RankSave::kSaved)
    ShowInfo(OwnerOf(this), RankSaveMessage(status));
  else
    ShowError(OwnerOf(this), RankSaveMessage(status));
}

void MainWindow::LoadR() {
  if (FileName().empty()) return;
  std::string name;
  GetFileName(FileName(), name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(FileName(), name + ".r??"));
  if (!path) return;
  RankLoad status = RankLoad::kCannotOpen;
  RankingFileReader(&MyProblem, *path, &status);
  if (status != RankLoad::kLoaded) {
    ShowError(OwnerOf(this), RankLoadMessage(status));
    return;
  }
  ShowInfo(OwnerOf(this), RankLoadMessage(status));
  MyProblem.modelAccepted = 0;
  desk_->ModelChanged();
  UpdateCheck();
}

void MainWindow::LoadF() {
  if (FileName().empty()) return;
  std::string name;
  GetFileName(FileName(), name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(FileName(), name + ".f??"));
  if (!path) return;
  FunctionLoad status = FunctionLoad::kCannotOpen;
  FunctionFileReader(&MyProblem, *path, &status);
  if (status != FunctionLoad::kLoaded) {
    ShowError(OwnerOf(this), FunctionLoadMessage(status));
    return;
  }
  ShowInfo(OwnerOf(this), FunctionLoadMessage(status));
  AdoptLoadedModel(MyProblem);
  model = ModelOfProblem(MyProblem, solveOptions, ModelStatus::Loaded);
  // The model was loaded, not computed: the model's items open directly.
  SetItem(menu1::kFunction, true);
  SetItem(menu1::kFinalRanking, true);
  FUNStatus = ModelStatus::Loaded;
  // The ranking the file brought decides whether Solve is offered.
  UpdateCheck();
  desk_->ModelChanged();
}

SolveMode MainWindow::RunSolveOptions() { return ::RunSolveOptions(this, MyProblem, solveOptions); }

void MainWindow::TakeSolveReport(const SolveReport& report) {
  const bool accepted = report.outcome == SolveOutcome::Accepted;
  if (report.model) {
    if (accepted)
      AdoptModel(MyProblem, *report.model);
    else
      StoreModel(MyProblem, *report.model);
    model = *report.model;
  }
  MyProblem.modelAccepted = accepted ? 1 : 0;
}

int MainWindow::ShowScale() { return RunIntensityScale(this, MyProblem); }

void MainWindow::StartSolve() {
  // A solve that does not run leaves the model, and how it was obtained, as it was.
  const ModelStatus previousStatus = FUNStatus;
  FUNStatus = ModelStatus::DefaultThreshold;
  const bool checked = CheckSolvable(MyProblem);
  const SolveMode mode = checked ? RunSolveOptions() : SolveMode::NoSolve;
  bool run = mode != SolveMode::NoSolve;
  if (mode == SolveMode::DefaultThreshold && MyProblem.useIntensities) {
    FUNStatus = ModelStatus::Intensities;
    run = ShowScale() != 0;
  }
  if (run) {
    if (mode == SolveMode::UserThreshold) FUNStatus = ModelStatus::UserThreshold;
    SolveOptions options = solveOptions;
    // Rows without a usable intensity ask for the threshold of the last model, if any.
    if (options.mode == ThresholdMode::Intensities) options.threshold = model.threshold;
    SolveProgressDialog bar(this, MyProblem, this, options, runner_);
    bar.setObjectName(QStringLiteral("D_SOLVEBAR"));
    bar.exec();
    TakeSolveReport(bar.Report());
    desk_->ModelChanged();
  } else {
    FUNStatus = previousStatus;
  }
  UpdateCheck();
}

void MainWindow::Edit() {
  desk_->Record(tr("Edit problem"), [this] { RunProblemEditor(this, MyProblem); });
  UpdateCheck();
}

void MainWindow::InputRank() {
  desk_->Record(tr("Define ranking"), [this] {
    // The editor works on the alternatives in use only.
    MyProblem.CleanRanking();
    RunRankingEditor(this, MyProblem);
  });
  UpdateCheck();
}

void MainWindow::AttachWorkspace(QWidget* workspace) {
  Md = workspace;
  MDIActive = 1;
  // The workspace's charts work on the problem in place: the main window takes
  // no command, by menu or by key, until the workspace has been closed.
  const auto block = [this](bool blocked) {
    menuBar()->setEnabled(!blocked);
    for (QShortcut* key : findChildren<QShortcut*>()) key->setEnabled(!blocked);
  };
  block(true);
  // Leaving it, the functions may have been reshaped: whatever shows the model reads it afresh.
  connect(workspace, &QObject::destroyed, this, [this, block] {
    block(false);
    document_->ModelChanged();
    UpdateCheck();
  });
  // Without a window manager to maximise it, it takes the screen as the main window does.
  workspace->setGeometry(screen()->availableGeometry());
  workspace->show();
  workspace->showMaximized();
  workspace->activateWindow();
}

void MainWindow::SetF() {
  if (!MDIActive) return;
  if (Md && Md->isVisible()) {
    // The workspace stays in front while it is open.
    Md->raise();
    Md->activateWindow();
  } else {
    MDIActive = 0;
  }
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) SetF();
  return QMainWindow::event(event);
}

void MainWindow::ShowF() {
  // The workspace opens once at a time.
  if (MDIActive || !MyProblem.modelAccepted) return;
  AttachWorkspace(new FunctionWorkspace(&MyProblem, FileName(), FUNStatus, this, model));
}

void MainWindow::UseF() { ShowUTValues(0); }

void MainWindow::ShowUTValues(int mode) {
  // The list always ranks all alternatives.
  (void)mode;
  if (MyProblem.modelAccepted) RunFinalRanking(this, *document_, &model);
}

void MainWindow::Printer() {
  PrinterCalibrationDialog calibration(this);
  calibration.exec();
}

void MainWindow::HLP() { ShowHelp(this, kHelpIndex); }

void MainWindow::Ab() {
  AboutDialog about(this);
  about.exec();
}

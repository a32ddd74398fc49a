#include "files/problem_file.h"
#include "solver/solve_session.h"
#include "files/pc_import.h"
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "app/about_dialog.h"
#include "app/performance_table_view.h"
#include "app/interchange_menu.h"
#include "app/main_menu.h"
#include "app/problem_desk.h"
#include "app/problem_editor.h"
#include "app/ribbon.h"
#include "app/solve_options_dialog.h"
#include "desktop/notices.h"
#include "desktop/fault_messages.h"
#include "desktop/file_chooser.h"
#include "desktop/gui_platform.h"
#include "desktop/help.h"
#include "desktop/owner.h"
#include "desktop/problem_document.h"
#include "files/csv_file.h"
#include "files/file_names.h"
#include "files/xmcda_file.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "functions/workspace.h"
#include "port/messages.h"
#include "ranking/intensity_scale.h"
#include "ranking/ranking_editor.h"
#include "results/analysis_window.h"
#include "results/final_ranking_dialog.h"
#include "results/printer_calibration_dialog.h"

namespace {

// The items whose greyed state follows the problem (UpdateCheck); the menu starts them greyed.
constexpr int kCheckedItems[] = {menu1::kSolve, menu1::kFunction, menu1::kFinalRanking};

const MenuCommand& Entry(int id) {
  return *std::find_if(kMenu1.begin(), kMenu1.end(), [id](const MenuCommand& c) { return c.id == id; });
}

constexpr const char* kRecentKey = "recentFiles";
// Asked before New throws away a problem that holds data.
constexpr const char* kClearQuestion = "Delete all data from memory?";
constexpr const char* kGeometryKey = "mainWindow/geometry";
constexpr const char* kStaleNotice =
    "The data changed since the model was fitted: solve again, or Undo to get it back";

// The platform's standard keys of a command, first (the menu shows the first),
// then the command's own function key; each key once.
QList<QKeySequence> KeysOf(int id, Qt::Key functionKey) {
  using namespace menu1;
  QList<QKeySequence> keys;
  // A platform without a binding of its own gets the common one.
  const auto standard = [&keys](QKeySequence::StandardKey key, const char* common) {
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    keys << (bound.isEmpty() ? QList<QKeySequence>{QKeySequence(QString::fromLatin1(common))} : bound);
  };
  switch (id) {
    case kLoad: standard(QKeySequence::Open, "Ctrl+O"); break;
    case kSave: standard(QKeySequence::Save, "Ctrl+S"); break;
    case kSaveAs: standard(QKeySequence::SaveAs, "Ctrl+Shift+S"); break;
    case kExit: standard(QKeySequence::Quit, "Ctrl+Q"); break;
    case kNew: standard(QKeySequence::New, "Ctrl+N"); break;
    case kHelp: standard(QKeySequence::HelpContents, "F1"); break;
    default: break;
  }
  if (functionKey != Qt::Key_unknown) keys << QKeySequence(functionKey);
  QList<QKeySequence> unique;
  for (const QKeySequence& key : keys)
    if (!key.isEmpty() && !unique.contains(key)) unique << key;
  return unique;
}

// The keys as a tooltip names them: "Open (Ctrl+O, F3)".
QString WithKeys(const QString& what, const QList<QKeySequence>& keys) {
  QStringList names;
  for (const QKeySequence& key : keys) names << key.toString(QKeySequence::NativeText);
  return names.isEmpty() ? what : what + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')';
}

QIcon Icon(const char* file) { return QIcon(QStringLiteral(":/icons/") + QString::fromLatin1(file)); }

// The kind of file a path names, by its extension.
enum class FileKind { Problem, PcProblem, Csv, Xmcda, Ranking, Function, Unknown };

FileKind KindOf(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (suffix == u"kor") return FileKind::Problem;
  if (suffix == u"pc") return FileKind::PcProblem;
  if (suffix == u"csv") return FileKind::Csv;
  if (suffix == u"xml") return FileKind::Xmcda;
  if (suffix.size() == 3 && suffix[1].isDigit() && suffix[2].isDigit()) {
    if (suffix[0] == u'r') return FileKind::Ranking;
    if (suffix[0] == u'f') return FileKind::Function;
  }
  return FileKind::Unknown;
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
  BuildEditCommands();
  BuildToolBar();
  // An undo or a redo can change the model's validity as any edit does.
  connect(desk_, &ProblemDesk::problemChanged, this, &MainWindow::UpdateCheck);
  connect(document_, &ProblemDocument::modelStaleChanged, this, &MainWindow::ShowModelStale);
  setAcceptDrops(true);
  ShowRecentFiles();
  WMSize();
}

MainWindow::~MainWindow() {
  // A workspace still open goes with this window and must not call back into it.
  if (Md) Md->disconnect(this);
}

QAction* MainWindow::AddCommand(QWidget* menu, int id) {
  const MenuCommand& entry = Entry(id);
  QAction* action = commands_.Add(menu, id, QString::fromUtf8(entry.text));
  // The platform's keys and the function key of ACC on the one action: the
  // menu shows the first beside the text that names the function key, and a
  // key of a greyed item does nothing.
  action->setShortcuts(KeysOf(id, entry.key));
  // A command on the menu bar itself takes its keys only through the window.
  addAction(action);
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
  AddCommand(file, kSaveAs);
  recentMenu_ = file->addMenu(tr("Recent &Files"));
  recentMenu_->setObjectName(QStringLiteral("recentMenu"));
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

  connectTo(kLoad, &MainWindow::Load);
  connectTo(kLoadPC, &MainWindow::LoadPC);
  connectTo(kSave, &MainWindow::Save);
  connectTo(kSaveAs, &MainWindow::SaveAs);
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

// Unsaved changes are asked about; with nothing unsaved the window just
// closes, unless the user keeps the old boxes, which asked every time.
bool MainWindow::CanClose() {
  if (desk_->Modified()) return desk_->MaySetAside();
  if (!UseMessageBoxes()) return true;
  return AskYesNo(OwnerOf(this), "Quit the application?") == 1;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (CanClose()) {
    SavePlacement();
    event->accept();
  } else {
    event->ignore();
  }
}

bool MainWindow::UseMessageBoxes() { return ::UseMessageBoxes(); }

void MainWindow::SetUseMessageBoxes(bool boxes) { ::SetUseMessageBoxes(boxes); }

void MainWindow::Confirm(const char* text) {
  if (UseMessageBoxes()) {
    ShowInfo(OwnerOf(this), text);
  } else {
    Ribbon->ShowNotice(QString::fromUtf8(text));
  }
}

void MainWindow::ShowModelStale(bool stale) {
  const QString notice = QString::fromLatin1(kStaleNotice);
  Ribbon->SetStandingNotice(stale ? notice : QString());
  if (stale) {
    Ribbon->ShowNotice(notice);
  } else if (Ribbon->NoticeText() == notice) {
    Ribbon->ShowNotice(QString(), 0);
  }
}

QStringList MainWindow::RecentFiles() const {
  return QSettings().value(QString::fromLatin1(kRecentKey)).toStringList();
}

void MainWindow::RememberFile(const std::string& path) {
  if (path.empty()) return;
  const QString whole = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(whole);
  files.prepend(whole);
  while (files.size() > kRecentFiles) files.removeLast();
  QSettings().setValue(QString::fromLatin1(kRecentKey), files);
  ShowRecentFiles();
}

void MainWindow::ShowRecentFiles() {
  recentMenu_->clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    // "&1 flat.kor", the whole path in the tooltip.
    QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
    item->setToolTip(files[i]);
    item->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
    const std::string path = files[i].toStdString();
    connect(item, &QAction::triggered, this, [this, path] { OpenAnyFile(path); });
  }
  recentMenu_->setEnabled(!files.isEmpty());
}

bool MainWindow::RestorePlacement() {
  const QByteArray geometry = QSettings().value(QString::fromLatin1(kGeometryKey)).toByteArray();
  return !geometry.isEmpty() && restoreGeometry(geometry);
}

void MainWindow::SavePlacement() const { QSettings().setValue(QString::fromLatin1(kGeometryKey), saveGeometry()); }

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.first().isLocalFile() && KindOf(urls.first().toLocalFile().toStdString()) != FileKind::Unknown)
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  // The drop ends before the file opens: its questions and messages must not run inside the drag.
  const std::string path = urls.first().toLocalFile().toStdString();
  QMetaObject::invokeMethod(this, [this, path] { OpenAnyFile(path); }, Qt::QueuedConnection);
}

bool MainWindow::OpenAnyFile(const std::string& path) {
  const FileKind kind = KindOf(path);
  if ((kind == FileKind::Ranking || kind == FileKind::Function) && FileName().empty()) {
    // A ranking or a function belongs to a problem: the one of the same name beside it.
    const QFileInfo file(QString::fromStdString(path));
    const std::string problem = file.dir().filePath(file.completeBaseName() + QStringLiteral(".kor")).toStdString();
    if (!FileExists(problem) || !OpenAnyFile(problem)) return false;
  }
  switch (kind) {
    case FileKind::Ranking: return LoadRankingFile(path);
    case FileKind::Function: return LoadFunctionFile(path);
    case FileKind::Unknown:
      ShowError(OwnerOf(this), "Bad file format");
      return false;
    default: break;
  }
  if (!desk_->MaySetAside()) return false;
  bool read = false;
  bool model = false;
  XmcdaFound found;
  if (kind == FileKind::Problem) return OpenProblem(path) != 0;
  // The PC import tells its faults as information.
  if (kind == FileKind::PcProblem) read = Told(ImportPcProblem(MyProblem, path), kor::MessageKind::SystemInfo);
  if (kind == FileKind::Csv) read = Told(ImportCsvProblem(MyProblem, path));
  if (kind == FileKind::Xmcda) {
    read = Told(ImportXmcda(MyProblem, {path}, &found));
    model = read && MyProblem.modelAccepted;
  }
  if (read) {
    ShowFileCaption(path);
    desk_->ProblemReplaced(path);
    if (model) {
      FUNStatus = ModelStatus::Loaded;
      // The LP an XMCDA model was fitted with, when the file keeps it.
      this->model = ImportedModel(MyProblem, found, solveOptions);
    }
    RememberFile(path);
    Confirm("Problem imported.");
  }
  UpdateCheck();
  return read;
}

void MainWindow::Exit() { close(); }

int MainWindow::OpenProblem(const std::string& path) {
  if (!Told(LoadProblem(MyProblem, path))) return 0;
  ShowFileCaption(path);
  desk_->ProblemReplaced(path);
  RememberFile(path);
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
  if (Told(ImportPcProblem(MyProblem, *path), kor::MessageKind::SystemInfo)) {
    ShowFileCaption(*path);
    desk_->ProblemReplaced(*path);
    RememberFile(*path);
  }
  UpdateCheck();
}

void MainWindow::Save() { SaveProblem(); }

bool MainWindow::SaveProblem() {
  // The dialog proposes the problem's own file.
  const auto path = CurrentFileChooser().SaveAsking(this, FileName().empty() ? "*.kor" : FileName());
  if (!path) return false;
  return WriteProblemTo(*path);
}

// Save As always asks for a file, proposing the problem's own name.
void MainWindow::SaveAs() {
  const auto path = CurrentFileChooser().SaveAsking(this, FileName().empty() ? "*.kor" : FileName());
  if (!path) return;
  WriteProblemTo(*path);
}

bool MainWindow::WriteProblemTo(const std::string& path) {
  if (!Told(::SaveProblem(MyProblem, path))) return false;
  Confirm("Problem saved.");
  ShowFileCaption(path);
  desk_->ProblemSaved(path);
  RememberFile(path);
  return true;
}

void MainWindow::ClearProblem() {
  if (!desk_->MaySetAside()) return;
  if (MyProblem.HoldsData() && AskYesNo(kClearQuestion)) MyProblem.Destroy();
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
  const auto path = CurrentFileChooser().SaveAsking(this, name);
  if (!path) return;
  if (ToldBriefly(this, SaveRankingFile(MyProblem, *path))) Confirm(kRankingSaved);
}

void MainWindow::LoadR() {
  if (FileName().empty()) return;
  std::string name;
  GetFileName(FileName(), name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(FileName(), name + ".r??"));
  if (path) LoadRankingFile(*path);
}

bool MainWindow::LoadRankingFile(const std::string& path) {
  if (!ToldBriefly(this, ::LoadRankingFile(MyProblem, path))) return false;
  Confirm(kRankingLoaded);
  MyProblem.modelAccepted = 0;
  desk_->ModelChanged();
  UpdateCheck();
  return true;
}

void MainWindow::LoadF() {
  if (FileName().empty()) return;
  std::string name;
  GetFileName(FileName(), name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(FileName(), name + ".f??"));
  if (path) LoadFunctionFile(*path);
}

bool MainWindow::LoadFunctionFile(const std::string& path) {
  if (!ToldBriefly(this, ::LoadFunctionFile(MyProblem, path))) return false;
  Confirm(kFunctionLoaded);
  AdoptLoadedModel(MyProblem);
  model = ModelOfProblem(MyProblem, solveOptions, ModelStatus::Loaded);
  // The model was loaded, not computed: the model's items open directly.
  SetItem(menu1::kFunction, true);
  SetItem(menu1::kFinalRanking, true);
  FUNStatus = ModelStatus::Loaded;
  // The ranking the file brought decides whether Solve is offered.
  UpdateCheck();
  desk_->ModelChanged();
  return true;
}

SolveMode MainWindow::RunSolveOptions() { return ::RunSolveOptions(this, MyProblem, solveOptions); }

bool MainWindow::TakeSolveReport(const SolveReport& report) {
  if (report.outcome != SolveOutcome::Accepted || !report.model) return false;
  AdoptModel(MyProblem, *report.model);
  model = *report.model;
  return true;
}

int MainWindow::ShowScale() { return RunIntensityScale(this, MyProblem); }

void MainWindow::StartSolve() {
  // A solve that does not run leaves the model, and how it was obtained, as it was.
  const ModelStatus previousStatus = FUNStatus;
  FUNStatus = ModelStatus::DefaultThreshold;
  const bool checked = CheckSolvable(MyProblem, DesktopSolveControl(OwnerOf(this)));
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
    run = bar.exec() == QDialog::Accepted && TakeSolveReport(bar.Report());
    if (run) desk_->ModelChanged();
  }
  // A discarded run leaves the problem's model, and how it was obtained, as they were.
  if (!run) FUNStatus = previousStatus;
  UpdateCheck();
}

void MainWindow::Edit() {
  desk_->Record(tr("Edit problem"), [this] { RunProblemEditor(this, MyProblem); });
  UpdateCheck();
}

void MainWindow::InputRank() {
  desk_->Record(tr("Define ranking"), [this] {
    // The editor works on the alternatives in use only.
    if (const RankingCleaning cleaning = MyProblem.CleanRanking(); cleaning.removed > 0) ShowInfo(CleaningNotice(cleaning));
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
    toolBar_->setEnabled(!blocked);
    // The commands' keys go with their actions; the window's own actions are all of them.
    for (QAction* action : actions()) {
      if (blocked) {
        action->setProperty("enabledBeforeWorkspace", action->isEnabled());
        action->setEnabled(false);
      } else if (action->property("enabledBeforeWorkspace").isValid()) {
        action->setEnabled(action->property("enabledBeforeWorkspace").toBool());
        action->setProperty("enabledBeforeWorkspace", QVariant());
      }
    }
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

void MainWindow::Analysis() {
  if (!MyProblem.modelAccepted) return;
  if (RunAnalysis(this, MyProblem, model)) document_->ModelChanged();
  UpdateCheck();
}

void MainWindow::BuildEditCommands() {
  auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("editMenu"));
  PerformanceTableView* table = desk_->Table();
  edit->addSeparator();
  const auto add = [this, edit](const char* name, const QString& text, QKeySequence::StandardKey key,
                                const std::function<void()>& run) {
    QAction* action = edit->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(key);
    addAction(action);
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  add("cut", tr("Cu&t"), QKeySequence::Cut, [table] { table->CutToClipboard(); });
  add("copy", tr("&Copy"), QKeySequence::Copy, [table] { table->CopyToClipboard(); });
  add("paste", tr("&Paste"), QKeySequence::Paste, [table] { table->PasteFromClipboard(); });
  connect(table, &PerformanceTableView::notice, this, [this](const QString& text) { Ribbon->ShowNotice(text); });
}

void MainWindow::BuildToolBar() {
  using namespace menu1;
  toolBar_ = addToolBar(tr("Commands"));
  toolBar_->setObjectName(QStringLiteral("mainToolBar"));
  toolBar_->setMovable(false);
  // Each button is an action of its own that runs the command: the command's
  // own action keeps its text in the menu bar, and its keys stay on it alone.
  const auto place = [this](QAction* command, const QIcon& icon, const QString& what, const char* name) {
    auto* button = new QAction(icon, what, toolBar_);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(WithKeys(what, command->shortcuts()));
    button->setEnabled(command->isEnabled());
    connect(button, &QAction::triggered, command, &QAction::trigger);
    connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
    toolBar_->addAction(button);
  };
  QStyle* look = style();
  place(Command(kLoad), look->standardIcon(QStyle::SP_DialogOpenButton), tr("Open a problem"), "openTool");
  place(Command(kSave), look->standardIcon(QStyle::SP_DialogSaveButton), tr("Save the problem"), "saveTool");
  toolBar_->addSeparator();
  place(findChild<QAction*>(QStringLiteral("undo")), look->standardIcon(QStyle::SP_ArrowBack), tr("Undo"), "undoTool");
  place(findChild<QAction*>(QStringLiteral("redo")), look->standardIcon(QStyle::SP_ArrowForward), tr("Redo"), "redoTool");
  toolBar_->addSeparator();
  place(Command(kDefineRanking), Icon("ranking.png"), tr("Define the reference ranking"), "rankingTool");
  place(Command(kSolve), Icon("solve.png"), tr("Solve"), "solveTool");
  place(Command(kFunction), Icon("function.png"), tr("Utility functions"), "functionTool");
  place(Command(kFinalRanking), Icon("final_ranking.png"), tr("Final ranking"), "finalRankingTool");
  auto* analysis = new QAction(tr("&Analysis"), this);
  analysis->setObjectName(QStringLiteral("analysis"));
  connect(analysis, &QAction::triggered, this, &MainWindow::Analysis);
  // Analysis needs a model, as Function and Final ranking do.
  connect(Command(kFinalRanking), &QAction::enabledChanged, analysis, &QAction::setEnabled);
  analysis->setEnabled(Command(kFinalRanking)->isEnabled());
  place(analysis, Icon("analysis.png"), tr("Analysis of the model"), "analysisTool");
  // The menu's own texts stay the commands' names; the toolbar shows icons only.
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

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

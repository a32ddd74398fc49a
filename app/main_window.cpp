#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/about_dialog.h"
#include "app/interchange_menu.h"
#include "app/main_menu.h"
#include "app/performance_table_view.h"
#include "app/problem_desk.h"
#include "app/problem_editor.h"
#include "app/ribbon.h"
#include "app/solve_options_dialog.h"
#include "desktop/document_files.h"
#include "desktop/fault_messages.h"
#include "desktop/gui_platform.h"
#include "desktop/file_chooser.h"
#include "desktop/focus_return.h"
#include "desktop/help.h"
#include "desktop/notices.h"
#include "desktop/owner.h"
#include "desktop/problem_document.h"
#include "desktop/program_settings.h"
#include "desktop/recovery.h"
#include "desktop/unsaved_question.h"
#include "files/file_names.h"
#include "functions/workspace.h"
#include "model/problem_snapshot.h"
#include "port/messages.h"
#include "ranking/intensity_scale.h"
#include "ranking/ranking_editor.h"
#include "results/analysis_window.h"
#include "results/final_ranking_dialog.h"
#include "results/printer_calibration_dialog.h"
#include "solver/solve_session.h"

namespace {

// The items whose greyed state follows the document; the menu starts them greyed.
constexpr int kFollowingItems[] = {menu1::kSolve, menu1::kFunction, menu1::kFinalRanking};

const MenuCommand& Entry(int id) {
  return *std::find_if(kMenu1.begin(), kMenu1.end(), [id](const MenuCommand& c) { return c.id == id; });
}

constexpr const char* kRecentKey = "recentFiles";
// Asked before New throws away a problem that holds data.
constexpr const char* kClearQuestion = "Delete all data from memory?";
constexpr const char* kGeometryKey = "mainWindow/geometry";
constexpr const char* kStaleNotice =
    "The data changed since the model was fitted: solve again, or Undo to get it back";
constexpr const char* kBadFormat = "Bad file format";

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


QString NameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

// The problem file a ranking or a function file belongs to: the one of the same name beside it.
std::string ProblemBeside(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  return file.dir().filePath(file.completeBaseName() + QStringLiteral(".kor")).toStdString();
}

// A copy of the work's problem, for a dialog or a solve to work on.
void CopyProblem(const Problem& from, Problem& to) {
  ProblemSnapshot::Of(from).RestoreInto(to);
  to.useIntensities = from.useIntensities;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), document_(new ProblemDocument(this)), commands_(this), runner_(CoreSolveRunner()) {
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

  ribbon_ = new StatusRibbon(client, QString());
  ribbon_->setObjectName(QStringLiteral("statusRibbon"));
  BuildMenu();
  for (int id : kFollowingItems) SetItem(id, false);
  desk_ = new ProblemDesk(*this, *document_, client);
  desk_->AddEditMenu(menuBar());
  BuildEditCommands();
  BuildToolBar();
  // Whatever changes the work (a command, an undo, the workspace), the commands follow.
  connect(document_, &ProblemDocument::changed, this, &MainWindow::FollowDocument);
  connect(document_, &ProblemDocument::modelStaleChanged, this, &MainWindow::ShowModelStale);
  connect(document_, &ProblemDocument::fileNameChanged, this, &MainWindow::ShowFileCaption);
  // Every dialog gives the focus back to the window it was opened over.
  ReturnFocusAfterDialogs(this);
  setAcceptDrops(true);
  ShowRecentFiles();
  FollowDocument();
  WMSize();
}

MainWindow::~MainWindow() {
  // A workspace still open goes with this window and must not call back into it.
  if (workspace_) workspace_->disconnect(this);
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

void MainWindow::FollowDocument() {
  // While the workspace is open the commands wait; its closing brings them back.
  if (blocked_) return;
  using namespace menu1;
  SetItem(kSolve, document_->CanSolve());
  SetItem(kFunction, document_->HasModel());
  SetItem(kFinalRanking, document_->HasModel());
}

void MainWindow::ShowFileCaption(const QString& path) {
  // The status line shows every file in one form: its whole path, without "." or "..".
  const std::string name = path.toStdString();
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(name, error).lexically_normal();
  ribbon_->SetHelpText(QString::fromStdString(name.empty() || error ? name : whole.string()));
}

const std::string& MainWindow::FileName() const { return document_->FileName(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) WMSize();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::WMSize() {
  const QWidget* client = centralWidget();
  ribbon_->setGeometry(-1, client->height() - 19, client->width() + 2, 20);
  if (desk_) desk_->Layout(QRect(0, 0, client->width(), client->height() - 19));
}

bool MainWindow::MaySetAside() {
  if (!document_->Modified()) return true;
  switch (AskUnsavedChanges(this, document_->UnsavedText())) {
    case UnsavedAnswer::Save: return SaveProblem();
    case UnsavedAnswer::Discard: return true;
    default: return false;
  }
}

// Unsaved work is asked about, naming what is unsaved; with nothing unsaved
// the window just closes, unless the user keeps the old boxes, which asked every time.
bool MainWindow::CanClose() {
  if (document_->Modified()) return MaySetAside();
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

void MainWindow::Confirm(const QString& text) {
  if (UseMessageBoxes()) {
    ShowInfo(OwnerOf(this), text.toStdString());
  } else {
    ribbon_->ShowNotice(text);
  }
}

void MainWindow::ShowModelStale(bool stale) {
  const QString notice = QString::fromLatin1(kStaleNotice);
  ribbon_->SetStandingNotice(stale ? notice : QString());
  if (stale) {
    ribbon_->ShowNotice(notice);
  } else if (ribbon_->NoticeText() == notice) {
    ribbon_->ShowNotice(QString(), 0);
  }
}

QStringList MainWindow::RecentFiles() const {
  return ProgramSettings().value(QString::fromLatin1(kRecentKey)).toStringList();
}

void MainWindow::RememberFile(const std::string& path) {
  if (path.empty()) return;
  const QString whole = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(whole);
  files.prepend(whole);
  while (files.size() > kRecentFiles) files.removeLast();
  ProgramSettings().setValue(QString::fromLatin1(kRecentKey), files);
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
  const QByteArray geometry = ProgramSettings().value(QString::fromLatin1(kGeometryKey)).toByteArray();
  return !geometry.isEmpty() && restoreGeometry(geometry);
}

void MainWindow::SavePlacement() const {
  ProgramSettings().setValue(QString::fromLatin1(kGeometryKey), saveGeometry());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.first().isLocalFile() && OpensAsWork(urls.first().toLocalFile().toStdString()))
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
  if (!OpensAsWork(path)) {
    ShowError(OwnerOf(this), kBadFormat);
    return false;
  }
  const FileFormat& format = FormatOfFile(path);
  if (format.holds == FormatHolds::kRanking || format.holds == FormatHolds::kFunction) {
    // A ranking or a function belongs to a problem: without one, the one of the same name beside it.
    if (FileName().empty()) {
      const std::string problem = ProblemBeside(path);
      if (!FileExists(problem) || !OpenProblem(problem)) return false;
    }
    return format.holds == FormatHolds::kRanking ? LoadRankingFile(path) : LoadFunctionFile(path);
  }
  return OpenProblem(path);
}

bool MainWindow::OpenProblem(const std::string& path) {
  if (!MaySetAside()) return false;
  return OpenWork(path);
}

bool MainWindow::OpenWork(const std::string& path, const FileFormat* format) {
  // Read aside: a file refused leaves the work as it was.
  Problem read;
  const ProblemFileRead found = format ? ReadProblemFile(read, path, *format) : ReadProblemFile(read, path);
  if (!found.read) return false;
  WorkFiles files{path, found.format, {}, {}};
  FittedModel fit;
  QStringList companions;
  if (found.format == WorkFormat::kKor) {
    // The ranking and the model saved with the problem come back with it.
    for (const char letter : {'r', 'f'}) {
      const std::string companion = CompanionFile(path, letter);
      if (companion.empty()) continue;
      const Outcome outcome = letter == 'r' ? ReadRankingFile(read, companion) : ReadFunctionFile(read, companion);
      if (!outcome) {
        // The problem opens all the same; the file that does not fit it is named.
        ShowFault(outcome.error(), kor::MessageKind::Warning, OwnerOf(this));
        continue;
      }
      (letter == 'r' ? files.ranking : files.model) = companion;
      companions << NameOf(companion);
    }
    if (read.modelAccepted) fit = ModelOfProblem(read, document_->Options(), ModelStatus::Loaded);
  } else if (found.model) {
    // The LP the file's model was fitted with, when the file keeps it.
    fit = ImportedModel(read, found.found, document_->Options());
  }
  document_->Replace(read, files, fit);
  RememberFile(path);
  if (!companions.isEmpty())
    Confirm(tr("Opened %1 with %2").arg(NameOf(path), companions.join(tr(" and "))));
  else if (!found.notice.empty())
    Confirm(QString::fromStdString(found.notice));
  return true;
}

void MainWindow::Exit() { close(); }

void MainWindow::Load() {
  if (!MaySetAside()) return;
  const auto path = CurrentFileChooser().Open(this, "*.kor");
  if (path) OpenWork(*path);
}

void MainWindow::LoadPC() {
  if (!MaySetAside()) return;
  const auto path = CurrentFileChooser().Open(this, "*.pc");
  if (path) OpenWork(*path);
}

void MainWindow::Import(FormatId format) {
  if (!MaySetAside()) return;
  const auto path = CurrentFileChooser().Open(this, FormatById(format).filter);
  if (path) OpenWork(*path, &FormatById(format));
}

void MainWindow::Save() { SaveProblem(); }

bool MainWindow::SaveProblem() {
  // A work with its own file is written in place at once; any other asks where.
  if (!document_->SavesInPlace()) return ChooseAndSave();
  const std::optional<QString> written = document_->Save();
  if (!written) return false;
  Confirm(*written);
  RememberFile(FileName());
  return true;
}

void MainWindow::SaveAs() { ChooseAndSave(); }

// Save As always asks for a file, proposing the problem's own name (an
// imported one as a problem file).
bool MainWindow::ChooseAndSave() {
  std::string proposed = "*.kor";
  if (!FileName().empty()) {
    proposed = FileName();
    if (document_->Format() == WorkFormat::kImported) {
      EjectExt(FileName(), proposed);
      proposed += FormatById(FormatId::kKor).extension;
    }
  }
  const auto path = CurrentFileChooser().SaveAsking(this, proposed);
  return path && SaveTo(*path);
}

bool MainWindow::SaveTo(const std::string& path) {
  const std::optional<QString> written = document_->Save(path);
  if (!written) return false;
  Confirm(*written);
  RememberFile(path);
  return true;
}

void MainWindow::ClearProblem() {
  if (!MaySetAside()) return;
  // A problem that holds data is emptied only on a Yes; the file name goes in any case.
  if (!document_->problem().HoldsData() || AskYesNo(kClearQuestion)) {
    Problem empty;
    document_->Replace(empty, {});
  } else {
    document_->ForgetFiles();
  }
}

void MainWindow::ClearRanking() {
  Problem& problem = document_->problem();
  if (problem.ranking.entryCount < 1) return;
  if (!AskYesNo(OwnerOf(this), "Destroy ranking ?")) return;
  document_->Record(tr("Delete ranking"), [&problem] {
    problem.ranking.Destroy();
    problem.modelAccepted = 0;
  });
}

void MainWindow::SaveR() {
  std::string name;
  GenFileName(FileName(), 'r', name);
  const auto path = CurrentFileChooser().SaveAsking(this, name);
  if (!path) return;
  if (!ToldBriefly(this, WriteRankingFile(document_->problem(), *path))) return;
  document_->RankingSavedAs(*path);
  Confirm(QString::fromLatin1(kRankingSavedNotice));
}

void MainWindow::LoadR() {
  if (FileName().empty()) return;
  std::string name;
  GetFileName(FileName(), name);
  const auto path = CurrentFileChooser().Open(this, BesideProblem(FileName(), name + ".r??"));
  if (path) LoadRankingFile(*path);
}

bool MainWindow::LoadRankingFile(const std::string& path) {
  if (!ToldBriefly(this, document_->LoadRanking(path))) return false;
  Confirm(QString::fromLatin1(kRankingLoadedNotice));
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
  if (!ToldBriefly(this, document_->LoadFunctions(path))) return false;
  Confirm(QString::fromLatin1(kFunctionLoadedNotice));
  return true;
}

void MainWindow::StartSolve() {
  // The solve works on a copy: nothing of the work changes until a model is accepted.
  Problem work;
  CopyProblem(document_->problem(), work);
  if (!CheckSolvable(work, DesktopSolveControl(OwnerOf(this)))) return;
  const std::optional<SolveChoice> choice = RunSolveOptions(this, work, document_->Options());
  if (!choice) return;
  // The options stand for the next solve, whether this one runs or not.
  document_->SetOptions(choice->options);
  if (choice->mode == SolveMode::NoSolve) return;
  SolveOptions options = choice->options;
  std::optional<std::vector<float>> intensities;
  if (options.mode == ThresholdMode::Intensities) {
    intensities = RunIntensityScale(this, work);
    if (!intensities) return;
    for (int k = 0; k < work.ranking.entryCount && k < static_cast<int>(intensities->size()); ++k)
      work.ranking.intensity[k] = (*intensities)[static_cast<size_t>(k)];
    work.ranking.intensitiesOn = 1;
    // Rows without a usable intensity ask for the threshold of the last model, if any.
    options.threshold = document_->Fit().threshold;
  }
  SolveProgressDialog bar(this, work, this, options, runner_);
  bar.setObjectName(QStringLiteral("D_SOLVEBAR"));
  if (bar.exec() != QDialog::Accepted) return;
  const SolveReport& report = bar.Report();
  if (report.outcome == SolveOutcome::Accepted && report.model) document_->AcceptModel(*report.model, intensities);
}

void MainWindow::Edit() {
  Problem& problem = document_->problem();
  document_->Record(tr("Edit problem"), [this, &problem] { RunProblemEditor(this, problem); });
}

void MainWindow::InputRank() { DefineRanking(-1); }

void MainWindow::DefineRanking(int alternative) {
  const std::optional<RankingOrder> order = RunRankingEditor(this, document_->problem(), alternative);
  if (!order) return;
  Problem& problem = document_->problem();
  document_->Record(tr("Define ranking"), [&] { ApplyRanking(problem, *order); });
}

void MainWindow::BlockCommands(bool blocked) {
  blocked_ = blocked;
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
  if (!blocked) FollowDocument();
}

void MainWindow::AttachWorkspace(QWidget* workspace) {
  workspace_ = workspace;
  workspaceActive_ = true;
  // The workspace's charts work on the problem in place: the main window takes
  // no command, by menu or by key, until the workspace has been closed.
  BlockCommands(true);
  connect(workspace, &QObject::destroyed, this, [this] { BlockCommands(false); });
  // Without a window manager to maximise it, it takes the screen as the main window does.
  workspace->setGeometry(screen()->availableGeometry());
  workspace->show();
  workspace->showMaximized();
  workspace->activateWindow();
}

QWidget* MainWindow::Workspace() const { return workspaceActive_ ? workspace_.data() : nullptr; }

void MainWindow::SetF() {
  if (!workspaceActive_) return;
  if (workspace_ && workspace_->isVisible()) {
    // The workspace stays in front while it is open.
    workspace_->raise();
    workspace_->activateWindow();
  } else {
    workspaceActive_ = false;
  }
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) SetF();
  return QMainWindow::event(event);
}

void MainWindow::ShowF() {
  // The workspace opens once at a time.
  if (workspaceActive_ || !document_->HasModel()) return;
  AttachWorkspace(new FunctionWorkspace(*document_, this));
}

void MainWindow::UseF() {
  if (document_->HasModel()) RunFinalRanking(this, *document_);
}

void MainWindow::Analysis() {
  if (!document_->HasModel()) return;
  const FittedModel model = document_->CurrentModel();
  Problem& problem = document_->problem();
  // A model the analysis puts in is a step of the work.
  int rankNext = -1;
  document_->Record(tr("Analysis model"), [&] { RunAnalysis(this, problem, model, &rankNext); });
  // The alternative the window offered to rank next opens the editor on it.
  if (rankNext >= 0) DefineRanking(rankNext);
}

bool MainWindow::OfferRecovery() {
  for (const LeftRecovery& copy : LeftRecoveries()) {
    if (!AskYesNo(OwnerOf(this), RestoreQuestion(copy).toStdString())) {
      ForgetRecovery(copy);
      continue;
    }
    if (!document_->Restore(copy)) {
      ShowError(OwnerOf(this), tr("The work of %1 could not be read back.").arg(copy.workFile).toStdString());
      continue;
    }
    // The copy is the document's now; the rest wait for the next start.
    ForgetRecovery(copy);
    return true;
  }
  return false;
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
  connect(table, &PerformanceTableView::notice, this, [this](const QString& text) { ribbon_->ShowNotice(text); });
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

void MainWindow::Printer() {
  PrinterCalibrationDialog calibration(this);
  calibration.exec();
}

void MainWindow::HLP() { ShowHelp(this, kHelpIndex); }

void MainWindow::Ab() {
  AboutDialog about(this);
  about.exec();
}

#pragma once
// The main window: owns the one problem for the whole run, carries MENU_1 and
// turns each command into a dialog, a file reader or writer, or a solve.
#include <QMainWindow>
#include <QPointer>
#include <string>

#include "app/solve_bar.h"
#include "app/solve_options_dialog.h"
#include "desktop/command_table.h"
#include "model/model_status.h"
#include "model/problem.h"
#include "solver/fitted_model.h"
#include "solver/solve_options.h"

class ProblemDesk;
class ProblemDocument;
class QAction;
class QMenu;
class QToolBar;
class StatusRibbon;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The commands of MENU_1.
  void Load();
  void LoadPC();
  void Save();
  void SaveAs();
  void Printer();
  void Exit();
  void Edit();
  void ClearProblem();
  void InputRank();
  void ClearRanking();
  void LoadR();
  void SaveR();
  void StartSolve();
  void ShowF();
  void UseF();
  void LoadF();
  void HLP();
  void Ab();

  // Loads a problem file as Load does once the user has chosen it; 1 on success.
  int OpenProblem(const std::string& path);
  // Opens any file the program reads, by its kind: a problem (.kor, .pc, .csv,
  // .xml), a ranking (.r??) or a function file (.f??). true when it was read.
  bool OpenAnyFile(const std::string& path);
  // Reads a ranking or a function file into the problem, as Load ranking and
  // Load function do once the file is chosen. true when it was read.
  bool LoadRankingFile(const std::string& path);
  bool LoadFunctionFile(const std::string& path);
  // The Analysis window on the current model.
  void Analysis();
  // A confirmation that asks nothing: a few seconds in the status line, or the
  // old information box when the user keeps those (UseMessageBoxes).
  void Confirm(const char* text);
  // The files opened or saved last, newest first (at most kRecentFiles).
  QStringList RecentFiles() const;
  QMenu* RecentMenu() const { return recentMenu_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // Whether confirmations come as boxes, as they used to, instead of notices.
  // Puts the window where it was when it last closed; false when it never closed.
  bool RestorePlacement();
  static bool UseMessageBoxes();
  static void SetUseMessageBoxes(bool boxes);
  void UpdateCheck();
  void ShowFileCaption(const std::string& name);
  int ShowScale();
  void ShowUTValues(int mode);

  // The menu item of a command, and whether it is enabled.
  QAction* Command(int id) const;
  bool ItemEnabled(int id) const;

  // Takes in the function workspace just opened: from now on the main window
  // hands the focus on to it, until the workspace has been closed (it deletes
  // itself on Exit, which clears Md).
  void AttachWorkspace(QWidget* workspace);
  // The focus hand-over, run whenever the main window becomes the active window.
  void SetF();

  // The problem, its file, its undo stack and the signals of its changes.
  ProblemDocument& Document() const { return *document_; }
  // The problem's file; empty while it has none.
  const std::string& FileName() const;
  // The performance table and the Edit menu of the problem.
  ProblemDesk& Desk() const { return *desk_; }
  // Save's work once the user has chosen to save: true when the problem was written.
  bool SaveProblem();

  // The solve run the progress dialog starts (the core's, unless a test hands in its own).
  void SetSolveRunner(SolveRunner runner);

  int MDIActive = 0;

 private:
  ProblemDocument* document_;
  // The alternative the Analysis window asked to rank next, for the ranking editor to select.
  int rankNext_ = -1;

 public:
  // The document's problem, under the name every command uses.
  Problem& MyProblem;
  QPointer<QWidget> Md;
  StatusRibbon* Ribbon = nullptr;
  ModelStatus FUNStatus = ModelStatus::None;
  // The options of the next solve, as the options dialog left them.
  SolveOptions solveOptions;
  // How the model in the problem was fitted: by the last solve, or loaded.
  FittedModel model;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool CanClose();
  void WMSize();
  void BuildMenu();
  void BuildEditCommands();
  void BuildToolBar();
  void RememberFile(const std::string& path);
  void ShowRecentFiles();
  void ShowModelStale(bool stale);
  void SavePlacement() const;
  bool WriteProblemTo(const std::string& path);
  QAction* AddCommand(QWidget* menu, int id);
  void SetItem(int id, bool enabled);
  SolveMode RunSolveOptions();
  // Stores the model a solve found and the user accepted in the problem;
  // false when the report has none to store.
  bool TakeSolveReport(const SolveReport& report);

  ProblemDesk* desk_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  CommandTable commands_;
  SolveRunner runner_;
};

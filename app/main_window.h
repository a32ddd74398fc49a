#pragma once
// The main window: shows the one document of the session, carries MENU_1 and
// turns each command into a dialog, a file read or written, or a solve. Its
// menus and toolbar follow the document's signals.
#include <QMainWindow>
#include <QPointer>
#include <string>

#include "app/solve_bar.h"
#include "desktop/command_table.h"
#include "files/file_formats.h"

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
  // The Analysis window on the current model.
  void Analysis();

  // File, Import: a file of the format opens as the work, as Load does (from
  // XMCDA with its ranking and model).
  void Import(FormatId format);

  // The ranking editor with the line of alternative selected (-1: none).
  void DefineRanking(int alternative);

  // Opens a problem file of any format as Load does once the user has chosen
  // it (a problem file brings the ranking and the model saved beside it);
  // true when it was read.
  bool OpenProblem(const std::string& path);
  // Opens any file the program reads, by its kind: a problem (.kor, .pc, .csv,
  // .xml), a ranking (.r??) or a function file (.f??). true when it was read.
  bool OpenAnyFile(const std::string& path);
  // Reads a ranking or a function file into the work, as Load ranking and
  // Load function do once the file is chosen. true when it was read.
  bool LoadRankingFile(const std::string& path);
  bool LoadFunctionFile(const std::string& path);
  // Offers the work each crashed session left ("KOR+ closed without saving
  // flat.kor. Restore the work of 14:32?"); true when one was restored.
  bool OfferRecovery();

  // A confirmation that asks nothing: a few seconds in the status line, or the
  // old information box when the user keeps those (UseMessageBoxes).
  void Confirm(const QString& text);
  // The files opened or saved last, newest first (at most kRecentFiles).
  QStringList RecentFiles() const;
  QMenu* RecentMenu() const { return recentMenu_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // Puts the window where it was when it last closed; false when it never closed.
  bool RestorePlacement();
  // Whether confirmations come as boxes, as they used to, instead of notices.
  static bool UseMessageBoxes();
  static void SetUseMessageBoxes(bool boxes);

  // The menu item of a command, and whether it is enabled.
  QAction* Command(int id) const;
  bool ItemEnabled(int id) const;

  // Takes in the function workspace just opened: from now on the main window
  // hands the focus on to it, until the workspace has been closed (it deletes
  // itself on Exit).
  void AttachWorkspace(QWidget* workspace);
  // The workspace while it is open, else null.
  QWidget* Workspace() const;
  // The focus hand-over, run whenever the main window becomes the active window.
  void SetF();

  // The work: the problem, its ranking and model, their files, the undo stack.
  ProblemDocument& Document() const { return *document_; }
  // The problem's file; empty while it has none.
  const std::string& FileName() const;
  // The performance table and the Edit menu of the document.
  ProblemDesk& Desk() const { return *desk_; }
  StatusRibbon& Ribbon() const { return *ribbon_; }
  // Save's work: in place when the work has its file, else as Save As. true
  // when everything was written.
  bool SaveProblem();

  // The solve run the progress dialog starts (the core's, unless a test hands in its own).
  void SetSolveRunner(SolveRunner runner);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool CanClose();
  // Before the work is replaced or the window closes: false when the user
  // cancelled (or the save the user asked for did not happen).
  bool MaySetAside();
  // Reads a problem file (as a file of format, when given) and makes it the
  // work; the question before the work is replaced was asked.
  bool OpenWork(const std::string& path, const FileFormat* format = nullptr);
  // Save As: asks for the file, then saves; true when everything was written.
  bool ChooseAndSave();
  bool SaveTo(const std::string& path);
  void ShowFileCaption(const QString& path);
  void WMSize();
  void BuildMenu();
  void BuildEditCommands();
  void BuildToolBar();
  // The enabled state of Solve, Function and Final ranking, as the document stands.
  void FollowDocument();
  void BlockCommands(bool blocked);
  void RememberFile(const std::string& path);
  void ShowRecentFiles();
  void ShowModelStale(bool stale);
  void SavePlacement() const;
  QAction* AddCommand(QWidget* menu, int id);
  void SetItem(int id, bool enabled);

  ProblemDocument* document_;
  ProblemDesk* desk_ = nullptr;
  StatusRibbon* ribbon_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  CommandTable commands_;
  SolveRunner runner_;
  // The workspace last opened, and whether it still holds the focus (it
  // deletes itself on Exit; the next activation of this window notices).
  QPointer<QWidget> workspace_;
  bool workspaceActive_ = false;
  bool blocked_ = false;
};

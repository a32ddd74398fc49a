#pragma once
// The function workspace: a top-level frame holding one utility chart per
// criterion in use, with the workspace menu MENU_2. It edits the document's
// model in place, each change a step of the document's undo stack, and
// deletes itself on Exit.
#include <QMainWindow>
#include <QUndoStack>
#include <functional>
#include <string>
#include <vector>

#include "desktop/command_table.h"
#include "functions/edit_session.h"
#include "solver/function_edit.h"

class Problem;
class ProblemDocument;
class QAction;
class QMdiArea;
class QMenuBar;
class QMdiSubWindow;
class UtilityChart;

// Help page of the workspace.
inline constexpr int kWorkspaceHelp = 1014;

namespace menu2 {
inline constexpr int kExit = 104;
inline constexpr int kModify = 106;
inline constexpr int kRanking = 108;
inline constexpr int kAdvanced = 114;
inline constexpr int kSensitivity = 112;
inline constexpr int kTile = 24336;
inline constexpr int kCascade = 24337;
inline constexpr int kArrangeIcons = 24335;
inline constexpr int kSave = 200;
inline constexpr int kLoad = 201;
inline constexpr int kPrint = 202;
inline constexpr int kAnalysis = 203;
inline constexpr int kHelp = 120;

inline constexpr const char* kModifyText = "&Modify ";
inline constexpr const char* kModifyAgainText = "&Modify";
inline constexpr const char* kDoneText = "&Done  ";
inline constexpr const char* kSensitivityOnText = "&Sensitivity on ";
inline constexpr const char* kSensitivityOffText = "&Sensitivity off";
inline constexpr const char* kAdvancedText = "Set &values for sensitivity analysis...";
}  // namespace menu2

// The frame of a function workspace: its menus and the layout of its charts,
// one per criterion in use. What the charts edit and how is the session's.
class FunctionWorkspace : public QMainWindow, public ChartArrangement {
  Q_OBJECT

 public:
  // Edits the document's model; how it was fitted bounds the edits, and its
  // compensation setting averages the weights at once.
  explicit FunctionWorkspace(ProblemDocument& document, QWidget* parent = nullptr);
  ~FunctionWorkspace() override;

  FunctionEditSession& Session() { return *session_; }
  const FunctionEditSession& Session() const { return *session_; }
  Problem& Model() const { return *session_->DataM; }

  void OpenAll();
  void DoTile();
  void HideCrit(int n);
  void ShowCrit(int n);
  void ArrangeIcons();

  // ChartArrangement: modification mode and the charts beside a dialog.
  void ToggleModification() override { Change(); }
  void HideBesideModified() override;
  UtilityChart* ShowBeside(int n, QWidget* dialog) override;

  // The commands of the menus.
  void Exit();
  void Change();
  void Ranking();
  void Analysis();
  void TakeTresh();
  void Sensibility();
  void SaveF();
  void LoadF();
  void HLP();

  // A confirmation that asks nothing ("Function saved"): a few seconds in the
  // workspace's status line, or the old information box when the user keeps
  // those, as the main window does.
  void Confirm(const std::string& text);

  // The document's undo stack: the workspace's steps go on it, and its Undo
  // and Redo reach the steps made since it opened.
  QUndoStack& FunctionSteps() { return session_->FunctionSteps(); }
  // Save's work once the user has chosen to save: true when the functions were written.
  bool SaveFunctions();

  QAction* Command(int id) const;
  QMdiArea* Client() const { return client_; }
  QMdiSubWindow* WindowOf(int n) const;
  UtilityChart* Chart(int n) const { return session_->Chart(n); }
  int CritNumber() const { return session_->CritNumber; }

  std::string cFile;
  int CanExit = 0;

 public slots:
  // The print command of the workspace: prints the charts.
  void PrintFunction();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateChild(int n);
  void BuildMenu();
  void SetItem(int id, bool enabled);
  void SetText(int id, const char* text);
  void GreyForLoadedModel();
  void EndModification();
  QString TitleOf(int n) const;
  // Undo and Redo reach the steps made since the workspace opened only.
  void UndoHere();
  void RedoHere();
  void FollowStack();
  // The height the rows of iconized charts take at the bottom of the area.
  int IconRows(bool place);

  ProblemDocument& document_;
  FunctionEditSession* session_;
  QMdiArea* client_;
  CommandTable actions_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  // Where the stack stood when the workspace opened, and whether steps the
  // main window undid could then be redone (they are not the workspace's).
  int openIndex_ = 0;
  bool foreignRedo_ = false;
};

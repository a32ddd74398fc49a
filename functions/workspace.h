#pragma once
// The function workspace: a top-level frame holding one utility chart per
// criterion in use and, docked beside them, the inspector of the selected
// breakpoint, with the workspace's menus. What is edited and how is the edit
// session's; the frame lays the charts out for it (tiled, or one large with
// the others small beside it while one is modified), asks the user the
// choices of a transfer, and deletes itself on Exit. Every change is a step of
// the document's undo stack.
#include <QMainWindow>
#include <QPointer>
#include <QUndoStack>
#include <string>
#include <vector>

#include "desktop/command_table.h"
#include "functions/edit_session.h"

class FunctionInspector;
class Problem;
class ProblemDocument;
class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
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

class FunctionWorkspace : public QMainWindow, public ChartArrangement, public TransferChoices {
  Q_OBJECT

 public:
  // Edits the document's model; how it was fitted bounds the edits, and its
  // compensation setting averages the weights at once.
  explicit FunctionWorkspace(ProblemDocument& document, QWidget* parent = nullptr);
  ~FunctionWorkspace() override;

  FunctionEditSession& Session() { return *session_; }
  const FunctionEditSession& Session() const { return *session_; }
  Problem& Model() const;

  UtilityChart* Chart(int n) const;
  QMdiSubWindow* WindowOf(int n) const;
  int ChartCount() const { return session_->ChartCount(); }
  QDockWidget* InspectorDock() const { return dock_; }
  FunctionInspector* Inspector() const { return inspector_; }
  QAction* Command(int id) const;
  QMdiArea* Client() const { return client_; }

  // The commands of the menus.
  void Exit();
  void ToggleModify();
  void ShowRanking();
  void Analysis();
  void SetSensitivityValues();
  void ToggleSensitivity();
  // Save: true when the functions were written.
  bool SaveFunctions();
  void LoadFunctions();
  void PrintFunctions();
  void Help();
  // The Window arrangements.
  void Tile();
  void ArrangeIcons();

  // ChartArrangement: modification mode and a chart beside a dialog.
  void ToggleModification() override { ToggleModify(); }
  void RestoreLayout() override { Tile(); }
  bool ShowBeside(int n, QWidget* dialog) override;
  // TransferChoices: the compensation and transfer dialogs.
  int ChooseCompensation(const std::vector<int>& candidates, int dir) override;
  int ChooseTransfer(MaximumTransfer& table, int otherDir) override;

  // A confirmation that asks nothing ("Function saved"): a few seconds in the
  // workspace's status line, or the old information box when the user keeps
  // those, as the main window does.
  void Confirm(const std::string& text);

  // The document's undo stack: the workspace's steps go on it, and its Undo
  // and Redo reach the steps made since it opened.
  QUndoStack& FunctionSteps();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateChart(int n);
  void BuildMenu();
  void BuildExportMenu(QMenu* into);
  void BuildInspector();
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
  // The charts in the area: a grid, or the modified one large and the others beside it.
  void TileGrid(const std::vector<QMdiSubWindow*>& open, const QRect& area);
  void TileAround(QMdiSubWindow* modified, const std::vector<QMdiSubWindow*>& others, const QRect& area);

  ProblemDocument& document_;
  FunctionEditSession* session_;
  QMdiArea* client_;
  QDockWidget* dock_ = nullptr;
  FunctionInspector* inspector_ = nullptr;
  CommandTable actions_;
  std::vector<QPointer<UtilityChart>> charts_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  bool canExit_ = false;
  // Where the stack stood when the workspace opened, and whether steps the
  // main window undid could then be redone (they are not the workspace's).
  int openIndex_ = 0;
  bool foreignRedo_ = false;
};

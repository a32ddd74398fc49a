#pragma once
// The function workspace: a top-level frame holding one utility chart per
// criterion in use, with the workspace menu MENU_2. It edits the problem's
// model in place and deletes itself on Exit.
#include <QMainWindow>
#include <QUndoStack>
#include <functional>
#include <string>
#include <vector>

#include "solver/fitted_model.h"
#include "desktop/command_table.h"
#include "solver/function_edit.h"

class Problem;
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
}  // namespace menu2

struct ChartSlot {
  UtilityChart* Ptr = nullptr;
};

class FunctionWorkspace : public QMainWindow {
  Q_OBJECT

 public:
  // model: how the problem's model was fitted (its threshold bounds the edits,
  // its compensation setting averages the weights at once).
  FunctionWorkspace(Problem* problem, const std::string& fileName, ModelStatus status, QWidget* parent = nullptr,
                    const FittedModel& model = {});
  ~FunctionWorkspace() override;

  void OpenAll();
  void CreateChild();
  void DoTile();
  void HideCrit(int n);
  void ShowCrit(int n);
  void HideBesideActive();
  void GlobalUpdate();
  void CalcZONES();
  int AllowedFunction();
  void DoAverage();
  void ArrangeIcons();
  // Restores chart n and places it to the right of dialog, over the rest of
  // the client area (a candidate shown by a transfer dialog).
  UtilityChart* PlaceBeside(int n, QWidget* dialog);
  // Places a dialog of the workspace at the top left of the client area.
  void PlaceDialog(QWidget* dialog);

  // The commands of MENU_2.
  void Exit();
  void Change();
  void Ranking();
  void Analysis();
  void TakeTresh();
  void Sensibility();
  void SaveF();
  void LoadF();
  void HLP();

  // A breakpoint step or a transfer, one step of the undo stack: change runs
  // on the functions, and undo puts them back exactly.
  bool RecordFunctions(const QString& text, const std::function<void()>& change);
  QUndoStack& FunctionSteps() { return steps_; }
  // Save's work once the user has chosen to save: true when the functions were written.
  bool SaveFunctions();

  QAction* Command(int id) const;
  QMdiArea* Client() const { return client_; }
  QMdiSubWindow* WindowOf(int n) const;
  UtilityChart* Chart(int n) const;

  int CritToOpen = 0;
  int CritToChange = -1;
  int CritNumber;
  Problem* DataM;
  FittedModel model_;
  int ChangeOn = 0;
  int ZoneON = 0;
  // ActTresh, MINUT, MAXUT and ActKK: the acceptability bounds and the Kendall
  // reference value of the current breakpoint edit.
  FunctionBounds Bounds;
  std::vector<ChartSlot> Tab;
  std::string cFile;
  ModelStatus FS;
  int CanExit = 0;
  int ActChild = 0;

 public slots:
  // The print command of the workspace: prints the charts.
  void PrintFunction();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void SetItem(int id, bool enabled);
  void SetText(int id, const char* text);
  void GreyForLoadedModel();
  void EndModification();
  void TestDoTile();
  QString TitleOf(int n) const;
  void AddEditMenu(QMenuBar* bar);
  // After an undo or a redo: the utilities, the charts and an open panel follow.
  void FunctionsRestored();
  // Before Exit: false when the user keeps the workspace open.
  bool MaySetFunctionsAside();

  QMdiArea* client_;
  QUndoStack steps_;
  CommandTable actions_;
};

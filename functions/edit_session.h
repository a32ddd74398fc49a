#pragma once
// The state of a function workspace that its charts, panels and dialogs share:
// the model being edited, which chart is being modified and which breakpoint
// is open, the acceptability bounds with the Kendall reference that every
// change is judged against, and the undo steps. The charts and dialogs talk to
// the session; the workspace frame on top lays the charts out for it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <vector>

#include "model/model_status.h"
#include "model/problem_snapshot.h"
#include "solver/fitted_model.h"
#include "solver/function_edit.h"

class Problem;
class ProblemDocument;
class QWidget;
class UtilityChart;

// What the session asks of the window that shows its charts.
class ChartArrangement {
 public:
  virtual ~ChartArrangement() = default;
  // Switches modification mode on for the active chart, or off.
  virtual void ToggleModification() = 0;
  // Iconizes every chart but the one being modified.
  virtual void HideBesideModified() = 0;
  // Restores chart n and gives it the room beside dialog; the chart, or nullptr.
  virtual UtilityChart* ShowBeside(int n, QWidget* dialog) = 0;
};

class FunctionEditSession : public QObject {
  Q_OBJECT

 public:
  // Edits the model of the document (how it was fitted bounds the edits).
  explicit FunctionEditSession(ProblemDocument& document, QObject* parent = nullptr);

  void SetArrangement(ChartArrangement* arrangement) { arrangement_ = arrangement; }
  void AddChart(int n, UtilityChart* chart);
  UtilityChart* Chart(int n) const;
  int ChartCount() const { return static_cast<int>(charts_.size()); }

  // True when chart n is the one in modification mode.
  bool Modifying(int n) const { return ChangeOn == 1 && CritToChange == n; }

  // The acceptability test of the functions as last computed.
  int AllowedFunction();
  // The Kendall reference becomes the coefficient of the functions as they are now.
  float ResetKendallReference();
  // Repaints every chart.
  void GlobalUpdate();
  void CalcZONES();
  void DoAverage();
  // The model was loaded and not computed: nothing in it can be edited.
  void AdoptLoaded();

  // What the arrangement does for the charts and dialogs.
  void Change();
  void HideBesideActive();
  UtilityChart* PlaceBeside(int n, QWidget* dialog);

  // Runs change on the functions as one step of the document's undo stack
  // named text; steps with the same mergeKey (kNoMerge for none) that follow
  // one another are one step. true when something changed.
  bool RecordFunctions(const QString& text, const std::function<void()>& change, int mergeKey = -1);
  // Adds a change already made (a drag, from its start state) as one undo step.
  bool RecordMade(const QString& text, FunctionSnapshot before, int mergeKey = -1);
  // The document's undo stack, which the workspace's steps go on.
  QUndoStack& FunctionSteps();

  ProblemDocument& Document() const { return document_; }
  // How the model was fitted: the document's.
  const FittedModel& Fitted() const;

  // The merge key of the steps of breakpoint B of chart n.
  static int StepKey(int n, int B) { return 1 + n * 4096 + B; }

  Problem* DataM;
  ModelStatus FS;
  int CritNumber;
  int CritToChange = -1;
  int ChangeOn = 0;
  int ZoneON = 0;
  int ActChild = 0;
  // ActTresh, MINUT, MAXUT and ActKK.
  FunctionBounds Bounds;

 signals:
  // The functions were put back by an undo or a redo.
  void functionsRestored();

 private:
  void Restored();

  ProblemDocument& document_;
  ChartArrangement* arrangement_ = nullptr;
  std::vector<QPointer<UtilityChart>> charts_;
};

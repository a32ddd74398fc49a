#pragma once
// The one editing model of a function workspace: which chart is shown large
// (modification mode), the breakpoint selected, the utilities it can reach
// without breaking the Kendall rule, the step of the next press, the value
// being typed, Kendall's coefficient as the functions stand, the sensitivity
// zones and the previews of a transfer. The charts, the inspector and the
// dialogs observe its signals and send it commands; none of them calls
// another. Every change of the functions is one step of the document's undo
// stack.
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "model/model_status.h"
#include "model/problem_snapshot.h"
#include "solver/fitted_model.h"
#include "solver/function_edit.h"

class Criterion;
class Problem;
class ProblemDocument;
class QWidget;

// What the session asks of the window that lays out the charts.
class ChartArrangement {
 public:
  virtual ~ChartArrangement() = default;
  // Switches modification mode on for the active chart, or off.
  virtual void ToggleModification() = 0;
  // Gives every chart its place again after a dialog showed one beside it.
  virtual void RestoreLayout() = 0;
  // Shows chart n in the room beside dialog; false when there is no such chart.
  virtual bool ShowBeside(int n, QWidget* dialog) = 0;
};

// The choices a transfer between maxima asks of the user.
class TransferChoices {
 public:
  virtual ~TransferChoices() = default;
  // The criterion that compensates a fixed transfer of the selected maximum in
  // direction dir, among candidates; -1 when the user chooses none.
  virtual int ChooseCompensation(const std::vector<int>& candidates, int dir) = 0;
  // The entry of table to transfer with (its amount possibly lowered in the
  // table), otherDir being the other criterion's direction; -1 for none.
  virtual int ChooseTransfer(MaximumTransfer& table, int otherDir) = 0;
};

// The utilities a breakpoint can take.
struct UtilityRange {
  float low = 0;
  float high = 0;
  bool Holds(float u) const { return u >= low && u <= high; }
};

// The end of a range search: the far utility and the pixels of the gap it spans.
struct RangeEnd {
  float value = 0;
  int pixels = 0;
};

class FunctionEditSession : public QObject {
  Q_OBJECT

 public:
  // Edits the document's model (how it was fitted bounds the edits).
  explicit FunctionEditSession(ProblemDocument& document, QObject* parent = nullptr);
  ~FunctionEditSession() override;

  void SetArrangement(ChartArrangement* arrangement) { arrangement_ = arrangement; }
  void SetChoices(TransferChoices* choices) { choices_ = choices; }

  // --- the work edited
  ProblemDocument& Document() const { return document_; }
  Problem& Model() const;
  const FittedModel& Fitted() const;
  ModelStatus Status() const { return status_; }
  // A model loaded and not computed cannot be edited.
  bool Editable() const { return status_ != ModelStatus::Loaded; }
  // The charts: the criteria in use when the workspace opened.
  int ChartCount() const { return chartCount_; }
  const Criterion& CriterionOf(int chart) const;
  // True when chart n has a function to show: two breakpoints or more with their utilities.
  bool Charted(int chart) const;
  float MaximumOf(int chart) const;

  // --- modification mode (Modify / Done)
  int ModifiedChart() const { return modified_; }
  bool Modifying(int chart) const { return modified_ >= 0 && modified_ == chart; }
  void SetModifiedChart(int chart);
  // The chart that last had the keyboard focus or was activated.
  int ActiveChart() const { return active_; }
  void SetActiveChart(int chart);
  // A double click on chart: modification mode switches, or the loaded
  // model's message is shown.
  void RequestModification(int chart);

  // --- the selected breakpoint
  bool HasSelection() const { return selectedChart_ >= 0; }
  int SelectedChart() const { return selectedChart_; }
  int SelectedBreakpoint() const { return selectedBreakpoint_; }
  bool Selected(int chart, int breakpoint) const {
    return selectedChart_ == chart && selectedBreakpoint_ == breakpoint;
  }
  // The selected breakpoint is its criterion's maximum: its moves are transfers.
  bool MaximumSelected() const;
  // Selects breakpoint of chart: the edit opens, judged from the coefficient
  // of the functions as they are. false when it cannot be edited (breakpoint
  // 0, a loaded model).
  bool Select(int chart, int breakpoint);
  void ClearSelection();
  // Selects the breakpoint drawn next to the selected one of chart (side -1
  // left, 1 right), or the first from that side when none of chart is selected.
  void SelectBeside(int chart, int side);

  // --- what the selected breakpoint may do
  float Utility() const;
  // The utilities it can take at all: between its neighbours, within [0, 1].
  UtilityRange Limits() const;
  // The utilities it can take keeping Kendall's coefficient exactly and the
  // acceptability bounds: the range search both ways.
  UtilityRange Reach();
  // The utility one press moves it in direction dir: the user's step when one
  // is set, else one pixel's worth of the gap to its neighbour; the fixed
  // transfer for the maximum.
  float StepSize(int dir) const;
  bool StepTyped() const { return typedStep_ > 0; }
  // The step of the presses that follow; 0 goes back to one pixel's worth.
  void SetStep(float step);
  // Kendall's coefficient of the functions as they stand, and the value every change is judged against.
  float Kendall() const { return kendall_; }
  float KendallReference() const { return bounds_.kendallReference; }
  const FunctionBounds& Bounds() const { return bounds_; }
  // The Kendall reference becomes the coefficient of the functions as they are now.
  float ResetKendallReference();
  // New acceptability bounds of the reference alternatives' utilities.
  void SetUtilityBounds(std::optional<float> least, std::optional<float> most);
  // A utility being typed for the selected breakpoint, drawn until it is applied or dropped.
  std::optional<float> Pending() const { return pending_; }
  void SetPending(std::optional<float> value);
  // Asks whoever types utilities to take the keyboard (Enter, a double click).
  void RequestTyping();

  // --- commands on the selected breakpoint, each one undo step
  // Up (dir 1) or Down, times steps at once; on the maximum a fixed transfer.
  void Step(int dir, int times = 1);
  // A typed utility: set, or refused with the reason, nothing changed. true when set.
  bool Apply(float value);
  // The range search (Min/Max): the far end, or none when there is less than
  // a pixel of room. On the maximum it is the transfer search, whose dialog
  // makes the transfer, and the result is none.
  std::optional<RangeEnd> SearchRange(int dir);
  // The value picked in the range (the value dialog's Change).
  void SetUtility(float value);
  // Page Up, Page Down: to the end of the range search.
  void JumpToLimit(int dir);
  // Gives amount of the selected criterion's weight to chart other (a
  // negative amount takes it), refused with the reason when it lowers
  // Kendall's coefficient or leaves the bounds. true when made.
  bool TransferTo(int other, float amount);

  // --- a drag of the selected inner breakpoint: one undo step when it ends
  void BeginDrag();
  void DragTo(float utility);
  void EndDrag();
  bool Dragging() const { return dragging_; }
  // Where the breakpoint can go keeping the Kendall rule, from where the drag began.
  UtilityRange DragBand() const { return dragBand_; }

  // --- sensitivity zones
  bool ZonesShown() const { return zonesShown_; }
  void ShowZones(bool shown);
  void ComputeZones();
  float MaxZone(int chart) const;
  float MinZone(int chart) const;

  // The averaging of criteria without weight.
  void Average();
  // The functions were loaded, not calculated: nothing of them can be edited.
  void AdoptLoaded();

  // --- previews in a chart while a dialog shows a transfer
  enum class PreviewLook { kSolid, kDotted };
  // The previewed utilities of chart (empty when none) and how they are drawn.
  const std::vector<float>& Preview(int chart) const;
  PreviewLook PreviewLookOf(int chart) const;
  // chart's function with its maximum moved by d in direction dir; false, with
  // a beep, when the maximum would leave [0, 1].
  bool PreviewMaximum(int chart, int dir, float d);
  // Moves the shown preview's maximum by d.
  void MovePreview(int chart, int dir, float d);
  // chart's function with its maximum changed by delta, dotted.
  void PreviewChangedMaximum(int chart, float delta);
  void StopPreview(int chart);
  bool ShowBeside(int chart, QWidget* dialog);
  void RestoreLayout();

  // Says text in the status line (told).
  void Tell(const QString& text);

  // The height in pixels of utility 1 above the axis of chart: a pixel's
  // worth of a gap is measured in it.
  void SetChartHeight(int chart, int pixels);

 signals:
  // The utilities changed: an edit, a drag, an undo, another window.
  void functionsChanged();
  void selectionChanged();
  void activeChartChanged();
  void modificationChanged();
  void stepChanged();
  void pendingChanged();
  void dragChanged();
  void zonesChanged();
  void previewChanged(int chart);
  // The model was loaded: the commands that compute are gone.
  void statusChanged();
  // A word for the status line: a refusal and its reason, or what a command found.
  void told(const QString& text);
  // The user asks to type the selected breakpoint's utility.
  void typingRequested();

 private:
  Criterion& Edited();
  const Criterion& Edited() const;
  bool InnerSelected() const;
  int ChartHeight(int chart) const;
  // The pixels of the gap between the selected breakpoint and its neighbour in direction dir.
  int GapPixels(int dir) const;
  // One step of the selected inner breakpoint; true when it warned.
  bool StepOnce(int dir);
  // Puts the selected inner breakpoint at value under the rule of a step.
  StepResult Place(float value);
  void FixedTransfer(int dir);
  bool SearchTransfer(int dir);
  int StepKey() const;
  void FunctionsMoved();
  void AfterModelChange();
  void Restored();

  ProblemDocument& document_;
  ChartArrangement* arrangement_ = nullptr;
  TransferChoices* choices_ = nullptr;
  ModelStatus status_;
  int chartCount_ = 0;
  int modified_ = -1;
  int active_ = 0;
  int selectedChart_ = -1;
  int selectedBreakpoint_ = -1;
  float typedStep_ = 0;
  std::optional<float> pending_;
  FunctionBounds bounds_;
  float kendall_ = 0;
  std::optional<UtilityRange> reach_;
  bool dragging_ = false;
  bool dragMoved_ = false;
  bool dragWarned_ = false;
  UtilityRange dragBand_;
  std::optional<FunctionSnapshot> dragStart_;
  bool zonesShown_ = false;
  std::vector<float> maxZone_;
  std::vector<float> minZone_;
  std::vector<std::vector<float>> previews_;
  std::vector<PreviewLook> previewLooks_;
  std::vector<int> chartHeights_;
};

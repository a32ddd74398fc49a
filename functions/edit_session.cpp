/*
 * Keeps the state of editing a problem's utility functions on their charts: the selected
 * breakpoint, how far it may go, and the commands that move it. The model belongs to the document;
 * most commands hand it their change through RecordFunctions, while a drag writes directly and is
 * recorded when it ends. The document's signals lead back to AfterModelChange and Restored, which
 * refresh what is cached and tell the views. bounds_ holds the rules a move is judged by, and
 * reach_ caches a search that must be dropped when functions, rules or chart height change.
 * Previews are separate copies of the values.
 */
#include "functions/edit_session.h"

#include <algorithm>
#include <cmath>

#include "desktop/problem_document.h"
#include "desktop/undo_step.h"
#include "functions/utility_chart_painter.h"
#include "model/problem.h"
#include "port/messages.h"
#include "port/platform.h"

namespace {

constexpr const char* kLoadedNotCalculated = "Function loaded, not calculated. Option is not supported.";
// The height of utility 1 in a chart of 400 x 300 pixels, until a chart tells its own.
constexpr int kDefaultChartHeight = 257;
// Shift with an arrow key steps this many times.
constexpr int kLongStep = 10;

QString Utility3(float u) { return QString::number(u, 'f', 3); }

}  // namespace

FunctionEditSession::FunctionEditSession(ProblemDocument& document, QObject* parent)
    : QObject(parent),
      document_(document),
      status_(document.Status()),
      chartCount_(document.problem().criteriaInUse) {
  bounds_.threshold = ThresholdForStatus(status_, Fitted().threshold);
  bounds_.leastUtility = 0.0f;
  bounds_.mostUtility = 1.0f;
  bounds_.kendallReference = 1.0f;
  // Each per-chart vector is sized once, from the criteria in use when the session opens; a
  // negative count gives empty vectors.
  const auto charts = static_cast<size_t>(std::max(chartCount_, 0));
  maxZone_.assign(charts, 0.0f);
  minZone_.assign(charts, 0.0f);
  previews_.assign(charts, {});
  previewLooks_.assign(charts, PreviewLook::kSolid);
  chartHeights_.assign(charts, kDefaultChartHeight);
  kendall_ = CurrentKendall(Model());
  // Whatever changes the model (an edit here, an undo, another window), the
  // charts and the inspector read it afresh.
  connect(&document_, &ProblemDocument::modelChanged, this, &FunctionEditSession::AfterModelChange);
  connect(&document_, &ProblemDocument::restored, this, &FunctionEditSession::Restored);
}

FunctionEditSession::~FunctionEditSession() = default;

Problem& FunctionEditSession::Model() const { return document_.problem(); }

const FittedModel& FunctionEditSession::Fitted() const { return document_.Fit(); }

const Criterion& FunctionEditSession::CriterionOf(int chart) const { return Model().criteria[chart]; }

// The test to make before reading a chart's function. The index is checked against the model as
// well as the session's own count, because a change of the model may leave fewer criteria, and
// both checks come before CriterionOf, which does none.
bool FunctionEditSession::Charted(int chart) const {
  if (chart < 0 || chart >= chartCount_ || chart >= Model().criterionCount) return false;
  const Criterion& c = CriterionOf(chart);
  return c.Breaks >= 2 && c.utilities.count >= c.Breaks && c.breakpoints.count >= c.Breaks;
}

float FunctionEditSession::MaximumOf(int chart) const { return Charted(chart) ? MaximumUtility(CriterionOf(chart)) : 0.0f; }

// Needs a selection: without one selectedChart_ is -1, and the index is not checked here.
Criterion& FunctionEditSession::Edited() { return Model().criteria[selectedChart_]; }

const Criterion& FunctionEditSession::Edited() const { return CriterionOf(selectedChart_); }

// --- modification mode

void FunctionEditSession::SetModifiedChart(int chart) {
  // An index outside the charts becomes -1, which ends the mode. The active chart is set before
  // modificationChanged goes out, so listeners find both up to date.
  const int next = chart >= 0 && chart < chartCount_ ? chart : -1;
  if (next == modified_) return;
  modified_ = next;
  if (next >= 0) SetActiveChart(next);
  emit modificationChanged();
}

void FunctionEditSession::SetActiveChart(int chart) {
  if (chart < 0 || chart >= chartCount_ || chart == active_) return;
  active_ = chart;
  emit activeChartChanged();
}

void FunctionEditSession::RequestModification(int chart) {
  if (!Editable()) {
    ShowInfo(kLoadedNotCalculated);
    return;
  }
  SetActiveChart(chart);
  if (arrangement_) arrangement_->ToggleModification();
}

// --- the selection

bool FunctionEditSession::MaximumSelected() const {
  return HasSelection() && selectedBreakpoint_ == Edited().Breaks - 1;
}

bool FunctionEditSession::InnerSelected() const {
  return HasSelection() && selectedBreakpoint_ > 0 && selectedBreakpoint_ < Edited().Breaks - 1;
}

// Selecting the same breakpoint again keeps the typed step, the pending value and the Kendall
// reference. A new selection drops them all and takes a fresh reference before the signals go out.
bool FunctionEditSession::Select(int chart, int breakpoint) {
  if (!Editable() || !Charted(chart)) return false;
  // Breakpoint 0 holds utility 0 and cannot move.
  if (breakpoint <= 0 || breakpoint >= CriterionOf(chart).Breaks) return false;
  SetActiveChart(chart);
  if (Selected(chart, breakpoint)) return true;
  selectedChart_ = chart;
  selectedBreakpoint_ = breakpoint;
  typedStep_ = 0;
  pending_.reset();
  reach_.reset();
  // An edit is judged from where the functions are when it opens.
  ResetKendallReference();
  emit selectionChanged();
  emit stepChanged();
  return true;
}

void FunctionEditSession::ClearSelection() {
  // A drag is closed while its breakpoint is still selected, so what it moved is recorded.
  if (dragging_) EndDrag();
  if (!HasSelection()) return;
  selectedChart_ = selectedBreakpoint_ = -1;
  pending_.reset();
  reach_.reset();
  emit selectionChanged();
}

void FunctionEditSession::SelectBeside(int chart, int side) {
  if (!Charted(chart)) return;
  const Criterion& c = CriterionOf(chart);
  // Positions run left to right; breakpoint 0's position cannot be selected.
  const auto positionOf = [&c](int j) { return c.direction == 1 ? j : c.Breaks - 1 - j; };
  const int zeroAt = positionOf(0);
  // With nothing selected on this chart the walk starts just outside it. For a rising criterion
  // with side 1 it goes from -1 to 0, finds breakpoint 0 there and steps on to 1. For a falling
  // one with 4 breakpoints, breakpoint 0 stands at position 3, so the walk stops at position 0,
  // breakpoint 3.
  int position = selectedChart_ == chart ? positionOf(selectedBreakpoint_) : (side > 0 ? -1 : c.Breaks);
  do position += side;
  while (position == zeroAt);
  if (position < 0 || position >= c.Breaks) return;
  Select(chart, positionOf(position));  // the mapping is its own inverse
}

// --- what the selected breakpoint may do

float FunctionEditSession::Utility() const { return HasSelection() ? Edited().utilities[selectedBreakpoint_] : 0.0f; }

UtilityRange FunctionEditSession::Limits() const {
  if (!HasSelection()) return {};
  const Criterion& c = Edited();
  const int B = selectedBreakpoint_;
  if (B == c.Breaks - 1) return {0.0f, 1.0f};
  const float low = std::max(0.0f, c.utilities[B - 1]);
  return {low, std::max(low, std::min(1.0f, c.utilities[B + 1]))};
}

// How far an inner breakpoint can go each way under the rules in bounds_. An end the search does
// not find stays at the present utility, so the range always holds it. The result is kept in
// reach_ until something it depends on changes.
UtilityRange FunctionEditSession::Reach() {
  if (!InnerSelected()) return {Utility(), Utility()};
  if (reach_) return *reach_;
  const float u = Utility();
  UtilityRange range{u, u};
  float value = 0;
  if (FindRange(Model(), bounds_, selectedChart_, selectedBreakpoint_, kUp, GapPixels(kUp), value)) range.high = value;
  if (FindRange(Model(), bounds_, selectedChart_, selectedBreakpoint_, kDown, GapPixels(kDown), value)) range.low = value;
  // The search leaves the breakpoint as it was; the utilities are brought back to it.
  Model().ComputeUtilities();
  reach_ = range;
  return range;
}

int FunctionEditSession::ChartHeight(int chart) const {
  return chart >= 0 && chart < static_cast<int>(chartHeights_.size()) ? chartHeights_[static_cast<size_t>(chart)]
                                                                       : kDefaultChartHeight;
}

void FunctionEditSession::SetChartHeight(int chart, int pixels) {
  if (chart < 0 || chart >= static_cast<int>(chartHeights_.size()) || pixels <= 0) return;
  if (chartHeights_[static_cast<size_t>(chart)] == pixels) return;
  chartHeights_[static_cast<size_t>(chart)] = pixels;
  // Gaps are measured in pixels, so another height changes both the search and the step of the
  // selected breakpoint.
  if (chart == selectedChart_) {
    reach_.reset();
    emit stepChanged();
  }
}

// The distance in whole pixels to the neighbour on the side of dir, both drawn to the same maximum
// and height. It is 0 when no inner breakpoint is selected, and also when the two fall on the same
// pixel.
int FunctionEditSession::GapPixels(int dir) const {
  if (!InnerSelected()) return 0;
  const Criterion& c = Edited();
  const int B = selectedBreakpoint_;
  const int other = dir == kUp ? B + 1 : B - 1;
  const float maximum = MaximumUtility(c);
  const int height = ChartHeight(selectedChart_);
  return std::abs(UtilityHeight(c.utilities[other], maximum, height + 10) - UtilityHeight(c.utilities[B], maximum, height + 10));
}

// Without a typed step, one step is the utility of one pixel: a gap of 0.2 over 40 pixels gives
// 0.005. If the neighbour on that side is less than a pixel away, the scale is taken from the
// other side; if both are, the step is 0.
float FunctionEditSession::StepSize(int dir) const {
  if (!HasSelection()) return 0;
  // A step of the maximum is a transfer of a fixed amount.
  if (MaximumSelected()) return kFixedTransfer;
  if (typedStep_ > 0) return typedStep_;
  int pix = GapPixels(dir);
  float gap = NeighbourGap(Edited(), dir, selectedBreakpoint_);
  if (pix == 0) {
    pix = GapPixels(1 - dir);
    gap = NeighbourGap(Edited(), 1 - dir, selectedBreakpoint_);
  }
  return pix > 0 ? gap / static_cast<float>(pix) : 0.0f;
}

// Zero, a negative number, NaN or infinity clears the typed step, and StepSize goes back to the
// pixel's.
void FunctionEditSession::SetStep(float step) {
  const float typed = step > 0 && std::isfinite(step) ? step : 0.0f;
  if (typed == typedStep_) return;
  typedStep_ = typed;
  emit stepChanged();
}

// Moves the mark that later edits are measured against to the present coefficient. The cached
// reach was searched against the old mark, so it goes as well.
float FunctionEditSession::ResetKendallReference() {
  bounds_.kendallReference = CurrentKendall(Model());
  kendall_ = bounds_.kendallReference;
  reach_.reset();
  return bounds_.kendallReference;
}

// A bound not given keeps its value. Zones depend on the bounds, but are computed again only while
// they are shown.
void FunctionEditSession::SetUtilityBounds(std::optional<float> least, std::optional<float> most) {
  if (least) bounds_.leastUtility = *least;
  if (most) bounds_.mostUtility = *most;
  reach_.reset();
  if ((least || most) && zonesShown_) ComputeZones();
}

// Only an inner breakpoint can hold a pending value; in any other case the value is dropped.
// Setting the same value again sends no signal.
void FunctionEditSession::SetPending(std::optional<float> value) {
  if (!InnerSelected()) value.reset();
  if (pending_ == value) return;
  pending_ = value;
  emit pendingChanged();
}

void FunctionEditSession::RequestTyping() {
  if (HasSelection()) emit typingRequested();
}

// --- commands

int FunctionEditSession::StepKey() const {
  // Steps of an inner breakpoint that follow one another are one undo step; a
  // step of the maximum is a transfer of its own.
  return InnerSelected() ? 1 + selectedChart_ * 4096 + selectedBreakpoint_ : kNoMerge;
}

StepResult FunctionEditSession::Place(float value) {
  return PlaceBreakpoint(Model(), bounds_, selectedChart_, selectedBreakpoint_, value);
}

// The result tells whether the step was warned about, not whether it moved: a direction that is
// blocked also gives false.
bool FunctionEditSession::StepOnce(int dir) {
  const int B = selectedBreakpoint_;
  if (!CanMove(Edited(), dir, B)) return false;
  StepResult step;
  if (typedStep_ > 0) {
    // The user's step, held between the neighbours as the pixel's step is.
    const float u = Edited().utilities[B];
    step = Place(dir == kUp ? u + typedStep_ : u - typedStep_);
  } else {
    step = StepBreakpoint(Model(), bounds_, selectedChart_, B, dir, GapPixels(dir));
  }
  if (step.moved) kendall_ = step.kendall;
  return step.warned != 0;
}

void FunctionEditSession::Step(int dir, int times) {
  if (!HasSelection()) return;
  // The maximum makes one transfer whatever times says, since FixedTransfer may ask the user for
  // the other criterion.
  if (MaximumSelected()) {
    document_.RecordFunctions(tr("Transfer"), [&] { FixedTransfer(dir); }, kNoMerge);
    return;
  }
  bool warned = false;
  document_.RecordFunctions(dir == kUp ? tr("Step up") : tr("Step down"), [&] {
    // All the steps of one call lie in one recorded change. StepOnce stands left of the || so that
    // it still runs after an earlier step has set warned.
    for (int k = 0; k < std::max(times, 1); ++k) warned = StepOnce(dir) || warned;
  }, StepKey());
  // A step that lowers the coefficient or leaves the bounds stays, with a beep.
  if (warned) {
    kor::CurrentPlatform().Beep(0);
    Tell(tr("Kendall's coefficient is now %1.").arg(Utility3(kendall_)));
  }
  emit stepChanged();
}

// Sets a typed utility only if it keeps every rule, where Step lets a move stand and beeps. The
// value is tried in the model itself, judged, and taken out again before the decision.
bool FunctionEditSession::Apply(float value) {
  pending_.reset();
  emit pendingChanged();
  if (!InnerSelected()) {
    Tell(MaximumSelected() ? tr("The maximum moves only with another criterion's: use Up, Down or a transfer.")
                           : tr("Select a breakpoint first."));
    return false;
  }
  const UtilityRange limits = Limits();
  if (!std::isfinite(value) || !limits.Holds(value)) {
    Tell(tr("%1 is not between the neighbours' utilities %2 and %3: nothing changed.")
             .arg(Utility3(value), Utility3(limits.low), Utility3(limits.high)));
    return false;
  }
  float& u = Edited().utilities[selectedBreakpoint_];
  const float before = u;
  u = value;
  const float kendall = CurrentKendall(Model());
  const bool allowed = AllowedFunction(Model(), bounds_) == 1;
  // The old value goes back before any return, so a refusal changes nothing and an accepted edit
  // is recorded starting from the old function.
  u = before;
  Model().ComputeUtilities();
  // Only a fall is refused; an equal coefficient passes.
  if (bounds_.kendallReference > kendall) {
    Tell(tr("%1 would lower Kendall's coefficient from %2 to %3: nothing changed.")
             .arg(Utility3(value), Utility3(bounds_.kendallReference), Utility3(kendall)));
    return false;
  }
  if (!allowed) {
    Tell(tr("%1 would take the reference alternatives' utilities beyond their acceptable bounds: nothing changed.")
             .arg(Utility3(value)));
    return false;
  }
  document_.RecordFunctions(tr("Set utility"), [&] { u = value; }, kNoMerge);
  return true;
}

// For an inner breakpoint this only finds the end of the range and leaves the move to the caller.
// For the maximum it carries out the transfer itself and returns nullopt, so an empty result does
// not always mean that nothing happened.
std::optional<RangeEnd> FunctionEditSession::SearchRange(int dir) {
  if (!HasSelection()) return std::nullopt;
  if (MaximumSelected()) {
    bool moved = false;
    document_.RecordFunctions(tr("Transfer"), [&] { moved = SearchTransfer(dir); }, kNoMerge);
    if (moved && zonesShown_) ComputeZones();
    return std::nullopt;
  }
  if (!CanMove(Edited(), dir, selectedBreakpoint_)) return std::nullopt;
  RangeEnd end;
  end.pixels = GapPixels(dir);
  kor::WaitCursor wait;
  const int found = FindRange(Model(), bounds_, selectedChart_, selectedBreakpoint_, dir, end.pixels, end.value);
  Model().ComputeUtilities();
  if (!found) {
    Tell(dir == kUp ? tr("The breakpoint has less than a pixel of room upwards that keeps Kendall's coefficient.")
                    : tr("The breakpoint has less than a pixel of room downwards that keeps Kendall's coefficient."));
    return std::nullopt;
  }
  return end;
}

// Takes the value as given, without the tests of Apply; JumpToLimit passes one that SearchRange
// has found.
void FunctionEditSession::SetUtility(float value) {
  if (!InnerSelected()) return;
  document_.RecordFunctions(tr("Set utility"), [&] { Edited().utilities[selectedBreakpoint_] = value; }, kNoMerge);
}

void FunctionEditSession::JumpToLimit(int dir) {
  if (!HasSelection()) return;
  const std::optional<RangeEnd> end = SearchRange(dir);
  if (end) SetUtility(end->value);
}

void FunctionEditSession::FixedTransfer(int dir) {
  const std::vector<int> candidates = FixedTransferCandidates(Model(), bounds_, selectedChart_, dir);
  if (candidates.empty()) {
    Tell(tr("No other criterion can compensate 0.01 without lowering Kendall's coefficient."));
    return;
  }
  // Without someone to ask, the answer is -1 and no transfer is made, as when the user cancels.
  const int chosen = choices_ ? choices_->ChooseCompensation(candidates, dir) : -1;
  if (chosen >= 0) TransferMax(Model(), selectedChart_, chosen, dir, kFixedTransfer);
}

bool FunctionEditSession::SearchTransfer(int dir) {
  MaximumTransfer table;
  {
    // The block ends the wait cursor before the user is asked to choose.
    kor::WaitCursor wait;
    table = SearchTransfers(Model(), bounds_, selectedChart_, dir, chartCount_);
  }
  if (table.Count() == 0) {
    Tell(tr("No transfer of 0.01 or more keeps Kendall's coefficient."));
    return false;
  }
  // The chooser is given the opposite direction, the one in which the other criterion's maximum
  // moves.
  const int chosen = choices_ ? choices_->ChooseTransfer(table, 1 - dir) : -1;
  if (chosen < 0 || chosen >= table.Count()) return false;
  const size_t k = static_cast<size_t>(chosen);
  return TransferMax(Model(), selectedChart_, table.criterion[k], dir, table.amount[k]) == 1;
}

// A positive amount is given away by the selected criterion: 0.05 lowers its maximum by that much
// in favour of other, and -0.05 takes it back the other way. The transfer is made first and judged
// afterwards, all within one recorded change.
bool FunctionEditSession::TransferTo(int other, float amount) {
  if (!HasSelection() || other == selectedChart_ || !Charted(other) || !(amount != 0) || !std::isfinite(amount)) {
    Tell(tr("Choose another criterion and an amount."));
    return false;
  }
  const int dir = amount > 0 ? kDown : kUp;  // this criterion's maximum falls when it gives
  const float d = std::abs(amount);
  // The measure here is the coefficient just before the transfer, not the reference kept in
  // bounds_.
  const float before = CurrentKendall(Model());
  QString refusal;
  bool made = false;
  document_.RecordFunctions(tr("Transfer"), [&] {
    const FunctionSnapshot start = FunctionSnapshot::Of(Model());
    if (!TransferMax(Model(), selectedChart_, other, dir, d)) {
      refusal = tr("A transfer of %1 would take a maximum outside 0 to 1: nothing changed.").arg(Utility3(d));
      return;
    }
    const float kendall = CurrentKendall(Model());
    if (kendall < before) {
      refusal = tr("The transfer would lower Kendall's coefficient from %1 to %2: nothing changed.")
                    .arg(Utility3(before), Utility3(kendall));
    } else if (AllowedFunction(Model(), bounds_) != 1) {
      refusal = tr("The transfer would take the reference alternatives' utilities beyond their acceptable bounds: "
                   "nothing changed.");
    } else {
      made = true;
      return;
    }
    // Every refusal after the transfer ends here. The snapshot brings back the functions, and the
    // utilities are then computed again to match them.
    start.RestoreInto(Model());
    Model().ComputeUtilities();
  }, kNoMerge);
  if (!made) Tell(refusal);
  return made;
}

// --- a drag

void FunctionEditSession::BeginDrag() {
  if (!InnerSelected() || dragging_) return;
  dragStart_ = FunctionSnapshot::Of(Model());
  // The band is fixed at the start of the drag, since DragTo drops reach_ at each move.
  dragBand_ = Reach();
  dragging_ = true;
  dragMoved_ = dragWarned_ = false;
  emit dragChanged();
}

// Writes to the model without telling the document, so that a drag makes one undo step and not one
// for each mouse move. That is why functionsChanged is sent from here.
void FunctionEditSession::DragTo(float utility) {
  if (!dragging_ || !InnerSelected()) return;
  const StepResult result = Place(utility);
  if (!result.moved) return;
  kendall_ = result.kendall;
  dragMoved_ = true;
  reach_.reset();
  // A drag beeps once, when it first leaves the Kendall rule.
  if (result.warned && !dragWarned_) {
    dragWarned_ = true;
    kor::CurrentPlatform().Beep(0);
  }
  if (result.warned) Tell(tr("Kendall's coefficient is now %1.").arg(Utility3(kendall_)));
  emit functionsChanged();
}

void FunctionEditSession::EndDrag() {
  if (!dragging_) return;
  // The flag is cleared and the snapshot taken out before the recording, so a call back into the
  // session meanwhile finds no drag to end. A drag that moved nothing is not recorded.
  dragging_ = false;
  std::optional<FunctionSnapshot> start = std::move(dragStart_);
  dragStart_.reset();
  if (dragMoved_ && start) document_.RecordFunctionsMade(tr("Drag breakpoint"), std::move(*start), kNoMerge);
  emit dragChanged();
}

// --- zones and averaging

void FunctionEditSession::ShowZones(bool shown) {
  zonesShown_ = shown;
  // ComputeZones sends zonesChanged itself, so only hiding has to send it here.
  if (shown)
    ComputeZones();
  else
    emit zonesChanged();
}

void FunctionEditSession::ComputeZones() {
  {
    kor::WaitCursor wait;
    CalcZones(Model(), bounds_, chartCount_, maxZone_, minZone_);
  }
  Model().ComputeUtilities();
  emit zonesChanged();
}

float FunctionEditSession::MaxZone(int chart) const {
  return chart >= 0 && chart < static_cast<int>(maxZone_.size()) ? maxZone_[static_cast<size_t>(chart)] : 0.0f;
}

float FunctionEditSession::MinZone(int chart) const {
  return chart >= 0 && chart < static_cast<int>(minZone_.size()) ? minZone_[static_cast<size_t>(chart)] : 0.0f;
}

void FunctionEditSession::Average() {
  // The maximum is read anew in each round, so what an earlier round changed counts in the later
  // tests.
  for (int i = 0; i < chartCount_; ++i)
    if (Charted(i) && MaximumOf(i) < kAverageBelow) AverageCriterion(Model(), bounds_, i, chartCount_);
}

// The selection goes first, and with it any open drag, before the status changes. Previews belong
// to the functions that were there before, so they are emptied, and functionsChanged has the
// charts read everything again.
void FunctionEditSession::AdoptLoaded() {
  ClearSelection();
  status_ = ModelStatus::Loaded;
  zonesShown_ = false;
  for (size_t i = 0; i < previews_.size(); ++i) previews_[i].clear();
  emit zonesChanged();
  emit statusChanged();
  emit functionsChanged();
}

// --- previews

const std::vector<float>& FunctionEditSession::Preview(int chart) const {
  // Lives as long as the program, so that a reference can be returned for an index outside the
  // charts.
  static const std::vector<float> kNone;
  return chart >= 0 && chart < static_cast<int>(previews_.size()) ? previews_[static_cast<size_t>(chart)] : kNone;
}

FunctionEditSession::PreviewLook FunctionEditSession::PreviewLookOf(int chart) const {
  return chart >= 0 && chart < static_cast<int>(previewLooks_.size()) ? previewLooks_[static_cast<size_t>(chart)]
                                                                      : PreviewLook::kSolid;
}

namespace {
// The function of c with its maximum at N, the breakpoints above it held at N.
std::vector<float> WithMaximum(const Criterion& c, float N) {
  std::vector<float> values(c.utilities.elements, c.utilities.elements + c.Breaks);
  // Lowering {0, 0.2, 0.4, 0.5} to a maximum of 0.3 gives {0, 0.2, 0.3, 0.3}, so the function
  // never falls from its last but one breakpoint to its last.
  for (int i = 0; i + 1 < c.Breaks; ++i) values[static_cast<size_t>(i)] = std::min(values[static_cast<size_t>(i)], N);
  values.back() = N;
  return values;
}
// Only the end that the move heads for is tested.
bool MaximumFits(int dir, float N) { return dir == kUp ? N <= 1.0f : N >= 0.0f; }
}  // namespace

// Starts from the model's maximum, where MovePreview goes on from the one already previewed. A
// maximum outside 0 to 1 beeps and leaves any earlier preview standing.
bool FunctionEditSession::PreviewMaximum(int chart, int dir, float d) {
  if (!Charted(chart)) return false;
  const float M = MaximumOf(chart);
  const float N = dir == kUp ? M + d : M - d;
  if (!MaximumFits(dir, N)) {
    kor::CurrentPlatform().Beep(0);
    return false;
  }
  previews_[static_cast<size_t>(chart)] = WithMaximum(CriterionOf(chart), N);
  previewLooks_[static_cast<size_t>(chart)] = PreviewLook::kSolid;
  emit previewChanged(chart);
  return true;
}

void FunctionEditSession::MovePreview(int chart, int dir, float d) {
  if (!Charted(chart) || previews_[static_cast<size_t>(chart)].empty()) return;
  const float M = previews_[static_cast<size_t>(chart)].back();
  const float N = dir == kUp ? M + d : M - d;
  if (!MaximumFits(dir, N)) {
    kor::CurrentPlatform().Beep(0);
    return;
  }
  // Built again from the model's function rather than from the last preview, so breakpoints that
  // were pressed down rise again: {0, 0.2, 0.4, 0.5} previewed at 0.3 and moved up by 0.1 shows
  // {0, 0.2, 0.4, 0.4}.
  previews_[static_cast<size_t>(chart)] = WithMaximum(CriterionOf(chart), N);
  emit previewChanged(chart);
}

void FunctionEditSession::PreviewChangedMaximum(int chart, float delta) {
  if (!Charted(chart)) return;
  const Criterion& c = CriterionOf(chart);
  std::vector<float> values(c.utilities.elements, c.utilities.elements + c.Breaks);
  const float changed = values.back() + delta;
  // A rise past 1 leaves the values as they are, so the preview shows the present function. A rise
  // moves the last breakpoint alone, while a fall also presses down those above it.
  if (delta > 0) {
    if (changed <= 1.0f) values.back() = changed;
  } else if (delta < 0) {
    // Breakpoint 0 keeps its utility; those above the new maximum come down to it.
    values = WithMaximum(c, changed);
    values.front() = c.utilities[0];
  }
  previews_[static_cast<size_t>(chart)] = values;
  previewLooks_[static_cast<size_t>(chart)] = PreviewLook::kDotted;
  emit previewChanged(chart);
}

// An index of -1 or a chart without a preview is passed over without a signal, so a caller need
// not know whether one is shown.
void FunctionEditSession::StopPreview(int chart) {
  if (chart < 0 || chart >= static_cast<int>(previews_.size()) || previews_[static_cast<size_t>(chart)].empty()) return;
  previews_[static_cast<size_t>(chart)].clear();
  emit previewChanged(chart);
}

bool FunctionEditSession::ShowBeside(int chart, QWidget* dialog) {
  return arrangement_ && arrangement_->ShowBeside(chart, dialog);
}

void FunctionEditSession::RestoreLayout() {
  if (arrangement_) arrangement_->RestoreLayout();
}

// --- following the document

void FunctionEditSession::AfterModelChange() {
  // A criterion loaded with other breakpoints leaves no selection on it.
  if (HasSelection() && (!Charted(selectedChart_) || selectedBreakpoint_ >= Edited().Breaks)) ClearSelection();
  FunctionsMoved();
}

// The caches are refreshed before the signals, because listeners read them. The Kendall reference
// stays as it was, so further edits of the same breakpoint are still judged from where the first
// began.
void FunctionEditSession::FunctionsMoved() {
  reach_.reset();
  kendall_ = CurrentKendall(Model());
  emit functionsChanged();
  emit stepChanged();
}

void FunctionEditSession::Restored() {
  // The functions put back are judged from where they are, as when an edit opens.
  ResetKendallReference();
  FunctionsMoved();
  // What the status line said of the step undone or redone no longer holds.
  emit told(QString());
}

// An empty text clears the status line, as Restored does on purpose, so it is not passed on from
// here.
void FunctionEditSession::Tell(const QString& text) {
  if (!text.isEmpty()) emit told(text);
}

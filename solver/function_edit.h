#pragma once
#include "model/model_status.h"
// Changing an accepted model's marginal utility functions within bounds that
// keep it consistent: stepping and range search of an inner breakpoint,
// transfers of utility between the maxima of two criteria, averaging of
// criteria without weight and the sensitivity zones. The workspace's charts
// call these with their criterion's index; the criteria in use are at the
// front of Problem::criteria, so a chart's number is its criterion's index.
#include <vector>

class Criterion;
class Problem;

// The fixed transfer of "Up"/"Down" on the last breakpoint (single precision).
inline constexpr float kFixedTransfer = 0.01f;
// The smallest transfer worth offering and the smallest bisection step.
inline constexpr double kSmallestTransfer = 0.01;
// Maxima below this get weight from another criterion when averaging.
inline constexpr float kAverageBelow = 0.01f;

// Directions: of a breakpoint (1 up, 0 down) and of a transfer as seen by the
// criterion that runs it (1 its maximum rises and the other's falls, 0 the reverse).
inline constexpr int kUp = 1;
inline constexpr int kDown = 0;

// What the reference alternatives' utilities must keep while the Kendall
// reference ActKK is exactly 1.
struct FunctionBounds {
  float ActTresh = 0;  // the smallest gap between consecutive distinct utilities
  float MINUT = 0;     // lower bound of the least preferred alternative's utility
  float MAXUT = 1;     // upper bound of the most preferred alternative's utility
  float ActKK = 1;     // Kendall reference value of the current edit
};

// ActTresh for a model status: the user's threshold, the default threshold, or
// 0 for a model from the intensities or loaded and not computed.
float ThresholdForStatus(ModelStatus status, float userThreshold);

// 1 when the utilities as last computed are acceptable under bounds.
int AllowedFunction(Problem& problem, const FunctionBounds& bounds);
// Kendall's coefficient of the current functions (the utilities recomputed first).
float CurrentKendall(Problem& problem);
// The utility at the last breakpoint: the criterion's weight.
float MaxUT(const Criterion& criterion);

// 1 when breakpoint B can move in direction dir without passing a neighbour.
int CanMove(const Criterion& criterion, int dir, int B);
// Utility between inner breakpoint B and its neighbour in direction dir.
float NeighbourGap(const Criterion& criterion, int dir, int B);

struct StepResult {
  int moved = 0;   // 0: nothing happened
  int warned = 0;  // the step lowered the coefficient or left the bounds: the caller beeps
  float kendall = 0;
};
// One step of inner breakpoint B by the utility of one of the pix pixels of
// the gap to its neighbour; a step that warns lowers bounds.ActKK to the
// coefficient reached and says so (warned). The step stays in every case.
StepResult StepBreakpoint(Problem& problem, FunctionBounds& bounds, int crit, int B, int dir, int pix);

// Puts inner breakpoint B at value, held between its neighbours and within
// [0, 1] (a drag or a typed utility); moved is 0 when the breakpoint stays. The
// rule of a step applies: a result that lowers the coefficient or leaves the
// bounds lowers bounds.ActKK and sets warned, and the caller gives the warning.
StepResult PlaceBreakpoint(Problem& problem, FunctionBounds& bounds, int crit, int B, float value);

// The widest move of inner breakpoint B in direction dir that keeps the
// coefficient exactly and the bounds; pix is the gap to the neighbour in
// pixels, the precision of the search. 1 with value = the far end when the
// range is at least one pixel's worth. The breakpoint is left as it was.
int FindRange(Problem& problem, const FunctionBounds& bounds, int crit, int B, int dir, int pix, float& value);

// Moves the criterion's maximum by d (dir 1 up, 0 down), clipping the inner
// breakpoints to a lower maximum; 0, with nothing changed, when the maximum
// would leave [0, 1]. saved, when given, receives the utilities before the move.
int MoveMax(Criterion& criterion, int dir, float d, std::vector<float>* saved = nullptr);
// Moves crit's maximum by d in direction dir and other's by d the other way;
// 1 when both moved, else 0 with nothing changed.
int TransferMax(Problem& problem, int crit, int other, int dir, float d);

// The criteria in use that can compensate a fixed transfer of 0.01 of crit's
// maximum in direction dir with the coefficient at least as high and the
// functions acceptable, in increasing order. The functions are left as they were.
std::vector<int> FixedTransferCandidates(Problem& problem, const FunctionBounds& bounds, int crit, int dir);

// One candidate of a transfer search.
struct MaximumTransfer {
  std::vector<float> DeltaUT;  // the amount that can move with each candidate
  std::vector<int> alternativeIndex;  // the candidate's criterion (its chart number)
  int Count() const { return static_cast<int>(DeltaUT.size()); }
};
// For every other chart of the charts first criteria, the largest transfer of
// at least 0.01 with crit in direction dir that keeps the coefficient from
// falling and the functions acceptable. The functions are left as they were.
MaximumTransfer SearchTransfers(Problem& problem, const FunctionBounds& bounds, int crit, int dir, int charts);

// Gives weight to crit from the criterion with the largest possible transfer
// (half of it when that criterion would keep no more than it gives); 1 when a
// transfer was made.
int AverageCriterion(Problem& problem, const FunctionBounds& bounds, int crit, int charts);

// How far each chart's maximum can rise (maxZone) and fall (minZone) with one
// other criterion's maximum moving the other way; 0 where no transfer of at
// least 0.01 passes. The charts' searches run on up to jobs threads (0: one
// per core for a large ranking, in turn for a small one), the same zones
// whatever the count.
void CalcZones(Problem& problem, const FunctionBounds& bounds, int charts, std::vector<float>& maxZone,
               std::vector<float>& minZone, int jobs = 0);

// The values a value dialog offers between the current utility fOld and the
// end of the range fNew in nPix steps, the smaller first; the last is exactly
// the larger end. Empty when there is nothing to offer.
std::vector<float> JumpValues(float fOld, float fNew, int nPix, int lDir);

// Whole hundredths as the transfer and bounds dialogs count them.
int FloorHundredths(float value);
int NearestHundredths(float value);
// The amount a transfer dialog hands back for scroll position pos of the range
// 0 ... floor(full * 100), dir being the other criterion's direction; 0 for no change.
float ChosenTransferAmount(int dir, int pos, float full);

/*
 * Changes the breakpoint values of criteria's utility functions in place and judges each change by
 * recomputing the ranking's Kendall and testing the bounds. Single breakpoints move between their
 * neighbours; a transfer raises one criterion's maximum and lowers another's by the same amount.
 * The range and transfer searches try values on the live rows and put the old ones back, so a
 * problem can serve only one search at a time. CalcZones gathers the transfer searches of all
 * charts, on copies of the problem when they run in parallel.
 */
#include "solver/function_edit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "model/problem.h"
#include "model/problem_snapshot.h"

namespace {

constexpr float kDefaultThreshold = 0.001f;

std::vector<float> CopyOf(const Criterion& c) {
  return std::vector<float>(c.utilities.Row, c.utilities.Row + c.utilities.VarNumber);
}

void Restore(Criterion& c, const std::vector<float>& saved) {
  for (int i = 0; i < c.utilities.VarNumber && i < static_cast<int>(saved.size()); ++i) c.utilities.Row[i] = saved[i];
}

int Last(const Criterion& c) { return c.Breaks - 1; }

// Asks for exactly the reference Kendall, so a better one fails too, unlike the transfer searches,
// which accept any value not below their start. The argument has to come from a fresh
// CurrentKendall, because AllowedFunction reads the utilities that call computes.
bool Passes(Problem& problem, const FunctionBounds& bounds, float kendall, float reference) {
  return kendall == reference && AllowedFunction(problem, bounds) == 1;
}

// Room for crit's maximum to move in direction dir.
float RoomOf(const Criterion& c, int dir) { return dir == kUp ? 1.0f - MaxUT(c) : MaxUT(c); }

// The largest transfer with other that the bisection finds, 0 when none passes.
float BestTransferWith(Problem& problem, const FunctionBounds& bounds, int crit, int other, int dir, float room1,
                       float begK) {
  Criterion& own = problem.criteria[crit];
  Criterion& that = problem.criteria[other];
  // The amount is limited by whichever criterion has less room. The opposite direction is written
  // 1 - dir, which relies on kUp and kDown adding up to 1.
  const float MAXdUT = std::min(room1, RoomOf(that, 1 - dir));
  float Good = 0;
  // Halving an endless room never gets below the smallest transfer.
  if (!(MAXdUT >= kSmallestTransfer) || !std::isfinite(MAXdUT)) return Good;
  // Act is the amount tried and dUT the step. From 0.4: a failure tries 0.2, a pass there tries
  // 0.3, a failure there 0.25. Each probe after a pass stays above Good, so a later pass can only
  // enlarge it.
  float Act = MAXdUT, dUT = MAXdUT;
  bool Found = false;
  while (dUT >= kSmallestTransfer && !Found) {
    bool Inside = false;
    std::vector<float> ownSaved;
    if (MoveMax(own, dir, Act, &ownSaved)) {
      std::vector<float> thatSaved;
      if (MoveMax(that, 1 - dir, Act, &thatSaved)) {
        const float K = CurrentKendall(problem);
        Inside = true;
        if (K >= begK && AllowedFunction(problem, bounds) == 1) {
          Good = Act;
          // The comparison is exact because the first probe is MAXdUT itself. If the whole room
          // passes, nothing larger is possible and the search ends.
          if (Act == MAXdUT) {
            Found = true;
          } else {
            dUT = dUT / 2;
            Act = Act + dUT;
          }
        } else {
          Inside = false;
        }
        // Undone after a pass as well, since the search only measures. Only the rows are put back;
        // the utilities follow at the next CurrentKendall.
        Restore(that, thatSaved);
      }
      Restore(own, ownSaved);
    }
    if (!Inside) {
      dUT = dUT / 2;
      Act = Act - dUT;
    }
  }
  return Good;
}

}  // namespace

float ThresholdForStatus(ModelStatus status, float userThreshold) {
  if (status == ModelStatus::UserThreshold) return userThreshold;
  if (status == ModelStatus::DefaultThreshold) return kDefaultThreshold;
  return 0.0f;
}

// The bounds count only while ActKK is exactly 1: with 0.95 every function is allowed. At 1, the
// threshold may not exceed the ranking's MaxThreshold and the utilities must lie within MINUT to
// MAXUT.
int AllowedFunction(Problem& problem, const FunctionBounds& bounds) {
  float Min = 0, Max = 0;
  problem.ranking.UtilityRange(Min, Max);
  if (bounds.ActKK != 1.0f) return 1;
  if (bounds.ActTresh > problem.ranking.MaxThreshold() || bounds.MINUT > Min || bounds.MAXUT < Max) return 0;
  return 1;
}

float CurrentKendall(Problem& problem) {
  problem.ComputeUtilities();
  return problem.ranking.Kendall();
}

float MaxUT(const Criterion& criterion) {
  return criterion.Breaks > 0 && criterion.utilities.VarNumber >= criterion.Breaks ? criterion.utilities.Row[Last(criterion)]
                                                                                  : 0.0f;
}

// Keeps the function from decreasing: a breakpoint level with its neighbour cannot move towards
// it, and breakpoint 0 never moves. The last one may always go up here, as it has no upper
// neighbour; MoveMax holds it to 1.
int CanMove(const Criterion& c, int dir, int B) {
  if (B <= 0 || B > Last(c)) return 0;
  const float* u = c.utilities.Row;
  if (dir == kUp) return B == Last(c) || u[B] < u[B + 1] ? 1 : 0;
  return u[B - 1] < u[B] ? 1 : 0;
}

float NeighbourGap(const Criterion& c, int dir, int B) {
  const float* u = c.utilities.Row;
  return dir == kUp ? u[B + 1] - u[B] : u[B] - u[B - 1];
}

StepResult StepBreakpoint(Problem& problem, FunctionBounds& bounds, int crit, int B, int dir, int pix) {
  StepResult result;
  Criterion& c = problem.criteria[crit];
  // CanMove accepts the last breakpoint upwards, so it is excluded separately; NeighbourGap would
  // otherwise read beyond it.
  if (B >= Last(c) || !CanMove(c, dir, B) || pix == 0) return result;
  // The step is a share of the gap left now, so repeated steps shrink: with pix 4, a gap of 0.4
  // gives 0.1, and the remaining 0.3 gives 0.075.
  const float step = NeighbourGap(c, dir, B) / static_cast<float>(pix);
  float& u = c.utilities.Row[B];
  // Rounding of the step never carries the breakpoint past its neighbour.
  if (dir == kUp)
    u = std::min({u + step, 1.0f, c.utilities.Row[B + 1]});
  else
    u = std::max({u - step, 0.0f, c.utilities.Row[B - 1]});
  result.moved = 1;
  result.kendall = CurrentKendall(problem);
  // The move stays even when it warns. ActKK follows Kendall down, so the same loss warns once; a
  // later rise does not lift it again.
  if (bounds.ActKK > result.kendall || AllowedFunction(problem, bounds) == 0) {
    bounds.ActKK = result.kendall;
    result.warned = 1;
  }
  return result;
}

StepResult PlaceBreakpoint(Problem& problem, FunctionBounds& bounds, int crit, int B, float value) {
  StepResult result;
  Criterion& c = problem.criteria[crit];
  if (B <= 0 || B >= Last(c)) return result;
  float& u = c.utilities.Row[B];
  const float low = std::max(0.0f, c.utilities.Row[B - 1]);
  // std::clamp is undefined when its lower limit exceeds the upper one, hence high is never below
  // low.
  const float high = std::max(low, std::min(1.0f, c.utilities.Row[B + 1]));
  const float held = std::clamp(value, low, high);
  if (held == u) return result;
  u = held;
  result.moved = 1;
  result.kendall = CurrentKendall(problem);
  if (bounds.ActKK > result.kendall || AllowedFunction(problem, bounds) == 0) {
    bounds.ActKK = result.kendall;
    result.warned = 1;
  }
  return result;
}

// Writes value only when it returns 1, and leaves the breakpoint where it was in either case.
int FindRange(Problem& problem, const FunctionBounds& bounds, int crit, int B, int dir, int pix, float& value) {
  Criterion& c = problem.criteria[crit];
  if (B >= Last(c) || !CanMove(c, dir, B) || pix == 0) return 0;
  float& u = c.utilities.Row[B];
  const float BegUT = u;
  const float Ut = NeighbourGap(c, dir, B);
  const float sign = dir == kUp ? 1.0f : -1.0f;
  const float BegK = CurrentKendall(problem);
  const float deltaMIN = Ut / static_cast<float>(pix);
  // The bisection ends once its step falls below one pixel's worth: an endless
  // gap, or one too small for a pixel to have any worth, has no range to search.
  if (!std::isfinite(Ut) || !(deltaMIN > 0)) return 0;
  // The full probe is the neighbour's own value, so that a free range ends on it exactly.
  float probe = dir == kUp ? c.utilities.Row[B + 1] : c.utilities.Row[B - 1];
  u = probe;
  float Best = BegUT;
  if (Passes(problem, bounds, CurrentKendall(problem), BegK)) {
    Best = probe;
  } else {
    float Actdelta = Ut / 2;
    bool OK = false;
    // Example upwards from 0.2 to a neighbour at 0.6 with pix 8: 0.6 fails, 0.4 passes, 0.5 and
    // 0.45 fail, and Best is 0.4. A pass is taken into Best at the start of the next round, before
    // the probe moves on.
    while (Actdelta >= deltaMIN) {
      if (OK) {
        Best = probe;
        probe = probe + sign * Actdelta;
      } else {
        probe = probe - sign * Actdelta;
      }
      u = probe;
      OK = Passes(problem, bounds, CurrentKendall(problem), BegK);
      Actdelta = Actdelta / 2;
    }
  }
  u = BegUT;
  const float room = dir == kUp ? Best - BegUT : BegUT - Best;
  if (deltaMIN > 0 && room >= deltaMIN) {
    value = Best;
    return 1;
  }
  return 0;
}

// Inner breakpoints above the new maximum are cut to it: 0, 0.3, 0.5 lowered by 0.3 becomes 0,
// 0.2, 0.2. Moving back up would not recover the 0.3, so undoing needs saved. A refused move
// changes nothing; the negated comparisons also refuse a NaN.
int MoveMax(Criterion& c, int dir, float d, std::vector<float>* saved) {
  if (c.Breaks < 2 || c.utilities.VarNumber < c.Breaks) return 0;
  const float M = MaxUT(c);
  const float N = dir == kUp ? M + d : M - d;
  if (dir == kUp ? !(N <= 1.0f) : !(N >= 0.0f)) return 0;
  if (saved) *saved = CopyOf(c);
  c.utilities.Row[Last(c)] = N;
  for (int i = 0; i < Last(c); ++i)
    if (c.utilities.Row[i] > N) c.utilities.Row[i] = N;
  return 1;
}

// Both maxima move or neither does, which keeps their sum. Utilities are not recomputed here.
int TransferMax(Problem& problem, int crit, int other, int dir, float d) {
  std::vector<float> saved;
  if (!MoveMax(problem.criteria[crit], dir, d, &saved)) return 0;
  if (MoveMax(problem.criteria[other], 1 - dir, d)) return 1;
  Restore(problem.criteria[crit], saved);
  return 0;
}

std::vector<int> FixedTransferCandidates(Problem& problem, const FunctionBounds& bounds, int crit, int dir) {
  std::vector<int> candidates;
  const float K0 = CurrentKendall(problem);
  std::vector<float> ownSaved;
  // crit's move stays in place for the whole loop, while each partner is moved, judged and put
  // back in turn.
  if (!MoveMax(problem.criteria[crit], dir, kFixedTransfer, &ownSaved)) return candidates;
  for (int i = 0; i < problem.criteriaInUse; ++i) {
    if (i == crit) continue;
    std::vector<float> saved;
    if (!MoveMax(problem.criteria[i], 1 - dir, kFixedTransfer, &saved)) continue;
    const float K = CurrentKendall(problem);
    if (K >= K0 && AllowedFunction(problem, bounds) == 1) candidates.push_back(i);
    Restore(problem.criteria[i], saved);
  }
  Restore(problem.criteria[crit], ownSaved);
  return candidates;
}

MaximumTransfer SearchTransfers(Problem& problem, const FunctionBounds& bounds, int crit, int dir, int charts) {
  MaximumTransfer table;
  const float room1 = RoomOf(problem.criteria[crit], dir);
  if (room1 < kSmallestTransfer) return table;
  const float BegK = CurrentKendall(problem);
  for (int i = 0; i < charts; ++i) {
    if (i == crit) continue;
    const float Good = BestTransferWith(problem, bounds, crit, i, dir, room1, BegK);
    if (Good >= kSmallestTransfer) {
      table.DeltaUT.push_back(Good);
      table.alternativeIndex.push_back(i);
    }
  }
  return table;
}

int AverageCriterion(Problem& problem, const FunctionBounds& bounds, int crit, int charts) {
  const MaximumTransfer table = SearchTransfers(problem, bounds, crit, kUp, charts);
  if (table.Count() == 0) return 0;
  int best = 0;
  for (int k = 1; k < table.Count(); ++k)
    if (table.DeltaUT[k] > table.DeltaUT[best]) best = k;
  float g = table.DeltaUT[best];
  const int r = table.alternativeIndex[best];
  const float F = MaxUT(problem.criteria[r]);
  // Takes the whole transfer only if the other criterion keeps more than it gives: from 0.5, an
  // amount of 0.2 stays, but 0.4 would leave 0.1 and is halved to 0.2.
  if (!(F - g > g)) g = g / 2;
  return TransferMax(problem, crit, r, kUp, g);
}

namespace {

// From this many ranking entries the zones' searches run side by side.
constexpr int kZonesSideBySide = 100;

// The transfer tables of every chart in both directions (chart i up at 2i,
// down at 2i + 1). Each search starts from the functions as they are and
// leaves them so: on a large ranking they run side by side, each on an exact
// copy of the problem, with the tables they would find in turn.
std::vector<MaximumTransfer> AllTransfers(Problem& problem, const FunctionBounds& bounds, int charts, int jobs) {
  const int searches = 2 * std::max(charts, 0);
  std::vector<MaximumTransfer> tables(static_cast<size_t>(searches));
  const unsigned cores = std::thread::hardware_concurrency();
  // A positive jobs overrides the size test. hardware_concurrency may return 0 when the number is
  // unknown, which then means one thread.
  if (jobs <= 0) jobs = problem.ranking.entryCount < kZonesSideBySide ? 1 : cores > 0 ? static_cast<int>(cores) : 1;
  const int threads = std::min(searches, jobs);
  if (threads < 2) {
    for (int s = 0; s < searches; ++s) tables[s] = SearchTransfers(problem, bounds, s / 2, s % 2 == 0 ? kUp : kDown, charts);
    return tables;
  }
  const ProblemSnapshot snapshot = ProblemSnapshot::Of(problem);
  std::atomic<int> next{0};
  auto search = [&] {
    Problem copy;
    snapshot.RestoreInto(copy);
    // The atomic counter hands out each search once, so no two threads write the same slot, and
    // tables is already at full size and never reallocates.
    for (int s = next++; s < searches; s = next++)
      tables[s] = SearchTransfers(copy, bounds, s / 2, s % 2 == 0 ? kUp : kDown, charts);
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) workers.emplace_back(search);
  search();
  for (std::thread& worker : workers) worker.join();
  return tables;
}

}  // namespace

void CalcZones(Problem& problem, const FunctionBounds& bounds, int charts, std::vector<float>& maxZone,
               std::vector<float>& minZone, int jobs) {
  maxZone.assign(static_cast<size_t>(std::max(charts, 0)), 0.0f);
  minZone.assign(static_cast<size_t>(std::max(charts, 0)), 0.0f);
  const std::vector<MaximumTransfer> tables = AllTransfers(problem, bounds, charts, jobs);
  for (int i = 0; i < charts; ++i) {
    for (int dir : {kUp, kDown}) {
      const MaximumTransfer& table = tables[static_cast<size_t>(2 * i + (dir == kUp ? 0 : 1))];
      for (int k = 0; k < table.Count(); ++k) {
        const float z = table.DeltaUT[k];
        const int r = table.alternativeIndex[k];
        // The other criterion moves the opposite way; this chart's zone follows only with it.
        std::vector<float>& otherZone = dir == kDown ? maxZone : minZone;
        std::vector<float>& ownZone = dir == kDown ? minZone : maxZone;
        // Chart 0 up with chart 1 by 0.3 sets minZone[1] and maxZone[0] to 0.3; the mirrored
        // entry, chart 1 down with chart 0 by 0.3, then changes nothing.
        if (otherZone[r] < z) {
          otherZone[r] = z;
          if (ownZone[i] < z) ownZone[i] = z;
        }
      }
    }
  }
}

// Values ascend whichever way the jump goes; an lDir that contradicts the two values gives none.
// From 0 to 1 with nPix 4, n is 4 and the result 0, 0.25, 0.5, 1: the last value is replaced by
// the exact end.
std::vector<float> JumpValues(float fOld, float fNew, int nPix, int lDir) {
  std::vector<float> values;
  const float fMax = lDir == 1 ? fNew - fOld : fOld - fNew;
  if (nPix <= 0 || !(fMax > 0)) return values;
  const float fBeg = std::min(fOld, fNew);
  const float fEnd = std::max(fOld, fNew);
  const float fStep = fMax / static_cast<float>(nPix);
  if (!(fStep > 0)) return values;
  int n = 0;
  // Rounding leaves the sum at most one step short; the cap keeps a step lost
  // in rounding from running on.
  for (float sum = 0; sum < fMax && n <= nPix + 1; ++n) sum = sum + fStep;
  values.resize(static_cast<size_t>(n));
  float v = fBeg;
  values[0] = fBeg;
  for (int j = 1; j < n; ++j) {
    v = v + fStep;
    values[static_cast<size_t>(j)] = v;
  }
  values.back() = fEnd;
  return values;
}

// The product is a float, as the dialogs compute it: 0.29 counts 29 hundredths.
int FloorHundredths(float value) {
  const float scaled = value * 100.0f;
  return static_cast<int>(std::floor(scaled));
}

int NearestHundredths(float value) {
  const float scaled = value * 100.0f;
  return static_cast<int>(std::lround(scaled));
}

// With dir 1 positions count down from the full amount. For full 0.256 MaxPos is 25, and position
// 10 gives 0.15, or 0.1 in the other direction. The full end returns full itself, keeping what the
// floor drops, and is tested first, so it also wins when MaxPos is 0.
float ChosenTransferAmount(int dir, int pos, float full) {
  const int MaxPos = FloorHundredths(full);
  if (dir == 1) {
    if (pos == 0) return full;
    if (pos == MaxPos) return 0.0f;
    return static_cast<float>(MaxPos - pos) * 0.01f;
  }
  if (pos == MaxPos) return full;
  if (pos == 0) return 0.0f;
  return static_cast<float>(pos) * 0.01f;
}

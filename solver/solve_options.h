#pragma once
// The options of one solve, as one value: the solve options dialog and the
// command line fill it, the solve session runs by it and the fitted model
// keeps the options it was fitted with.
#include "solver/lp_engine.h"

// How the preference threshold of the ranking rows is found.
enum class ThresholdMode {
  Automatic,      // the search of thresholds, the best function kept
  UserThreshold,  // the threshold the user gives
  Intensities,    // the preference intensities of the ranking ask the differences
};

struct SolveOptions {
  bool concave = false;    // concave marginal utilities
  bool ideal = false;      // the ideal alternative joins the ranking while solving
  bool antiIdeal = false;  // the anti-ideal alternative joins it
  bool sound = false;      // beep when the solve ends
  ThresholdMode mode = ThresholdMode::Automatic;
  float threshold = 0.0f;  // the user's threshold (0 < threshold <= 1) in UserThreshold mode
  EngineKind engine = EngineKind::Auto;
  // How many of the run's LPs are solved at once: the passes of the search,
  // the post-optimality LPs. 0 takes the machine's cores; 1 solves them one
  // after the other. The results are the same for every count.
  int jobs = 0;
  // The function workspace's compensation setting: with it, a change of one
  // criterion's weight is compensated on the others.
  bool compensation = false;

  bool operator==(const SolveOptions&) const = default;

  // Whether the LP of a solve by these options holds the ideal and the
  // anti-ideal entries: only the automatic search adds them.
  bool IdealInLp() const { return ideal && mode == ThresholdMode::Automatic; }
  bool AntiIdealInLp() const { return antiIdeal && mode == ThresholdMode::Automatic; }
};

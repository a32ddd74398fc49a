#pragma once
// Uniform samples of the compatible models (compatible_models.h).
//
// When some model reproduces every statement at the threshold (the least sum
// of errors is 0), the sample is drawn from those models: the polytope of the
// increments w >= 0 alone, their sum 1, every strict statement kept by its
// threshold, every indifference and exact intensity as an equality; its
// equalities and the inequalities it holds tight eliminated through an
// orthonormal basis of their null space, its coordinates rounded, and the
// walk started from its centre. Otherwise from the polytope of the increments
// and the entries' errors whose sum stays within the compatible bound, the
// statements written with the errors as the ranking LP writes them, walked in
// the coordinates of the LP's optimal basis. Each chain runs coordinate
// hit-and-run: a coordinate, the chord of the polytope along it, a uniform
// point of the chord. The chains burn in, keep one point a sweep, and are
// compared by split R-hat and their effective sample size.
#include <functional>
#include <memory>
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_problem.h"
#include "analysis/compatible_models.h"
#include "analysis/dense_algebra.h"

enum class SampleSpace { Weights, WeightsAndErrors };
// "weights", "weights and errors".
const char* SampleSpaceText(SampleSpace space);

struct SamplingSummary {
  SampleSpace space = SampleSpace::Weights;
  int dimensions = 0;      // of the polytope sampled, its equalities eliminated
  int chains = 0;
  int samples = 0;         // kept, in all chains
  int requested = 0;
  bool timedOut = false;   // the time limit ended the chains before all were drawn
  double effectiveSamples = 0;  // the least over the increments
  double maxRhat = 1;           // the largest over the increments; NaN when too few were drawn
};

// Called for every model kept, on the thread of its chain: the chain and the model's increments.
using SampleVisitor = std::function<void(int chain, const std::vector<double>& increments)>;

class ModelSampler {
 public:
  ModelSampler(const AnalysisProblem& problem, const CompatibleSummary& set, const AnalysisControl& control);
  ~ModelSampler();

  // Sets the polytope up: over the weights its equalities, centre and
  // rounding; over the weights and errors the least-error basis.
  AnalysisStatus Prepare();
  // Draws `samples` models in all over the chains, on up to control.threads threads.
  // The visitor of a chain is called on one thread at a time.
  AnalysisStatus Draw(int samples, const SampleVisitor& visit, SamplingSummary& summary);

  SampleSpace Space() const { return space_; }
  int Chains() const { return chains_; }

  // What Prepare sets up (defined with the walks).
  struct Polytope;

  // The bytes the sampler takes for a problem of this size, the visitor's own aside.
  static long long MemoryNeeded(const AnalysisProblem& problem, bool errors, int chains, long long samples);
  // The space the compatible set calls for.
  static SampleSpace SpaceFor(const CompatibleSummary& set);

 private:
  AnalysisStatus PrepareWeights(Polytope& poly);
  AnalysisStatus PrepareFrame(Polytope& poly);
  // The sweeps between two models kept.
  int SweepsPerModel(const Polytope& poly, int samples) const;
  // The rounded coordinates y' of y = lower · y'.
  void Transform(Polytope& poly, const ColumnMatrix& lower) const;

  const AnalysisProblem& p_;
  CompatibleSummary set_;
  const AnalysisControl& control_;
  SampleSpace space_;
  int chains_;
  std::unique_ptr<Polytope> polytope_;
};

// The sampler's time limit, in units of AnalysisControl::timeLimit.
inline constexpr double kSamplingTimeFactor = 10.0;
// Two utilities within this of each other tie: each side takes half.
inline constexpr double kSampleTie = 1e-9;
// Chains whose R-hat exceeds this do not agree: their shares are not to be trusted.
inline constexpr double kRhatWarning = 1.05;

#pragma once
// What a solve session works on: a copy of the caller's problem with the
// options of the run, the extreme alternatives while they are in the
// ranking, the run's recorder and the LP solved last. The solve modes and
// post-optimality are its methods; they report through the run's control
// only. The LPs themselves come from a formulation of the problem (the
// threshold and the intensity choice are its parameters) and are solved as
// the run's jobs, side by side when the run may take several threads.
#include <memory>
#include <vector>

#include "model/problem.h"
#include "solver/formulation.h"
#include "solver/lp_jobs.h"
#include "solver/ranking_solve.h"
#include "solver/solve_control.h"
#include "solver/solve_options.h"
#include "solver/solve_recorder.h"

class WorkingProblem {
 public:
  // Where the analysis starts: the pass LP (of formulation, by parameters)
  // the function came from, and that LP's solve.
  struct PostoptStart {
    std::shared_ptr<const RankingFormulation> formulation;
    FormulationParameters parameters;
    std::shared_ptr<const LpOutcome> from;
  };
  Problem problem;        // the working copy
  SolveOptions options;   // the run's options
  std::vector<Alternative> extremes;  // the ideal and the anti-ideal alternative while solving
  SolveRecorder recorder;             // the report of the run under way, if any
  LpSolveSetup setup;                 // how the run's LPs are solved
  // The LP solved last, as the function sets and the choices read it.
  std::shared_ptr<const LpOutcome> last;

  // A working copy of problem (exactly, bit for bit) with the options of a run.
  WorkingProblem(const Problem& problem, const SolveOptions& options);
  // Where the run's messages, progress and stop polls go; the control must
  // outlive the runs. Without one, the runs tell nobody and never stop.
  void SetControl(const SolveControl* control) { control_ = control; }
  const SolveControl& Control() const;
  // How many LPs the run solves at once.
  void SetThreads(int threads) { threads_ = threads < 1 ? 1 : threads; }
  int Threads() const { return threads_; }

  // --- the extreme alternatives ---
  int AddExtremeAlternatives();
  void RemoveExtremeAlternatives();
  // The formulation of the problem's ranking as it stands (the extreme
  // alternatives in it while they are).
  std::shared_ptr<const RankingFormulation> Formulation();
  // The intensity choice of the run's LPs at a threshold.
  FormulationParameters ParametersAt(float threshold) const;

  // --- the functions of the solved LPs ---
  // Puts the function of the LP solved last into the criteria in use.
  int TakeSolution();
  // The utilities of the ranking's entries, the extreme ones included.
  int ComputeUtilities();
  float GoalValue() const { return last ? last->GoalValue() : 0.0f; }
  float ErrorSum() const { return last ? last->ErrorSum() : 0.0f; }

  // --- the solve modes (solver/solve_driver.cpp) ---
  // Problem::CleanRanking, telling through the run's control.
  int CleanRanking();
  int SolveAutomatic();
  // The search's outputs; on 1 chosen is the pass whose function it chose.
  int FindFirstFunction(float& kendall, float& RightV, float& Er, PostoptStart* chosen = nullptr);
  int SolveWithThreshold(float RV, float& kendall);
  int SolveWithIntensities(float& fError, float& kendall);
  // The threshold of the function the run chose (for intensities, the one
  // rows without a usable intensity ask).
  float ChosenThreshold() const { return chosenThreshold_; }

  // --- post-optimality (solver/postoptimality.cpp) ---
  // From the function of sum of errors F and coefficient K that start came
  // to. errorSum, when given, receives the sum of errors of the function
  // chosen when the analysis chose one of its own.
  int RunPostOptimality(const PostoptStart& start, float F, float K, float& Kend, float& fNewError,
                        float* errorSum = nullptr);

  // Shows LP job of jobs as the progress dialog shows a row's LP, and takes
  // its outcome as the LP solved last: 1 solved, 0 no solution, -1 stopped,
  // or no solution to be trusted (the user is told).
  int ShowLp(LpJobs& jobs, int job);
  // The progress display of the solve modes, recorded in the run's report.
  void ShowStep(float threshold);
  void ShowPostopt();
  void ShowKendall(float kendall);

  // The run's messages, through its control: Message of any kind, Tell an
  // information, TellError an error, Ask a question (1 on Yes).
  int Message(kor::MessageKind kind, const std::string& text) const;
  void Tell(const std::string& text) const;
  void TellError(const std::string& text) const;
  int Ask(const std::string& text) const;
  void Beep(int type) const;

 private:
  // How many threads the LPs of this size take: one for LPs too small to gain.
  int ThreadsForLps(const RankingFormulation& formulation) const;

  const SolveControl* control_ = nullptr;
  int threads_ = 1;
  float chosenThreshold_ = 0.0f;
};

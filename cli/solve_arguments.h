#pragma once
// What the commands that solve share: the problem, the reference ranking and
// the solve options on the command line, reading them into a problem, and the
// solve run itself.
#include <CLI/CLI.hpp>
#include <chrono>
#include <optional>
#include <string>

#include "solver/fitted_model.h"
#include "solver/lp_engine.h"
#include "solver/solve_options.h"
#include "solver/solve_report.h"

class Problem;
class CliPlatform;
struct XmcdaFound;

struct SolveOptionArguments {
  std::string problemPath;
  std::string order;
  std::string rankingFile;
  std::optional<float> threshold;
  std::string intensities;
  bool concave = false;
  bool ideal = false;
  bool antiIdeal = false;
  bool sound = false;
  bool yes = false;
  int stopAfter = 0;
  double timeLimit = 0.0;  // seconds after which the solve is stopped (solve's --time-limit); 0 for none
  // When the command started: the time limit counts from here. The
  // arguments are made as the program starts, before the command line is read.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  int jobs = 0;  // --jobs: how many LPs of the run are solved at once; 0 for one per core
  bool json = false;
  EngineKind engine = EngineKind::Auto;
  std::string lpFolder;  // --write-lp: every LP the run solves is written there
};

// PROBLEM, --order, --ranking, --threshold, --intensities, --concave, --ideal,
// --anti-ideal, --sound, --yes, --stop-after, --json, --engine, --jobs and --write-lp. args must outlive the command.
void AddSolveOptions(CLI::App* command, SolveOptionArguments& args);

// The command line's answers to the questions and stop polls of a run; echo
// prints every message as it comes.
void SetAnswers(CliPlatform& platform, const SolveOptionArguments& args, bool echo);

// Loads the problem file: kExitOk, or the exit code to end with. found, when
// given, gets what an XMCDA problem brought beside the problem.
int LoadProblemFile(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform,
                    XmcdaFound* found = nullptr);
// Puts the reference ranking into the problem, its intensities when the
// command line asks for them (problem.useIntensities): kExitOk, or the exit
// code to end with (usage errors are named after command).
int ApplyRankingAndOptions(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform,
                           const char* command);
// Both of the above.
int PrepareProblem(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform, const char* command);

void PrintMessagesOnly(const CliPlatform& platform);

// The solve options of the command line for a problem prepared by
// ApplyRankingAndOptions: intensities when it asks for them, else the
// --threshold, else the automatic search.
SolveOptions OptionsOf(const SolveOptionArguments& args, const Problem& problem);

// A run as the command line shows it: the mode and the solve run's report,
// which is empty when the problem did not pass the check before the run.
struct RunResult {
  std::string mode;
  SolveReport report;
  bool Accepted() const { return report.outcome == SolveOutcome::Accepted; }
};

// The progress dialog's Solve button on the prepared problem, after the main
// window's check of the problem; the model found is stored in the problem
// (adopted when accepted).
RunResult RunSolve(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform);

#pragma once
// What the commands that solve share: the problem, the reference ranking and
// the solve options on the command line, reading them into a problem, and the
// solve run itself.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

class MAIN;
class CliPlatform;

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
  bool json = false;
};

// PROBLEM, --order, --ranking, --threshold, --intensities, --concave, --ideal,
// --anti-ideal, --sound, --yes, --stop-after and --json. args must outlive the command.
void AddSolveOptions(CLI::App* command, SolveOptionArguments& args);

// The command line's answers to the questions and stop polls of a run; echo
// prints every message as it comes.
void SetAnswers(CliPlatform& platform, const SolveOptionArguments& args, bool echo);

// Loads the problem file: kExitOk, or the exit code to end with.
int LoadProblemFile(MAIN& problem, const SolveOptionArguments& args, CliPlatform& platform);
// Puts the reference ranking and the solve options into the problem: kExitOk,
// or the exit code to end with (usage errors are named after command).
int ApplyRankingAndOptions(MAIN& problem, const SolveOptionArguments& args, CliPlatform& platform,
                           const char* command);
// Both of the above.
int PrepareProblem(MAIN& problem, const SolveOptionArguments& args, CliPlatform& platform, const char* command);

void PrintMessagesOnly(const CliPlatform& platform);

struct RunReport {
  std::string mode;
  bool accepted = false;
  bool hasFunction = false;  // the criteria hold a function found by this run
  bool hasResult = false;    // the mode chose its function
  float kendall = 0;
  bool hasThreshold = false;
  float threshold = 0;
  float error = 0;
};

// The progress dialog's Solve button on the prepared problem, after the main
// window's check of the problem.
RunReport RunSolve(MAIN& problem, const SolveOptionArguments& args, CliPlatform& platform);

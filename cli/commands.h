#pragma once
// The subcommands of korplus-cli. Each adds itself to the application and
// leaves its exit code in the shared result: 0 success, 1 failure, 2 usage.
#include <CLI/CLI.hpp>

struct CommandResult {
  int exitCode = 0;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

void AddShowCommand(CLI::App& app, CommandResult& result);
// show's work: prints the file at path as the kind its tag names; the exit code.
int ShowFile(const std::string& path);
class CliPlatform;
void AddConvertCommand(CLI::App& app, CommandResult& result);
// --xmcda-version 2|3: the version an XMCDA output is written in.
void AddXmcdaVersionOption(CLI::App* command, int& version);
void AddXmcdaRunCommand(CLI::App& app, CommandResult& result, CliPlatform& platform);
void AddSolveCommand(CLI::App& app, CommandResult& result, CliPlatform& platform);
void AddRankCommand(CLI::App& app, CommandResult& result, CliPlatform& platform);
void AddExplainCommand(CLI::App& app, CommandResult& result, CliPlatform& platform);

// korplus-cli: the KOR+ core without a window.
#include <cstdio>

#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "version.h"

int main(int argc, char** argv) {
  CLI::App app{"KOR+ on the command line: ordinal regression of an additive utility model", "korplus-cli"};
  app.set_version_flag("--version", std::string("korplus-cli ") + kor::kVersion);
  app.require_subcommand(1);

  // Declared before the parse and alive until main returns, because the subcommands' callbacks
  // hold references to both.
  CliPlatform platform;
  CommandResult result;
  AddShowCommand(app, result);
  AddConvertCommand(app, result);
  AddSolveCommand(app, result, platform);
  AddRankCommand(app, result, platform);
  AddExplainCommand(app, result, platform);
  AddXmcdaRunCommand(app, result, platform);

  try {
    // The chosen subcommand does its work inside this call, through its callback, so result is
    // filled once it returns.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests are exceptions derived from ParseError, so they must be caught
    // before it; otherwise they would end as usage errors.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "korplus-cli: %s\n\n%s", e.what(), app.help().c_str());
    return kExitUsage;
  }
  // Output that never reached its file (a full disk, a closed pipe) is a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "korplus-cli: the output could not be written\n");
    return kExitFailed;
  }
  return result.exitCode;
}

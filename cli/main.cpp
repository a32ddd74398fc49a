// korplus-cli: the KOR+ core without a window.
#include <cstdio>
#include <exception>
#include <new>

#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "version.h"

int main(int argc, char** argv) {
  CLI::App app{"KOR+ on the command line: ordinal regression of an additive utility model", "korplus-cli"};
  app.set_version_flag("--version", std::string("korplus-cli ") + kor::kVersion);
  app.require_subcommand(1);

  CliPlatform platform;
  CommandResult result;
  AddShowCommand(app, result);
  AddConvertCommand(app, result);
  AddSolveCommand(app, result, platform);
  AddRankCommand(app, result, platform);
  AddExplainCommand(app, result, platform);
  AddXmcdaRunCommand(app, result, platform);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "korplus-cli: %s\n\n%s", e.what(), app.help().c_str());
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    // Every command ends here rather than on an abort: what it printed stays.
    std::fflush(stdout);
    std::fprintf(stderr, "korplus-cli: out of memory\n");
    return kExitFailed;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "korplus-cli: %s\n", e.what());
    return kExitFailed;
  }
  // Output that never reached its file (a full disk, a closed pipe) is a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "korplus-cli: the output could not be written\n");
    return kExitFailed;
  }
  return result.exitCode;
}

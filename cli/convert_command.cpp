// korplus-cli convert: reads a problem and writes it again as a problem file.
#include <string>

#include "cli/commands.h"
#include "model/problem.h"

namespace {

int Convert(const std::string& input, const std::string& output) {
  MAIN problem;
  if (!problem.TakeProblem(input)) return kExitFailed;
  return problem.SwapProblem(output) ? kExitOk : kExitFailed;
}

}  // namespace

void AddConvertCommand(CLI::App& app, CommandResult& result) {
  auto* command = app.add_subcommand("convert", "Read a problem file and write it as a problem file");
  auto input = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  command->add_option("INPUT", *input, "the problem to read")->required();
  command->add_option("OUTPUT", *output, "the problem file to write")->required();
  command->callback([input, output, &result] { result.exitCode = Convert(*input, *output); });
}

// korplus-cli convert: reads a problem (a problem file, or a ".pc" file to
// import) and writes it as a problem file.
#include <cctype>
#include <string>

#include "cli/commands.h"
#include "files/file_text.h"
#include "files/pc_import.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

bool IsPcFile(const std::string& path) {
  if (path.size() < 3) return false;
  std::string extension = path.substr(path.size() - 3);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".pc";
}

int Convert(const std::string& input, const std::string& output) {
  MAIN problem;
  // On the command line an input that cannot be opened is an error, whatever
  // kind of box the import shows for it.
  if (IsPcFile(input) && !OpenForReading(input)) {
    ErroR(IsFolder(input) ? FolderMessage(kPcCannotOpen, input) : kPcCannotOpen);
    return kExitFailed;
  }
  const int read = IsPcFile(input) ? problem.TakeProblemPC(input) : problem.TakeProblem(input);
  if (!read) return kExitFailed;
  return problem.SwapProblem(output) ? kExitOk : kExitFailed;
}

}  // namespace

void AddConvertCommand(CLI::App& app, CommandResult& result) {
  auto* command = app.add_subcommand("convert", "Read a problem file, or import a .pc file, and write it as a problem file");
  auto input = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  command->add_option("INPUT", *input, "the problem to read (.kor, or .pc to import)")->required();
  command->add_option("OUTPUT", *output, "the problem file to write")->required();
  command->callback([input, output, &result] { result.exitCode = Convert(*input, *output); });
}

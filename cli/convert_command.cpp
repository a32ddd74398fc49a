// korplus-cli convert: reads a problem in one format and writes it in another,
// each chosen by the file's extension (a folder of XMCDA files is read as one).
#include <string>

#include "cli/commands.h"
#include "cli/problem_files.h"
#include "files/file_text.h"
#include "files/pc_import.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

int Convert(const std::string& input, const std::string& output, int xmcdaVersion) {
  Problem problem;
  // On the command line an input that cannot be opened is an error, whatever
  // kind of box the import shows for it.
  if (FormatOf(input) == ProblemFormat::kPc && !OpenForReading(input, read_cap::kPc)) {
    ShowError(CannotOpenMessage(kPcCannotOpen, input, read_cap::kPc));
    return kExitFailed;
  }
  XmcdaFound found;
  if (!ReadProblemFile(problem, input, nullptr, &found)) return kExitFailed;
  // An XMCDA model goes on with what its file kept of the LP it was fitted with.
  return WriteProblemFile(problem, output, xmcdaVersion, found.fit) ? kExitOk : kExitFailed;
}

}  // namespace

void AddXmcdaVersionOption(CLI::App* command, int& version) {
  command->add_option("--xmcda-version", version, "the XMCDA version an .xml output is written in: 3 (3.1.1) or 2 (2.2.1)")
      ->check(CLI::IsMember({2, 3}))
      ->capture_default_str();
}

void AddConvertCommand(CLI::App& app, CommandResult& result) {
  auto* command = app.add_subcommand(
      "convert",
      "Convert a problem between the .kor, .pc (read only), .csv, .txt (read only), .xlsx, .ods (read only) and .xml "
      "(XMCDA) formats");
  auto input = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  auto version = std::make_shared<int>(3);
  command
      ->add_option("INPUT", *input, "the problem to read (.kor, .pc, .csv, .txt, .xlsx, .ods, .xml, or a folder of XMCDA files)")
      ->required();
  command->add_option("OUTPUT", *output, "the problem to write (.kor, .csv, .xlsx or .xml)")->required();
  AddXmcdaVersionOption(command, *version);
  command->callback([input, output, version, &result] { result.exitCode = Convert(*input, *output, *version); });
}

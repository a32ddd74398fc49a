// korplus-cli show: prints a problem file.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "model/problem.h"

namespace {

void PrintCriterion(int position, const CRIT& c) {
  std::printf("  %2d. %-24s %-10s %-4s %d breakpoints  %s\n", position + 1,
              c.CritName.empty() ? "(no name)" : c.CritName.c_str(),
              c.CritUnit.empty() ? "-" : c.CritUnit.c_str(), c.CrKind == 1 ? "gain" : "cost", c.Breaks,
              c.Active ? "in use" : "not in use");
}

void PrintAlternative(const MAIN& problem, const ALT& a) {
  std::printf("  %-24s", a.Name.empty() ? "(no name)" : a.Name.c_str());
  for (int j = 0; j < a.CritNumber && j < static_cast<int>(a.Value.size()); ++j) {
    const int digits = j < problem.CrNumber ? problem.Crit[j].DigNumber : 2;
    std::printf(" %12.*f", digits, a.Value[j]);
  }
  std::printf("\n");
}

}  // namespace

int ShowProblem(const std::string& path) {
  MAIN problem;
  if (!problem.TakeProblem(path)) return kExitFailed;
  std::printf("Problem %s\n", path.c_str());
  std::printf("Criteria (%d):\n", problem.CrNumber);
  for (int j = 0; j < problem.CrNumber; ++j) PrintCriterion(j, problem.Crit[j]);
  std::printf("Alternatives (%d):\n", problem.AlNumber);
  for (int i = 0; i < problem.AlNumber; ++i) PrintAlternative(problem, problem.Alt[i]);
  return kExitOk;
}

void AddShowCommand(CLI::App& app, CommandResult& result) {
  auto* command = app.add_subcommand("show", "Print a problem file");
  auto path = std::make_shared<std::string>();
  command->add_option("FILE", *path, "the file to show")->required();
  command->callback([path, &result] { result.exitCode = ShowProblem(*path); });
}

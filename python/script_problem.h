#pragma once
// A problem as a script builds, ranks and pairs it with a model: copies (a
// solve or a save works on a copy of its own, so that the script's problem
// stays as it was), a table of lists and numbers turned into a problem, the
// reference ranking as classes of names, and a problem with a model in its
// criteria.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/problem.h"
#include "solver/fitted_model.h"

std::unique_ptr<Problem> CopyOfProblem(const Problem& problem);

// A performance table as a script gives it.
struct ScriptTable {
  std::vector<std::string> alternatives;
  std::vector<std::string> criteria;
  std::vector<float> values;  // alternative by alternative, one per criterion
  std::vector<std::string> units;   // empty, or one per criterion
  std::vector<int> gains;           // empty (all gains), or per criterion 1 for a gain, 0 for a cost
  std::vector<int> breakpoints;     // empty (2 each), or per criterion 2 ... 9
  std::vector<int> decimals;        // empty (2 each), or per criterion 0 ... 32767
};

// Replaces problem by the table, which is checked as the performance table's
// CSV is (counts, names, breakpoints, decimals) except that a name that does
// not fit its field is refused, not cut. The reason when it is refused; the
// problem is then left as it was.
std::optional<std::string> ProblemFromTable(Problem& problem, const ScriptTable& table);

// 1 for "gain" and "max", 0 for "cost" and "min", in any letter case.
std::optional<int> DirectionOf(const std::string& text);

// The reference ranking's classes from the most preferred, each the names of
// its alternatives.
std::vector<std::vector<std::string>> RankingClasses(const Problem& problem);
// The alternatives by name, as korplus-cli's --order matches them: trailing
// blanks ignored, letter case too when that leaves one alternative.
class AlternativeNames {
 public:
  explicit AlternativeNames(const Problem& problem);
  // The alternative named name, or -1 with the reason in *fault.
  int Find(const std::string& name, std::string* fault = nullptr) const;

 private:
  std::unordered_map<std::string, std::vector<int>> exact_, folded_;
};

// Replaces the reference ranking by classes of names; an empty list empties
// it, the names matched as above. The reason when refused (the ranking is then
// left as it was).
std::optional<std::string> SetRankingClasses(Problem& problem, const std::vector<std::vector<std::string>>& classes);

// The preference intensity of each class, from the most preferred.
std::vector<float> ClassIntensities(const Problem& problem);
// Gives each class its intensity, checked as the intensity scale places them;
// the reason when refused.
std::optional<std::string> SetClassIntensities(Problem& problem, const std::vector<float>& values);

// A copy of problem holding model in its criteria in use and the ranking it
// was fitted to (accepted when accepted is), or null with the reason in
// *fault when the model was not fitted to criteria of this problem.
std::unique_ptr<Problem> ProblemWithModel(const Problem& problem, const FittedModel& model, bool accepted,
                                          std::string* fault);

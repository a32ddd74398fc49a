/*
 * Builds and changes problems for a script, and pairs them with fitted models. The functions that
 * replace data check their input first, work on local objects and touch the caller's problem only
 * at the end, so a refusal leaves it as it was. A refusal comes back as a text, and an empty
 * optional means success. Names are resolved to alternative indices through AlternativeNames, and
 * the ranking keeps those indices with a flag that changes at each class boundary.
 */
#include "python/script_problem.h"

#include <algorithm>
#include <cctype>

#include "files/file_text.h"
#include "model/problem_snapshot.h"
#include "port/messages.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The cast to unsigned char is needed because tolower is undefined for a negative char, which
// bytes of accented letters can be. Folding goes byte by byte, so a multibyte letter is not folded
// as one letter.
std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string WithoutTrailingBlanks(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(0, end);
}

// A name as the problem keeps it: a tab becomes a blank; a control character
// or a name longer than its field is refused, never cut.
std::optional<std::string> CheckName(std::string& name, const std::string& field, size_t limit) {
  // This call may change name in place, so the length test below measures the name as it will be
  // kept, in bytes and not in letters.
  if (!MakeNameSafe(name)) return ControlCharacterMessage(field);
  if (name.size() > limit)
    return FormatMessage("%s %s is longer than %zu bytes", field.c_str(), Quoted(name).c_str(), limit);
  return std::nullopt;
}

template <class T>
std::optional<std::string> CheckCount(const std::vector<T>& list, size_t expected, const char* what) {
  // An empty list passes because it means the defaults; otherwise the length must match exactly,
  // so 2 units for 3 criteria are refused.
  if (list.empty() || list.size() == expected) return std::nullopt;
  return FormatMessage("%zu %s for %zu criteria", list.size(), what, expected);
}

}  // namespace

std::unique_ptr<Problem> CopyOfProblem(const Problem& problem) {
  auto copy = std::make_unique<Problem>();
  // The contents travel through a snapshot, and useIntensities is set after the restore so that
  // the copy ends with the same switch as its source.
  ProblemSnapshot::Of(problem).RestoreInto(*copy);
  copy->useIntensities = problem.useIntensities;
  return copy;
}

std::optional<int> DirectionOf(const std::string& text) {
  const std::string direction = Folded(text);
  if (direction == "gain" || direction == "max") return 1;
  if (direction == "cost" || direction == "min") return 0;
  return std::nullopt;
}

std::optional<std::string> ProblemFromTable(Problem& problem, const ScriptTable& table) {
  const size_t m = table.criteria.size(), n = table.alternatives.size();
  if (m == 0) return std::string("no criteria: the table needs at least one");
  if (m > static_cast<size_t>(kMaxFileCount)) return FormatMessage("%zu criteria, more than %d", m, kMaxFileCount);
  if (n > static_cast<size_t>(kMaxFileCount)) return FormatMessage("%zu alternatives, more than %d", n, kMaxFileCount);
  // The row copy further down reads m values per alternative without a bounds check, so this test
  // must stay ahead of it. Three alternatives on two criteria need exactly 6 values.
  if (table.values.size() != n * m)
    return FormatMessage("%zu values for %zu alternatives on %zu criteria", table.values.size(), n, m);
  if (auto fault = CheckCount(table.units, m, "units")) return fault;
  if (auto fault = CheckCount(table.gains, m, "directions")) return fault;
  if (auto fault = CheckCount(table.breakpoints, m, "breakpoint counts")) return fault;
  if (auto fault = CheckCount(table.decimals, m, "decimal counts")) return fault;

  // Everything is assembled here, so any return below drops a half-built table and not the
  // caller's problem.
  Problem loaded;
  loaded.criteria = std::vector<Criterion>(m);
  loaded.criterionCount = static_cast<int>(m);
  for (size_t j = 0; j < m; ++j) {
    Criterion& c = loaded.criteria[j];
    c.name = table.criteria[j];
    if (auto fault = CheckName(c.name, FormatMessage("the name of criterion %zu", j + 1), kMaxNameLength))
      return fault;
    if (!table.units.empty()) {
      c.unit = table.units[j];
      if (auto fault = CheckName(c.unit, FormatMessage("the unit of criterion %zu", j + 1), kMaxUnitLength))
        return fault;
    }
    // When a list is empty its field is left alone and keeps the value that a new Criterion starts
    // with.
    if (!table.gains.empty()) c.direction = table.gains[j] ? 1 : 0;
    if (!table.breakpoints.empty()) {
      const int b = table.breakpoints[j];
      if (b < 2 || b > kMaxBreaks)
        return FormatMessage("%d breakpoints for %s: from 2 to %d", b, Quoted(c.name).c_str(), kMaxBreaks);
      c.Breaks = b;
    }
    if (!table.decimals.empty()) {
      const int d = table.decimals[j];
      if (d < 0 || d > 32767) return FormatMessage("%d decimals for %s: from 0 to 32767", d, Quoted(c.name).c_str());
      c.decimals = d;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    std::string name = table.alternatives[i];
    if (auto fault = CheckName(name, FormatMessage("the name of alternative %zu", i + 1), kMaxNameLength)) return fault;
    Alternative alt;
    if (!alt.Produce(name, static_cast<int>(m))) return std::string(kNoMemoryForData);
    // Values lie row by row: with m = 3, the alternative at i = 2 takes values 6, 7 and 8. Produce
    // has to come first, since copy_n writes into alt.Value and does not enlarge it.
    std::copy_n(table.values.begin() + static_cast<std::ptrdiff_t>(i * m), m, alt.Value.begin());
    loaded.alternatives.push_back(std::move(alt));
    ++loaded.alternativeCount;
  }
  problem.AdoptContents(loaded);
  // The old ranking refers to alternatives by index, which would point at the wrong rows of the
  // new table, so it goes, along with its intensities and the accepted state of the model.
  problem.ranking.Destroy();
  problem.useIntensities = 0;
  problem.modelAccepted = 0;
  return std::nullopt;
}

std::vector<std::vector<std::string>> RankingClasses(const Problem& problem) {
  std::vector<std::vector<std::string>> classes;
  const ReferenceRanking& r = problem.ranking;
  for (int k = 0; k < r.entryCount; ++k) {
    const int alt = r.alternativeIndex.elements[k];
    // An index outside the table is passed over, since it has no name to give.
    if (alt < 0 || alt >= problem.alternativeCount) continue;
    if (classes.empty() || (k > 0 && r.classFlag.elements[k] != r.classFlag.elements[k - 1])) classes.emplace_back();
    classes.back().push_back(problem.alternatives[alt].Name);
  }
  return classes;
}

// Both maps hold a list of indices per name, so that a name shared by several alternatives is seen
// as ambiguous and does not silently pick one.
AlternativeNames::AlternativeNames(const Problem& problem) {
  for (int i = 0; i < problem.alternativeCount; ++i) {
    const std::string own = WithoutTrailingBlanks(problem.alternatives[i].Name);
    exact_[own].push_back(i);
    folded_[Folded(own)].push_back(i);
  }
}

// An exact match wins over a folded one. With alternatives "Paris" and "PARIS", "Paris" finds the
// first, while "paris" matches both through the folded map and is refused. Two alternatives with
// the same exact name cannot be told apart, so that name gives -1 too.
int AlternativeNames::Find(const std::string& given, std::string* fault) const {
  const std::string name = WithoutTrailingBlanks(given);
  // Gives the reference below an empty list that outlives the expression, so no vector is copied.
  static const std::vector<int> none;
  const auto e = exact_.find(name);
  const auto f = folded_.find(Folded(name));
  const std::vector<int>& found = e != exact_.end() ? e->second : f != folded_.end() ? f->second : none;
  if (found.size() == 1) return found[0];
  if (fault)
    *fault = found.empty() ? "no alternative is named " + Quoted(name)
                           : Quoted(name) + " names more than one alternative; write the name in its exact letter case";
  return -1;
}

// Resolves every name before the ranking is touched, then swaps the finished ranking in.
std::optional<std::string> SetRankingClasses(Problem& problem, const std::vector<std::vector<std::string>>& classes) {
  const AlternativeNames names(problem);
  std::vector<int> alternatives, flags;
  std::vector<bool> ranked(static_cast<size_t>(std::max(problem.alternativeCount, 0)), false);
  // The flag does not number the classes, it only alternates: [[A, B], [C], [D]] gives 0, 0, 1, 0,
  // and readers find a class boundary where neighbours differ.
  int flag = 0;
  for (const auto& group : classes) {
    // An empty class would flip the flag twice and merge its neighbours: [[A], [], [B]] would give
    // A and B the same flag, hence one class.
    if (group.empty()) return std::string("an empty class in the ranking");
    for (const std::string& name : group) {
      std::string fault;
      const int alternative = names.Find(name, &fault);
      if (alternative < 0) return fault;
      // The test is on the index and not the text, so two spellings of one alternative are caught
      // as well.
      if (ranked[static_cast<size_t>(alternative)]) return Quoted(WithoutTrailingBlanks(name)) + " is ranked twice";
      ranked[static_cast<size_t>(alternative)] = true;
      alternatives.push_back(alternative);
      flags.push_back(flag);
    }
    flag = 1 - flag;
  }
  ReferenceRanking ranking;
  // With no names the new ranking stays empty, and the swap then clears the old one. A single name
  // is refused.
  if (!alternatives.empty()) {
    if (alternatives.size() < 2) return std::string("the reference ranking needs at least two alternatives");
    if (!ranking.Allocate(static_cast<int>(alternatives.size()))) return std::string(kNoMemoryForData);
    for (size_t k = 0; k < alternatives.size(); ++k) {
      ranking.alternativeIndex[static_cast<int>(k)] = alternatives[k];
      ranking.classFlag[static_cast<int>(k)] = flags[k];
    }
  }
  // Nothing can be refused from here on. The old ranking leaves with the local object, and what
  // depended on it is switched off below.
  problem.ranking.Swap(ranking);
  problem.useIntensities = 0;
  problem.modelAccepted = 0;
  return std::nullopt;
}

std::vector<float> ClassIntensities(const Problem& problem) {
  std::vector<float> values;
  const ReferenceRanking& r = problem.ranking;
  // The first entry of a class speaks for the whole class; k == 0 is tested first so that k - 1 is
  // never read before the start.
  for (int k = 0; k < r.entryCount; ++k)
    if (k == 0 || r.classFlag.elements[k] != r.classFlag.elements[k - 1]) values.push_back(r.intensity.elements[k]);
  return values;
}

std::optional<std::string> SetClassIntensities(Problem& problem, const std::vector<float>& values) {
  // The list is judged against the number of classes in the current ranking, so the ranking must
  // be set before its intensities. An empty text means no fault.
  const std::string fault = IntensityListFault(values, problem.ranking.ClassCount());
  if (!fault.empty()) return fault;
  problem.ranking.SetClassIntensities(values);
  // Set on the ranking itself; the problem's useIntensities switch is left as it is.
  problem.ranking.intensitiesOn = 1;
  return std::nullopt;
}

// Works on a copy throughout, so neither the caller's problem nor the order of its criteria
// changes.
std::unique_ptr<Problem> ProblemWithModel(const Problem& problem, const FittedModel& model, bool accepted,
                                          std::string* fault) {
  std::unique_ptr<Problem> copy = CopyOfProblem(problem);
  // Must come before the checks: the criterion indices of the model's functions are compared with
  // the copy's criteria as they stand after this call.
  copy->criteriaInUse = copy->BringCriteriaInUseForward();
  const auto refuse = [fault](const std::string& why) -> std::unique_ptr<Problem> {
    if (fault) *fault = "the model was not fitted to this problem: " + why;
    return nullptr;
  };
  if (model.CriteriaInUse() != copy->criteriaInUse)
    return refuse(FormatMessage("it has %d criteria in use, the problem %d", model.CriteriaInUse(), copy->criteriaInUse));
  // The name is compared as well as the index, because another problem may have just as many
  // criteria in use. The range is tested first, so the lookup stays within the list.
  for (const FittedFunction& f : model.functions)
    if (f.criterion < 0 || f.criterion >= copy->criterionCount || copy->criteria[f.criterion].name != f.name)
      return refuse("the problem has no criterion " + Quoted(f.name) + " in use");
  // Only the index range is checked here, not the names of the alternatives.
  for (const FittedEntry& e : model.ranking)
    if (e.alternative < 0 || e.alternative >= copy->alternativeCount)
      return refuse("its ranking names an alternative the problem does not have");
  if (accepted)
    AdoptModel(*copy, model);
  else
    StoreModel(*copy, model);
  // Comes after the model is stored, because which alternatives are usable depends on the ranges
  // it brings.
  copy->MarkUsableAlternatives();
  return copy;
}

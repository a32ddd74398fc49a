#include "files/function_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_fault.h"
#include "files/file_text.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {

// Ints of a criterion record between its breakpoint count and its values.
int ReadRecordInts(std::FILE* file, FunctionFileCriterion& c) {
  // The order must stay that of SaveCrit, with the maximum before the minimum. Swapped fields
  // would still read without an error and load wrong values.
  return ReadFromInt(file, &c.maxInUse) && ReadFromInt(file, &c.minInUse) && ReadFromInt(file, &c.decimals) &&
         ReadFromInt(file, &c.direction);
}

// Needs c.breaks already checked, since it sets the size of both vectors. With 3 breakpoints it
// reads 10 floats: four bounds, then three pairs of breakpoint and utility. In the bounds the
// minimum comes first, unlike in the ints before them.
int ReadRecordValues(std::FILE* file, FunctionFileCriterion& c) {
  float bounds[4];
  if (!ReadFloats(file, bounds, 4)) return 0;
  c.minValue = bounds[0];
  c.maxValue = bounds[1];
  c.minUseValue = bounds[2];
  c.maxUseValue = bounds[3];
  c.alfa.resize(c.breaks);
  c.utility.resize(c.breaks);
  for (int i = 0; i < c.breaks; ++i)
    if (!ReadFloats(file, &c.alfa[i], 1) || !ReadFloats(file, &c.utility[i], 1)) return 0;
  return 1;
}

// What follows a record's name. A record is refused when it could not be
// turned into a criterion that the problem file can store again: 2 to 9
// breakpoints, a gain or cost direction.
int ReadRecordBody(std::FILE* file, FunctionFileCriterion& c) {
  if (!ReadFromInt(file, &c.breaks)) return 0;
  // Must come before the values are read, so that a wild count never reaches the resize in
  // ReadRecordValues.
  if (c.breaks < 2 || c.breaks > kMaxBreaks) return 0;
  if (!ReadRecordInts(file, c)) return 0;
  if (c.direction != 0 && c.direction != 1) return 0;
  return ReadRecordValues(file, c);
}

// Covers the four bounds as well as every breakpoint and utility. A NaN has to be looked for
// explicitly, because ordered comparisons with it are false and range tests can miss it.
bool AllFinite(const FunctionFileCriterion& c) {
  const float bounds[] = {c.minValue, c.maxValue, c.minUseValue, c.maxUseValue};
  const auto finite = [](float v) { return std::isfinite(v); };
  return std::all_of(std::begin(bounds), std::end(bounds), finite) &&
         std::all_of(c.alfa.begin(), c.alfa.end(), finite) && std::all_of(c.utility.begin(), c.utility.end(), finite);
}

// Reads the tag and the count of records; kLoaded with n when both are sound.
void Tell(std::string* cause, const std::string& text) {
  if (cause) *cause = text;
}

FunctionLoad ReadHead(std::FILE* file, int maxRecords, int& n, std::string* cause) {
  if (!ReadTagIgnoringCase(file, kFunctionTag)) {
    Tell(cause, "not a function file");
    return FunctionLoad::kBadFormat;
  }
  if (!ReadFromInt(file, &n) || n < 1 || n > maxRecords) {
    Tell(cause, FormatMessage("the file counts %d criterion records, where the problem has 1 to %d", n, maxRecords));
    return FunctionLoad::kBadFormat;
  }
  return FunctionLoad::kLoaded;
}

// Reads record i; known tells whether the problem has a criterion of the name
// (it sees the name before the rest of the record is read). A record that
// names no criterion of the problem is reported before a fault of its own.
FunctionLoad ReadRecord(std::FILE* file, const std::function<bool(const std::string&)>& known,
                        std::vector<FunctionFileCriterion>& records, std::string* cause) {
  FunctionFileCriterion c;
  if (!ReadFileText(file, c.name)) return FunctionLoad::kBadFormat;
  // The name stays as the file's bytes until the whole file is read (see
  // DecodeFunctionTexts); known sees it decoded on its own.
  std::string alone = c.name;
  if (!MakeNameSafe(alone, IsValidUtf8(alone) ? NameEncoding::kUtf8 : NameEncoding::kWindows1252)) {
    Tell(cause, ControlCharacterMessage(FormatMessage("The name of criterion record %d", static_cast<int>(records.size()) + 1)));
    return FunctionLoad::kBadFormat;
  }
  if (!known(DisplayText(alone))) {
    Tell(cause, "no criterion of the problem is named " + QuotedValue(DisplayText(alone)));
    return FunctionLoad::kDifferentCriteria;
  }
  if (!ReadRecordBody(file, c)) return FunctionLoad::kBadFormat;
  for (const FunctionFileCriterion& earlier : records) {
    // A criterion given twice could only load as one of its two functions.
    if (SameIgnoringCase(earlier.name, c.name)) return FunctionLoad::kBadFormat;
  }
  if (!AllFinite(c)) {
    Tell(cause, FormatMessage(kNotANumberInFunction, QuotedValue(DisplayText(c.name)).c_str()));
    return FunctionLoad::kBadFormat;
  }
  records.push_back(std::move(c));
  return FunctionLoad::kLoaded;
}

int CountActive(const Problem& problem) {
  int count = 0;
  // Any non-zero Active adds exactly 1. This must agree with the test in the writer's loop, or the
  // stored count would not match the records that follow.
  for (int j = 0; j < problem.criterionCount; ++j) count += problem.criteria[j].Active != 0;
  return count;
}

}  // namespace

FunctionLoad ReadFunctionCriteria(std::FILE* file, int maxRecords,
                                  const std::function<bool(const std::string&)>& known,
                                  std::vector<FunctionFileCriterion>& records, std::string* cause) {
  records.clear();
  int n = 0;
  const FunctionLoad head = ReadHead(file, maxRecords, n, cause);
  if (head != FunctionLoad::kLoaded) return head;
  for (int i = 0; i < n; ++i) {
    const FunctionLoad record = ReadRecord(file, known, records, cause);
    if (record != FunctionLoad::kLoaded) return record;
  }
  return FunctionLoad::kLoaded;
}

FunctionLoad ReadFunctionFile(std::FILE* file, int maxRecords, FunctionFileData& data, std::string* cause) {
  data = {};
  const FunctionLoad criteria =
      ReadFunctionCriteria(file, maxRecords, [](const std::string&) { return true; }, data.criteria, cause);
  if (criteria != FunctionLoad::kLoaded) return criteria;
  if (ReadRankingPart(file, data.ranking, false) != RankingPartRead::kOk || !DecodeFunctionTexts(data))
    return FunctionLoad::kBadFormat;
  return FunctionLoad::kLoaded;
}

bool DecodeFunctionTexts(FunctionFileData& data) {
  std::vector<std::string*> texts = RankingNames(data.ranking);
  for (FunctionFileCriterion& c : data.criteria) texts.push_back(&c.name);
  return DecodeFileTexts(texts).has_value();
}

int WriteFunctionRecord(std::FILE* file, const Criterion& c, NameEncoding encoding) {
  // A criterion whose function has not been made yet has nothing to store.
  if (c.breakpoints.VarNumber < c.Breaks || c.utilities.VarNumber < c.Breaks) return 0;
  if (!WriteText(file, EncodeText(c.CritName, encoding).value_or(c.CritName)) || !WriteAsInt(file, c.Breaks) || !WriteAsInt(file, c.MaxInUse) ||
      !WriteAsInt(file, c.MinInUse) || !WriteAsInt(file, c.decimals) || !WriteAsInt(file, c.CrKind))
    return 0;
  const float bounds[4] = {c.MinValue, c.MaxValue, c.MinUseVal, c.MaxUseVal};
  if (!WriteFloats(file, bounds, 4)) return 0;
  for (int i = 0; i < c.Breaks; ++i)
    if (!WriteFloats(file, &c.breakpoints.Row[i], 1) || !WriteFloats(file, &c.utilities.Row[i], 1)) return 0;
  return 1;
}

Outcome SaveFunctionFile(Problem& problem, const std::string& path) {
  if (const std::string tooMany = CountLimitFault(problem.criterionCount, problem.alternativeCount); !tooMany.empty()) {
    Fault fault = WriteFault(path, tooMany);
    fault.kind = FaultKind::TooLarge;
    fault.message = kFunctionSaveError;
    fault.text = std::string(kFunctionSaveError) + "\n" + fault.text;
    return fault;
  }
  AtomicFile out(path);
  std::FILE* file = out.get();
  int ok = file != nullptr;
  const int active = CountActive(problem);
  // Without an active criterion the file is left empty.
  if (ok && active > 0) {
    ok = WriteText(file, kFunctionTag) && WriteAsInt(file, active);
    for (int j = 0; ok && j < problem.criterionCount; ++j)
      if (problem.criteria[j].Active) ok = WriteFunctionRecord(file, problem.criteria[j], problem.nameEncoding);
    ok = ok && WriteRankingPart(file, problem);
  }
  if (ok && out.Commit()) return SavedThrough(out);
  return WriteFault(out, path, kFunctionSaveError);
}

namespace {

// The number of the problem's criterion of that name, letter case ignored
// (the first match counts); -1 when there is none.
int CriterionNamed(const Problem& problem, const std::string& name) {
  for (int j = 0; j < problem.criterionCount; ++j)
    if (SameIgnoringCase(problem.criteria[j].CritName, name)) return j;
  return -1;
}

void LoadRecord(Criterion& c, const FunctionFileCriterion& record) {
  c.SetBreaks(record.breaks);
  c.MaxInUse = record.maxInUse;
  c.MinInUse = record.minInUse;
  c.decimals = record.decimals;
  c.SetDirection(record.direction);
  c.MinValue = record.minValue;
  c.MaxValue = record.maxValue;
  c.MinUseVal = record.minUseValue;
  c.MaxUseVal = record.maxUseValue;
  c.breakpoints.Produce(record.breaks);
  c.utilities.Produce(record.breaks);
  for (int k = 0; k < record.breaks && k < c.breakpoints.VarNumber && k < c.utilities.VarNumber; ++k) {
    c.breakpoints.Row[k] = record.alfa[k];
    c.utilities.Row[k] = record.utility[k];
  }
}

}  // namespace

namespace {

const char* FunctionLoadMessage(FunctionLoad status) {
  switch (status) {
    case FunctionLoad::kLoaded: return kFunctionLoaded;
    case FunctionLoad::kDifferentCriteria: return "Different criteria!";
    case FunctionLoad::kBadFormat: return "Bad file format";
    case FunctionLoad::kBadAlternative: return "Bad alternative used in ranking";
    default: return kFunctionSaveError;
  }
}

FaultKind KindOf(FunctionLoad status) {
  switch (status) {
    case FunctionLoad::kCannotOpen: return FaultKind::CannotOpen;
    case FunctionLoad::kDifferentCriteria: return FaultKind::UnknownCriterion;
    case FunctionLoad::kBadAlternative: return FaultKind::UnknownAlternative;
    default: return FaultKind::Malformed;
  }
}

}  // namespace

Outcome LoadFunctionFile(Problem& problem, const std::string& path) {
  std::string why;
  InputFile file = OpenForReading(path, read_cap::kFunction, &why);
  if (!file) return OpenFault(FunctionLoadMessage(FunctionLoad::kCannotOpen), path, read_cap::kFunction, why);
  // In the order of the file: a criterion the problem lacks is reported before
  // a fault further on.
  FunctionFileData data;
  std::string cause;
  const FunctionLoad read = ReadFunctionCriteria(
      file.get(), problem.criterionCount, [&](const std::string& name) { return CriterionNamed(problem, name) >= 0; },
      data.criteria, &cause);
  if (read != FunctionLoad::kLoaded)
    return FunctionLoadFault(read, path, cause, static_cast<int>(data.criteria.size()) + 1);
  const RankingPartRead rankingRead = ReadRankingPart(file.get(), data.ranking, false);
  if (rankingRead != RankingPartRead::kOk)
    return FunctionLoadFault(FunctionLoad::kBadFormat, path, RankingPartFault(rankingRead, path).cause);
  if (!DecodeFunctionTexts(data))
    return FunctionLoadFault(FunctionLoad::kBadFormat, path, ControlCharacterMessage("one of the names of the file"));
  // For each criterion record of the file, the number of the problem's criterion of that name.
  std::vector<int> criteria;
  for (const FunctionFileCriterion& record : data.criteria) {
    criteria.push_back(CriterionNamed(problem, record.name));
    if (criteria.back() < 0)
      return FunctionLoadFault(FunctionLoad::kDifferentCriteria, path,
                               "no criterion of the problem is named " + QuotedValue(record.name));
  }
  std::vector<int> ranked;
  if (!MatchRankingNames(problem, data.ranking, ranked))
    return FunctionLoadFault(FunctionLoad::kBadAlternative, path, MissingAlternative(problem, data.ranking));
  // Only the ranking can fail for memory: it is taken first, so that a
  // failure leaves the functions as they were too.
  Outcome replaced = ReplaceRanking(problem, data.ranking, ranked);
  if (!replaced) return AboutFile(replaced, path);
  for (int j = 0; j < problem.criterionCount; ++j) problem.criteria[j].Active = 0;
  for (int j : criteria) problem.criteria[j].Active = 1;
  for (size_t i = 0; i < criteria.size(); ++i) LoadRecord(problem.criteria[criteria[i]], data.criteria[i]);
  return Done{};
}

Fault FunctionLoadFault(FunctionLoad status, const std::string& path, const std::string& cause, int record) {
  if (status == FunctionLoad::kCannotOpen) return OpenFault(FunctionLoadMessage(status), path, read_cap::kFunction);
  if (status == FunctionLoad::kDifferentCriteria && cause.empty())
    return NamedFault(KindOf(status), FunctionLoadMessage(status), path, "the file names a criterion the problem lacks");
  Fault fault = NamedFault(KindOf(status), FunctionLoadMessage(status), path, cause);
  if (!cause.empty() && record > 0) fault.element = FormatMessage("criterion record %d", record);
  return fault;
}

void AdoptLoadedModel(Problem& problem) {
  // A load changes which criteria are active, so those in use are brought forward and counted
  // again afterwards. Nothing is checked here: call it only when the load gave kLoaded, as the
  // model is then marked accepted.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.modelAccepted = 1;
}

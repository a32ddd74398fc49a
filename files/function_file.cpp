/*
 * Saves the utility functions of the active criteria with the reference ranking, and loads such a
 * file into a problem whose criteria and alternatives are matched by name. The file holds a tag, a
 * count, one record per active criterion and then the ranking. Loading has two stages: VerifyFile
 * reads and checks the whole file into members, and only after it succeeds does the constructor
 * change the problem. AdoptLoadedModel is a separate step for the caller, to be taken after a
 * successful load.
 */
#include "files/function_file.h"

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_text.h"
#include "model/problem.h"
#include "port/messages.h"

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
FunctionLoad ReadHead(std::FILE* file, int maxRecords, int& n) {
  if (!ReadTagIgnoringCase(file, kFunctionTag)) return FunctionLoad::kBadFormat;
  // The loader passes its number of criteria as maxRecords. Records must name different criteria
  // of the problem, so a larger count could not be valid.
  if (!ReadFromInt(file, &n) || n < 1 || n > maxRecords) return FunctionLoad::kBadFormat;
  return FunctionLoad::kLoaded;
}

// Reads record i; known tells whether the problem has a criterion of the name
// (it sees the name before the rest of the record is read). A record that
// names no criterion of the problem is reported before a fault of its own.
FunctionLoad ReadRecord(std::FILE* file, const std::function<bool(const std::string&)>& known,
                        std::vector<FunctionFileCriterion>& records) {
  // Filled locally and appended only after all the checks, so records never holds a refused one.
  FunctionFileCriterion c;
  if (!ReadFileText(file, c.name)) return FunctionLoad::kBadFormat;
  if (!MakeNameSafe(c.name)) {
    // Records are numbered from 1 in the message: with one record accepted, the faulty name is
    // that of record 2.
    ShowError(ControlCharacterMessage(FormatMessage("The name of criterion record %d", static_cast<int>(records.size()) + 1)));
    return FunctionLoad::kBadFormat;
  }
  if (!known(c.name)) return FunctionLoad::kDifferentCriteria;
  if (!ReadRecordBody(file, c)) return FunctionLoad::kBadFormat;
  for (const FunctionFileCriterion& earlier : records) {
    // A criterion given twice could only load as one of its two functions.
    if (SameIgnoringCase(earlier.name, c.name)) return FunctionLoad::kBadFormat;
  }
  if (!AllFinite(c)) {
    ShowError(FormatMessage(kNotANumberInFunction, c.name.c_str()));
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
                                  std::vector<FunctionFileCriterion>& records) {
  // After a failure records keeps those read before the faulty one, so callers must go by the
  // result.
  records.clear();
  int n = 0;
  const FunctionLoad head = ReadHead(file, maxRecords, n);
  if (head != FunctionLoad::kLoaded) return head;
  for (int i = 0; i < n; ++i) {
    const FunctionLoad record = ReadRecord(file, known, records);
    if (record != FunctionLoad::kLoaded) return record;
  }
  return FunctionLoad::kLoaded;
}

FunctionLoad ReadFunctionFile(std::FILE* file, int maxRecords, FunctionFileData& data) {
  data = {};
  // Accepts every criterion name, as there is no problem to compare with; the other checks on a
  // record still apply.
  const FunctionLoad criteria =
      ReadFunctionCriteria(file, maxRecords, [](const std::string&) { return true; }, data.criteria);
  if (criteria != FunctionLoad::kLoaded) return criteria;
  return ReadRankingPart(file, data.ranking) == RankingPartRead::kOk ? FunctionLoad::kLoaded : FunctionLoad::kBadFormat;
}

FunctionFileWriter::FunctionFileWriter(Problem* problem, const std::string& path, FunctionSave* status) : pMain(problem) {
  // Set to failure in advance, so that each way out before the last line reports it. The writer
  // accepts a null status.
  if (status) *status = FunctionSave::kFailed;
  AtomicFile out(path);
  fl = out.get();
  // With a count over the limit nothing is written and Commit is not reached, so the previous file
  // stays.
  int ok = fl != nullptr && CountLimitFault(pMain->criterionCount, pMain->alternativeCount).empty();
  const int active = CountActive(*pMain);
  // Without an active criterion the file is left empty.
  if (ok && active > 0) {
    ok = WriteText(fl, kFunctionTag) && WriteAsInt(fl, active);
    for (int j = 0; ok && j < pMain->criterionCount; ++j)
      if (pMain->criteria[j].Active) ok = SaveCrit(j);
    ok = ok && WriteRankingPart(fl, *pMain);
  }
  ok = ok && out.Commit();
  // The stream belongs to out, which ends with this constructor; the member must not keep pointing
  // to it.
  fl = nullptr;
  if (!ok) {
    // Worked out again to choose the cause: a count over the limit is named in preference to
    // whatever out reports.
    const std::string fault = CountLimitFault(pMain->criterionCount, pMain->alternativeCount);
    ShowError(std::string(kFunctionSaveError) + "\n" + CannotWriteMessage(path, fault.empty() ? out.Cause() : fault));
    return;
  }
  // A warning does not undo the save; the status still becomes kSaved.
  if (!out.Warning().empty()) ShowWarning(nullptr, out.Warning());
  if (status) *status = FunctionSave::kSaved;
}

int FunctionFileWriter::SaveCrit(int j) {
  Criterion& c = pMain->criteria[j];
  // A criterion whose function has not been made yet has nothing to store.
  if (c.breakpoints.VarNumber < c.Breaks || c.utilities.VarNumber < c.Breaks) return 0;
  // Any change to this sequence must be made in ReadRecordBody and ReadRecordInts too, because the
  // file carries no field names.
  if (!WriteText(fl, c.CritName) || !WriteAsInt(fl, c.Breaks) || !WriteAsInt(fl, c.MaxInUse) ||
      !WriteAsInt(fl, c.MinInUse) || !WriteAsInt(fl, c.decimals) || !WriteAsInt(fl, c.CrKind))
    return 0;
  const float bounds[4] = {c.MinValue, c.MaxValue, c.MinUseVal, c.MaxUseVal};
  if (!WriteFloats(fl, bounds, 4)) return 0;
  // Breakpoint and utility alternate, one pair at a time, as ReadRecordValues takes them.
  for (int i = 0; i < c.Breaks; ++i)
    if (!WriteFloats(fl, &c.breakpoints[i], 1) || !WriteFloats(fl, &c.utilities[i], 1)) return 0;
  return 1;
}

FunctionFileReader::FunctionFileReader(Problem* problem, const std::string& path, FunctionLoad* status)
    : cFileName(path), pMain(problem), nStatus(status) {
  // Unlike in the writer, status must not be null: it is written without a test. When VerifyFile
  // fails, the problem has not been changed.
  if (!VerifyFile(nStatus)) return;
  Criterion* criteria = pMain->criteria.data();
  // Criteria that the file does not name end up inactive. If the problem has A, B, C and the file
  // has C, A, then aActive is 2, 0: B is switched off, and record 0 goes to criterion 2.
  for (int j = 0; j < pMain->criterionCount; ++j) criteria[j].Active = 0;
  for (int i = 0; i < aActive.VarNumber; ++i) criteria[aActive[i]].Active = 1;
  for (int i = 0; i < aActive.VarNumber; ++i) LoadCrit(i);
  // Uses the matches VerifyFile made, so no name can fail at this point.
  ReplaceRanking(*pMain, data_.ranking, rankedAlternatives_);
  *nStatus = FunctionLoad::kLoaded;
}

int FunctionFileReader::VerifyFile(FunctionLoad* status) {
  InputFile file = OpenForReading(cFileName, read_cap::kFunction);
  if (!file) {
    *status = FunctionLoad::kCannotOpen;
    return 0;
  }
  // In the order of the file: a criterion the problem lacks is reported before
  // a fault further on.
  int position = 0;
  *status = ReadFunctionCriteria(
      file.get(), pMain->criterionCount, [&](const std::string& name) { return IsSuchCrit(name, &position) == 1; },
      data_.criteria);
  // The status is passed on as it is, which keeps different criteria apart from a bad format.
  if (*status != FunctionLoad::kLoaded) return 0;
  if (ReadRankingPart(file.get(), data_.ranking) != RankingPartRead::kOk) {
    *status = FunctionLoad::kBadFormat;
    return 0;
  }
  const int n = static_cast<int>(data_.criteria.size());
  if (!aActive.Produce(n)) {
    *status = FunctionLoad::kBadFormat;
    return 0;
  }
  // A second search, now for the positions. Each name was found during the read and no two records
  // share one, so every element is set and no criterion appears twice.
  for (int i = 0; i < n; ++i) IsSuchCrit(data_.criteria[i].name, &aActive[i]);
  // The last check, because it needs the complete ranking; it still comes before any change to the
  // criteria.
  if (!MatchRankingNames(*pMain, data_.ranking, rankedAlternatives_)) {
    *status = FunctionLoad::kBadAlternative;
    return 0;
  }
  return 1;
}

// Gives the first criterion whose name matches with letter case ignored; *position is left alone
// when there is none.
int FunctionFileReader::IsSuchCrit(const std::string& name, int* position) {
  for (int j = 0; j < pMain->criterionCount; ++j) {
    if (SameIgnoringCase(pMain->criteria[j].CritName, name)) {
      *position = j;
      return 1;
    }
  }
  return 0;
}

// i counts records of the file, not criteria; aActive[i] is the criterion that record belongs to.
int FunctionFileReader::LoadCrit(int i) {
  const FunctionFileCriterion& record = data_.criteria[i];
  Criterion& c = pMain->criteria[aActive[i]];
  c.SetBreaks(record.breaks);
  c.MaxInUse = record.maxInUse;
  c.MinInUse = record.minInUse;
  c.decimals = record.decimals;
  c.SetDirection(record.direction);
  c.MinValue = record.minValue;
  c.MaxValue = record.maxValue;
  c.MinUseVal = record.minUseValue;
  c.MaxUseVal = record.maxUseValue;
  // Both arrays need record.breaks elements before the loop fills them. The record's own vectors
  // were given that same size when they were read.
  if (!c.breakpoints.Produce(record.breaks) || !c.utilities.Produce(record.breaks)) return 0;
  for (int k = 0; k < record.breaks; ++k) {
    c.breakpoints[k] = record.alfa[k];
    c.utilities[k] = record.utility[k];
  }
  return 1;
}

int FunctionFileReader::AltPresent(Problem* problem, const std::string& name, int* index) {
  return FindAlternativeByName(*problem, name, index);
}

std::string FunctionLoadReport(FunctionLoad status, const std::string& path) {
  // Only a file that did not open has a cause to look up. The cap is the one the reader used, so a
  // file refused for its size is refused again with the same reason.
  if (status == FunctionLoad::kCannotOpen) return CannotOpenMessage(FunctionLoadMessage(status), path, read_cap::kFunction);
  return std::string(FunctionLoadMessage(status)) + "\n" + std::filesystem::path(path).filename().string();
}

const char* FunctionLoadMessage(FunctionLoad status) {
  switch (status) {
    case FunctionLoad::kLoaded: return "Function and user's ranking loaded.";
    case FunctionLoad::kDifferentCriteria: return "Different criteria!";
    case FunctionLoad::kBadFormat: return "Bad file format";
    case FunctionLoad::kBadAlternative: return "Bad alternative used in ranking";
    // Serves kCannotOpen and any value not listed, so the result is never null.
    default: return "Unable to open a file";
  }
}

void AdoptLoadedModel(Problem& problem) {
  // A load changes which criteria are active, so those in use are brought forward and counted
  // again afterwards. Nothing is checked here: call it only when the load gave kLoaded, as the
  // model is then marked accepted.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.modelAccepted = 1;
}

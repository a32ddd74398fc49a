#include "files/function_file.h"

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_text.h"
#include "model/problem.h"

namespace {

// Ints of a criterion record between its breakpoint count and its values.
int ReadRecordInts(std::FILE* file, FunctionFileCriterion& c) {
  return ReadFromInt(file, &c.maxInUse) && ReadFromInt(file, &c.minInUse) && ReadFromInt(file, &c.decimals) &&
         ReadFromInt(file, &c.direction);
}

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

// A record is refused when it could not be turned into a criterion that the
// problem file can store again: 2 to 9 breakpoints, a gain or cost direction.
int ReadRecord(std::FILE* file, FunctionFileCriterion& c) {
  if (!ReadFileText(file, c.name) || !ReadFromInt(file, &c.breaks)) return 0;
  if (c.breaks < 2 || c.breaks > kMaxBreaks) return 0;
  if (!ReadRecordInts(file, c)) return 0;
  if (c.direction != 0 && c.direction != 1) return 0;
  return ReadRecordValues(file, c);
}

int CountActive(const MAIN& problem) {
  int count = 0;
  for (int j = 0; j < problem.CrNumber; ++j) count += problem.Crit[j].Active != 0;
  return count;
}

}  // namespace

int ReadFunctionFile(std::FILE* file, int maxRecords, FunctionFileData& data) {
  data = {};
  if (!ReadTagIgnoringCase(file, kFunctionTag)) return kFunctionBadFormat;
  int n = 0;
  if (!ReadFromInt(file, &n) || n < 1 || n > maxRecords) return kFunctionBadFormat;
  for (int i = 0; i < n; ++i) {
    FunctionFileCriterion c;
    if (!ReadRecord(file, c)) return kFunctionBadFormat;
    data.criteria.push_back(std::move(c));
  }
  return ReadRankingPart(file, data.ranking) == RankingPartRead::kOk ? kFunctionLoaded : kFunctionBadFormat;
}

SaveUTF::SaveUTF(MAIN* problem, const std::string& path, int* status) : pMain(problem) {
  if (status) *status = 0;
  AtomicFile out(path);
  fl = out.get();
  int ok = fl != nullptr;
  const int active = CountActive(*pMain);
  // Without an active criterion the file is left empty.
  if (ok && active > 0) {
    ok = WriteText(fl, kFunctionTag) && WriteAsInt(fl, active);
    for (int j = 0; ok && j < pMain->CrNumber; ++j)
      if (pMain->Crit[j].Active) ok = SaveCrit(j);
    ok = ok && WriteRankingPart(fl, *pMain);
  }
  ok = ok && out.Commit();
  fl = nullptr;
  if (!ok) {
    ErroR(kFunctionSaveError);
    return;
  }
  if (status) *status = 1;
}

int SaveUTF::SaveCrit(int j) {
  CRIT& c = pMain->Crit[j];
  // A criterion whose function has not been made yet has nothing to store.
  if (c.Alfa.VarNumber < c.Breaks || c.UTValue.VarNumber < c.Breaks) return 0;
  if (!WriteText(fl, c.CritName) || !WriteAsInt(fl, c.Breaks) || !WriteAsInt(fl, c.MaxInUse) ||
      !WriteAsInt(fl, c.MinInUse) || !WriteAsInt(fl, c.DigNumber) || !WriteAsInt(fl, c.CrKind))
    return 0;
  const float bounds[4] = {c.MinValue, c.MaxValue, c.MinUseVal, c.MaxUseVal};
  if (!WriteFloats(fl, bounds, 4)) return 0;
  for (int i = 0; i < c.Breaks; ++i)
    if (!WriteFloats(fl, &c.Alfa[i], 1) || !WriteFloats(fl, &c.UTValue[i], 1)) return 0;
  return 1;
}

LoadUTF::LoadUTF(MAIN* problem, const std::string& path, int* status)
    : cFileName(path), pMain(problem), nStatus(status) {
  if (!VerifyFile(nStatus)) return;
  CRIT* criteria = pMain->Crit.data();
  for (int j = 0; j < pMain->CrNumber; ++j) criteria[j].Active = 0;
  for (int i = 0; i < aActive.VarNumber; ++i) criteria[aActive[i]].Active = 1;
  for (int i = 0; i < aActive.VarNumber; ++i) LoadCrit(i);
  ReplaceRanking(*pMain, data_.ranking, rankedAlternatives_);
  *nStatus = kFunctionLoaded;
}

int LoadUTF::VerifyFile(int* status) {
  InputFile file = OpenForReading(cFileName);
  if (!file) {
    *status = kFunctionCannotOpen;
    return 0;
  }
  *status = ReadFunctionFile(file.get(), pMain->CrNumber, data_);
  if (*status != kFunctionLoaded) return 0;
  const int n = static_cast<int>(data_.criteria.size());
  if (!aActive.Produce(n)) {
    *status = kFunctionBadFormat;
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    if (!IsSuchCrit(data_.criteria[i].name, &aActive[i])) {
      *status = kFunctionDifferentCriteria;
      return 0;
    }
  }
  if (!MatchRankingNames(*pMain, data_.ranking, rankedAlternatives_)) {
    *status = kFunctionBadAlternative;
    return 0;
  }
  return 1;
}

int LoadUTF::IsSuchCrit(const std::string& name, int* position) {
  for (int j = 0; j < pMain->CrNumber; ++j) {
    if (SameIgnoringCase(pMain->Crit[j].CritName, name)) {
      *position = j;
      return 1;
    }
  }
  return 0;
}

int LoadUTF::LoadCrit(int i) {
  const FunctionFileCriterion& record = data_.criteria[i];
  CRIT& c = pMain->Crit[aActive[i]];
  c.SetBreaks(record.breaks);
  c.MaxInUse = record.maxInUse;
  c.MinInUse = record.minInUse;
  c.DigNumber = record.decimals;
  c.SetUtType(record.direction);
  c.MinValue = record.minValue;
  c.MaxValue = record.maxValue;
  c.MinUseVal = record.minUseValue;
  c.MaxUseVal = record.maxUseValue;
  if (!c.Alfa.Produce(record.breaks) || !c.UTValue.Produce(record.breaks)) return 0;
  for (int k = 0; k < record.breaks; ++k) {
    c.Alfa[k] = record.alfa[k];
    c.UTValue[k] = record.utility[k];
  }
  return 1;
}

int LoadUTF::AltPresent(MAIN* problem, const std::string& name, int* index) {
  return FindAlternativeByName(*problem, name, index);
}

const char* FunctionLoadMessage(int status) {
  switch (status) {
    case kFunctionLoaded: return "Function and user's ranking loaded.";
    case kFunctionDifferentCriteria: return "Different criteria!";
    case kFunctionBadFormat: return "Bad file format";
    case kFunctionBadAlternative: return "Bad alternative used in ranking";
    default: return "Unable to open a file";
  }
}

void AdoptLoadedModel(MAIN& problem) {
  problem.UCrNumber = problem.CritForUse();
  problem.FuncOK = 1;
}

#pragma once
// Utility function files: the marginal utility function of every criterion in
// use, followed by the reference ranking the model was built for (in the
// layout of a ranking file). Criteria and alternatives are stored by name.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "files/ranking_file.h"
#include "model/array.h"

class Problem;

inline constexpr const char* kFunctionTag = "KORfunction";

// Outcomes of FunctionFileReader.
enum class FunctionLoad {
  kLoaded = 0,
  kCannotOpen = 1,
  kDifferentCriteria = 2,
  kBadFormat = 3,
  kBadAlternative = 4,
};
// Outcomes of FunctionFileWriter.
enum class FunctionSave {
  kFailed = 0,
  kSaved = 1,
};

// What the main window tells the user for each outcome of FunctionFileReader.
const char* FunctionLoadMessage(FunctionLoad status);
// The message with the file on its second line (and the cause when it could not be opened).
std::string FunctionLoadReport(FunctionLoad status, const std::string& path);

// The most criterion records a file can count (16-bit).
inline constexpr int kMaxFunctionRecords = 32767;

// The message every failed save of a function file shows.
inline constexpr const char* kFunctionSaveError = "Unable to open a file";

// One criterion record as the file holds it.
struct FunctionFileCriterion {
  std::string name;
  int breaks = 0;
  int maxInUse = 0;
  int minInUse = 0;
  int decimals = 0;
  int direction = 0;
  float minValue = 0, maxValue = 0, minUseValue = 0, maxUseValue = 0;
  std::vector<float> alfa;     // breaks values, the worst first
  std::vector<float> utility;  // breaks values
};

struct FunctionFileData {
  std::vector<FunctionFileCriterion> criteria;
  RankingFileData ranking;
};

// Shown when a record holds a value that is not a number (NaN or infinite);
// the file is then refused as kBadFormat.
inline constexpr const char* kNotANumberInFunction = "The function of criterion %s holds a value that is not a number";

// Reads the tag, the count and the criterion records, in file order: the first
// record whose name known refuses gives kDifferentCriteria; kBadFormat for a
// wrong tag, a record cut short, a breakpoint count outside 2 ... 9, a direction
// other than 0 or 1, a value that is not a number, a criterion given twice, or
// a count of records below 1 or above maxRecords.
FunctionLoad ReadFunctionCriteria(std::FILE* file, int maxRecords,
                                  const std::function<bool(const std::string&)>& known,
                                  std::vector<FunctionFileCriterion>& records);

// Reads a whole function file without looking at any problem: kLoaded, or
// kBadFormat as for ReadFunctionCriteria or for a ranking part that is not sound.
FunctionLoad ReadFunctionFile(std::FILE* file, int maxRecords, FunctionFileData& data);

// Writes the functions of the active criteria and the reference ranking of
// problem to path. A file that cannot be written shows kFunctionSaveError and
// leaves any previous file as it was. status (optional): FunctionSave::kSaved or kFailed.
class FunctionFileWriter {
 public:
  FunctionFileWriter(Problem* problem, const std::string& path, FunctionSave* status = nullptr);
  int SaveCrit(int j);

 private:
  Problem* pMain;
  std::FILE* fl = nullptr;
};

// Verifies path against problem and only then loads its functions (making the
// file's criteria the active ones) and its reference ranking.
class FunctionFileReader {
 public:
  FunctionFileReader(Problem* problem, const std::string& path, FunctionLoad* status);

  int VerifyFile(FunctionLoad* status);
  int IsSuchCrit(const std::string& name, int* position);
  int LoadCrit(int j);
  static int AltPresent(Problem* problem, const std::string& name, int* index);

 private:
  std::string cFileName;
  Problem* pMain;
  FunctionLoad* nStatus;
  // For each criterion record of the file, the number of the problem's criterion of that name.
  Arr1D<int> aActive;
  FunctionFileData data_;
  std::vector<int> rankedAlternatives_;
};

// Takes in the model that FunctionFileReader has just loaded: the criteria in use come
// first (Problem::criteriaInUse) and the model counts as accepted (Problem::modelAccepted), as
// after a solve, though it was not computed.
void AdoptLoadedModel(Problem& problem);

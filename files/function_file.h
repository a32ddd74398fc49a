#pragma once
// Utility function files: the marginal utility function of every criterion in
// use, followed by the reference ranking the model was built for (in the
// layout of a ranking file). Criteria and alternatives are stored by name.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "files/ranking_file.h"
#include "model/name_text.h"
#include "port/fault.h"

class Criterion;
class Problem;

inline constexpr const char* kFunctionTag = "KORfunction";

// How far the reading of a function file got.
enum class FunctionLoad {
  kLoaded = 0,
  kCannotOpen = 1,
  kDifferentCriteria = 2,
  kBadFormat = 3,
  kBadAlternative = 4,
};
// What the main window tells the user of a function file loaded.
inline constexpr const char* kFunctionLoaded = "Function and user's ranking loaded.";

// How a function file at path that was read as status is refused: the
// program's words as message ("Different criteria!", "Bad file format", ...),
// and as text with the file's name on the next line (or why it could not be
// opened), and under it cause, what is wrong with criterion record number
// record (from 1), when given.
Fault FunctionLoadFault(FunctionLoad status, const std::string& path, const std::string& cause = {}, int record = 0);

// The most criterion records a file can count (16-bit).
inline constexpr int kMaxFunctionRecords = 32767;

// The words of every failed save of a function file.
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

// The cause of a refusal when a record holds a value that is not a number
// (NaN or infinite); the file is then refused as kBadFormat.
inline constexpr const char* kNotANumberInFunction = "The function of criterion %s holds a value that is not a number";

// Reads the tag, the count and the criterion records, in file order: the first
// record whose name known refuses gives kDifferentCriteria; kBadFormat for a
// wrong tag, a record cut short, a breakpoint count outside 2 ... 9, a direction
// other than 0 or 1, a value that is not a number, a criterion given twice, or
// a count of records below 1 or above maxRecords. For a name with a control
// character or a value that is not a number, *cause (when given) says so.
FunctionLoad ReadFunctionCriteria(std::FILE* file, int maxRecords,
                                  const std::function<bool(const std::string&)>& known,
                                  std::vector<FunctionFileCriterion>& records, std::string* cause = nullptr);

// Reads a whole function file without looking at any problem, its names
// decoded: kLoaded, or kBadFormat as for ReadFunctionCriteria or for a ranking
// part that is not sound. (ReadFunctionCriteria alone leaves the names as the
// file's bytes.)
FunctionLoad ReadFunctionFile(std::FILE* file, int maxRecords, FunctionFileData& data, std::string* cause = nullptr);

// Makes the names of data, read as the file's bytes, into UTF-8 together (see
// DecodeFileTexts); false when one holds a control character.
bool DecodeFunctionTexts(FunctionFileData& data);

// Writes the record of criterion c (which must have its function), its name in
// encoding: 1 when every byte was written.
int WriteFunctionRecord(std::FILE* file, const Criterion& c, NameEncoding encoding);

// Writes the functions of the active criteria and the reference ranking of
// problem to path; a fault (told as kFunctionSaveError with the cause) leaves
// any previous file as it was. Without an active criterion the file is left empty.
[[nodiscard]] Outcome SaveFunctionFile(Problem& problem, const std::string& path);

// Verifies path against problem and only then loads its functions (making the
// file's criteria the active ones) and its reference ranking; a refused file
// (FunctionLoadFault) leaves the problem as it was.
[[nodiscard]] Outcome LoadFunctionFile(Problem& problem, const std::string& path);

// Takes in the model that LoadFunctionFile has just loaded: the criteria in use come
// first (Problem::criteriaInUse) and the model counts as accepted (Problem::modelAccepted), as
// after a solve, though it was not computed.
void AdoptLoadedModel(Problem& problem);

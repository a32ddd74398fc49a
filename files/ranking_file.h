#pragma once
// Ranking files: the reference ranking stored by alternative names, so that it
// can be loaded into any problem holding alternatives of those names. The same
// layout is the second half of a function file.
#include <cstdio>
#include <string>
#include <vector>

class Problem;

inline constexpr const char* kRankingTag = "KORranking";

// Outcomes of RankingFileWriter.
enum class RankSave {
  kFailed = 0,
  kSaved = 1,
  kNothingToSave = 2,
};
// Outcomes of RankingFileReader.
enum class RankLoad {
  kDifferentAlternatives = 0,
  kLoaded = 1,
  kCannotOpen = 2,
  kBadFormat = 3,
};

// What the user is told for each outcome of RankingFileReader.
const char* RankLoadMessage(RankLoad status);
// The message of an outcome with the file it is about on its second line, and
// for a file that could not be opened the cause ("flat.r01: No such file or directory").
std::string RankLoadReport(RankLoad status, const std::string& path);
// What the user is told for each outcome of RankingFileWriter.
const char* RankSaveMessage(RankSave status);

// One entry as the file holds it.
struct RankingFileEntry {
  std::string name;
  int classFlag = 0;
  float intensity = 0;
};

// The ranking part of a file, before its names are matched to a problem.
struct RankingFileData {
  int scale = 0;  // S: every entry carries an intensity
  std::vector<RankingFileEntry> entries;
};

enum class RankingPartRead {
  kOk,
  kNotRanking,  // the tag is missing or another one
  kBadCount,    // N below 0
  kBadFlag,     // a class flag other than 0 or 1
  kCutShort,    // the file ends inside the part
  kUnsafeName,  // a name holds a control character
};

// Reads tag, N, S and the N entries at the current position.
RankingPartRead ReadRankingPart(std::FILE* file, RankingFileData& data);

// Writes the ranking of problem as a ranking part; entries of the ideal and
// anti-ideal alternatives are left out. 1 when every byte was written.
int WriteRankingPart(std::FILE* file, Problem& problem);

// The number of ranking entries that stand for alternatives of the problem.
int SavableRankEntries(Problem& problem);

// Matches the entries' names to the problem's alternatives: true with the
// alternative numbers in file order, false when some name is not in the problem.
bool MatchRankingNames(const Problem& problem, const RankingFileData& data, std::vector<int>& numbers);

// Replaces the reference ranking by the file's entries (numbers from
// MatchRankingNames) and sets useIntensities; an empty part empties the ranking.
int ReplaceRanking(Problem& problem, const RankingFileData& data, const std::vector<int>& numbers);

// 1 and the alternative's number when some alternative of the problem has this
// name, letter case ignored (the first match counts); 0 otherwise.
int FindAlternativeByName(const Problem& problem, const std::string& name, int* index);

// Writes the reference ranking of problem to path (status: RankSave::kSaved,
// RankSave::kNothingToSave when fewer than two alternatives are ranked, no file
// touched, RankSave::kFailed when the file could not be written, the previous
// file left as it was).
class RankingFileWriter {
 public:
  RankingFileWriter(Problem* problem, const std::string& path, RankSave* status);
};

// Reads path into the reference ranking of problem; the ranking changes only
// when the whole file is usable (status: RankLoad::kLoaded, RankLoad::kDifferentAlternatives,
// RankLoad::kCannotOpen, RankLoad::kBadFormat).
class RankingFileReader {
 public:
  RankingFileReader(Problem* problem, const std::string& path, RankLoad* status);
  static int AltPresent(Problem* problem, const std::string& name, int* index);
};

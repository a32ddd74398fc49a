#pragma once
// Ranking files: the reference ranking stored by alternative names, so that it
// can be loaded into any problem holding alternatives of those names. The same
// layout is the second half of a function file.
#include <cstdio>
#include <string>
#include <vector>

#include "port/fault.h"

class Problem;

inline constexpr const char* kRankingTag = "KORranking";

// What the user is told of a ranking saved and of one loaded, and of a file
// that holds no ranking.
inline constexpr const char* kRankingSaved = "User ranking saved";
inline constexpr const char* kRankingLoaded = "Ranking loaded";
inline constexpr const char* kRankingBadFormat = "Bad file format";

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

// Reads tag, N, S and the N entries at the current position. The names are
// decoded into UTF-8 together (see DecodeFileTexts) unless decode is false,
// for a part whose file holds other names to be decoded with them.
RankingPartRead ReadRankingPart(std::FILE* file, RankingFileData& data, bool decode = true);
// The names of the entries, to be decoded with the other texts of their file.
std::vector<std::string*> RankingNames(RankingFileData& data);
// Decodes the names of a part read without decoding; false when one holds a control character.
bool DecodeRankingNames(RankingFileData& data);

// How a ranking file at path that was read as read is refused: "Bad file
// format" for a file of another kind, "Different alternatives!" for entries
// that cannot be used, each with the file's name on the next line.
Fault RankingPartFault(RankingPartRead read, const std::string& path);

// Writes the ranking of problem as a ranking part; entries of the ideal and
// anti-ideal alternatives are left out. 1 when every byte was written.
int WriteRankingPart(std::FILE* file, Problem& problem);

// The number of ranking entries that stand for alternatives of the problem.
int SavableRankEntries(Problem& problem);

// Matches the entries' names to the problem's alternatives: true with the
// alternative numbers in file order, false when some name is not in the problem.
bool MatchRankingNames(const Problem& problem, const RankingFileData& data, std::vector<int>& numbers);

// Why MatchRankingNames refused data: the first name no alternative of problem has.
std::string MissingAlternative(const Problem& problem, const RankingFileData& data);

// Replaces the reference ranking by the file's entries (numbers from
// MatchRankingNames) and sets useIntensities; an empty part empties the ranking.
// A fault NoMemory leaves the ranking as it was.
Outcome ReplaceRanking(Problem& problem, const RankingFileData& data, const std::vector<int>& numbers);

// 1 and the alternative's number when some alternative of the problem has this
// name, letter case ignored (the first match counts); 0 otherwise.
int FindAlternativeByName(const Problem& problem, const std::string& name, int* index);

// Writes the reference ranking of problem to path, the previous file left as
// it was on a fault: NothingToSave ("No ranking", no file touched) when fewer
// than two alternatives are ranked, CannotWrite or TooLarge ("Error opening
// file") when the file could not be written whole.
[[nodiscard]] Outcome SaveRankingFile(Problem& problem, const std::string& path);

// Reads path into the reference ranking of problem (and its intensities
// switch); the ranking changes only when the whole file is usable. The faults
// say the program's words as message ("Unable to open a file", "Bad file
// format", "Different alternatives!") and as text with the file's name.
[[nodiscard]] Outcome LoadRankingFile(Problem& problem, const std::string& path);

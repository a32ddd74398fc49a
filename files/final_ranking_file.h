#pragma once
// The final ranking files: the binary file of the listed lines and the text
// export of ComputeFinalRanking.
#include <string>
#include <vector>

#include "port/platform.h"

class Problem;

inline constexpr const char* kFinalRankingTag = "KORfinalranking";
inline constexpr const char* kFinalRankingHeading = "The final ranking [KOR+]";
// The messages of the final ranking files (the trailing blank belongs to the text).
inline constexpr const char* kFinalRankingCreateError = "Unable to create a file ";
inline constexpr const char* kFinalRankingOpenError = "Unable to open a file";
inline constexpr const char* kFinalRankingBadFormat = "Bad file format!";
inline constexpr const char* kFinalRankingCorrupted = "File corrupted!";

// Outcomes of the writers and the reader.
enum class FinalRankingSave {
  kFailed = 0,
  kDone = 1,
  kEmpty = 2,  // nothing to save: no file touched
};
enum class FinalRankingLoad {
  kFailed = 0,
  kDone = 1,
  kOtherKind = 2,  // a file of another kind: nothing loaded, no message
};

// Writes the tag, the number of lines and every line that is not empty. A file
// that cannot be written shows kFinalRankingCreateError through ShowError and leaves
// any previous file as it was.
FinalRankingSave SaveFinalRankingFile(const std::string& path, const std::vector<std::string>& lines, kor::Owner owner);

// Writes the heading and the lines of ComputeFinalRanking, each ended by CR LF;
// failures as for SaveFinalRankingFile.
FinalRankingSave SaveFinalRankingText(const std::string& path, Problem& problem, kor::Owner owner);

// Reads the lines of a final ranking file. A refused file shows its message
// through ShowError (kFinalRankingOpenError, kFinalRankingBadFormat,
// kFinalRankingCorrupted) and leaves lines as they were; a file of another kind
// gives FinalRankingLoad::kOtherKind without a message.
FinalRankingLoad LoadFinalRankingFile(const std::string& path, std::vector<std::string>& lines, kor::Owner owner);

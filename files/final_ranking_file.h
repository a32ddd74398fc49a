#pragma once
// The final ranking: every alternative in use ordered by its global utility,
// numbered by dense ranks, reference alternatives marked. The final ranking
// dialog, its binary file, its text export and its printout all take their
// lines from ComputeFinalRanking.
#include <string>
#include <vector>

#include "port/platform.h"

class MAIN;

inline constexpr const char* kFinalRankingTag = "KORfinalranking";
inline constexpr const char* kFinalRankingHeading = "The final ranking [KOR+]";
// The messages of the final ranking files (the trailing blank belongs to the text).
inline constexpr const char* kFinalRankingCreateError = "Unable to create a file ";
inline constexpr const char* kFinalRankingOpenError = "Unable to open a file";
inline constexpr const char* kFinalRankingBadFormat = "Bad file format!";
inline constexpr const char* kFinalRankingCorrupted = "File corrupted!";

struct FinalRankingLine {
  int rank = 0;         // 1 for the highest utility; equal utilities share a rank
  float utility = 0;    // MAIN::UTForAlt
  int alternative = 0;  // position in MAIN::Alt
  bool reference = false;  // in the reference ranking of an accepted model
  std::string name;
  std::string text;  // the line as listed and stored: "r.  1. U=0.800    Car A"
};

// The alternatives in use (ALT::IsUsed), highest utility first, alternatives of
// equal utility in problem order. Reference alternatives are marked only while
// the model is accepted (MAIN::FuncOK).
std::vector<FinalRankingLine> ComputeFinalRanking(MAIN& problem);

// The listed form: "r.%3d. U=%.3f    %s" for a reference alternative,
// "  %3d. U=%.3f    %s" for any other.
std::string ListedLine(const FinalRankingLine& line);
// The printed form: "%3d. U=%.3f    [R] %s" or "%3d. U=%.3f    %s".
std::string PrintedLine(const FinalRankingLine& line);
std::vector<std::string> ListedTexts(const std::vector<FinalRankingLine>& lines);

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
// that cannot be written shows kFinalRankingCreateError through Err1 and leaves
// any previous file as it was.
FinalRankingSave SaveFinalRankingFile(const std::string& path, const std::vector<std::string>& lines, kor::Owner owner);

// Writes the heading and the lines of ComputeFinalRanking, each ended by CR LF;
// failures as for SaveFinalRankingFile.
FinalRankingSave SaveFinalRankingText(const std::string& path, MAIN& problem, kor::Owner owner);

// Reads the lines of a final ranking file. A refused file shows its message
// through Err1 (kFinalRankingOpenError, kFinalRankingBadFormat,
// kFinalRankingCorrupted) and leaves lines as they were; a file of another kind
// gives FinalRankingLoad::kOtherKind without a message.
FinalRankingLoad LoadFinalRankingFile(const std::string& path, std::vector<std::string>& lines, kor::Owner owner);

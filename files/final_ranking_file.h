#pragma once
// The final ranking files: the binary file of the listed lines and the text
// export of ComputeFinalRanking.
#include <string>
#include <vector>

#include "model/name_text.h"
#include "port/fault.h"

class Problem;

inline constexpr const char* kFinalRankingTag = "KORfinalranking";
inline constexpr const char* kFinalRankingHeading = "The final ranking [KOR+]";
// The messages of the final ranking files (the trailing blank belongs to the text).
inline constexpr const char* kFinalRankingCreateError = "Unable to create a file ";
inline constexpr const char* kFinalRankingOpenError = "Unable to open a file";
inline constexpr const char* kFinalRankingBadFormat = "Bad file format!";
inline constexpr const char* kFinalRankingCorrupted = "File corrupted!";

// Writes the tag, the number of lines and every line that is not empty, each
// (UTF-8 in memory) in encoding, the encoding of the problem's files. A
// fault (kFinalRankingCreateError with the file and the cause) leaves any
// previous file as it was; without a line to save nothing is touched and the
// fault NothingToSave tells the user nothing.
[[nodiscard]] Outcome SaveFinalRankingFile(const std::string& path, const std::vector<std::string>& lines,
                                           NameEncoding encoding = NameEncoding::kUtf8);

// Writes the heading and the lines of ComputeFinalRanking, each ended by CR LF
// and in the encoding of the problem's files; faults as for SaveFinalRankingFile.
[[nodiscard]] Outcome SaveFinalRankingText(const std::string& path, Problem& problem);

// Reads the lines of a final ranking file, decoded into UTF-8 together (see
// DecodeFileTexts). A refused file is a fault told as
// kFinalRankingOpenError, kFinalRankingBadFormat or kFinalRankingCorrupted; a
// file of another kind is the fault OtherFormat, which tells the user nothing.
// The encoding the file was read in goes to *encoding (when given), for saving
// the lines back as they were.
[[nodiscard]] Result<std::vector<std::string>> LoadFinalRankingFile(const std::string& path,
                                                                    NameEncoding* encoding = nullptr);

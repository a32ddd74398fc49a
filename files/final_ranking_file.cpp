/*
 * Stores the lines of a final ranking as a tag, a count and texts, reads that form back, and
 * exports a newly computed ranking as plain text. Both writers work through an AtomicFile and
 * succeed only when its Commit does. The reader gathers the lines in a local vector and hands them
 * over at the very end, so a file that fails halfway changes nothing for the caller.
 */
#include "files/final_ranking_file.h"

#include <algorithm>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_text.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

int WriteLine(std::FILE* file, const std::string& text) {
  const std::string line = text + "\r\n";
  return std::fwrite(line.data(), 1, line.size(), file) == line.size() ? 1 : 0;
}

}  // namespace

FinalRankingSave SaveFinalRankingFile(const std::string& path, const std::vector<std::string>& lines, kor::Owner owner) {
  // The count names exactly the texts that follow it, so empty lines are not counted.
  const auto stored = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return !s.empty(); }));
  if (stored == 0) return FinalRankingSave::kEmpty;
  // Tested before the AtomicFile is made, so a refusal for size does not touch path.
  if (stored > kMaxFileCount) {
    ShowError(owner, kFinalRankingCreateError + path + "\n" + FormatMessage("%d lines, more than the %d a file can hold", stored, kMaxFileCount));
    return FinalRankingSave::kFailed;
  }
  AtomicFile out(path);
  std::FILE* file = out.get();
  // A null file makes ok 0 at once, and the code below then reports the cause held by out.
  int ok = file && WriteText(file, kFinalRankingTag) && WriteAsInt(file, stored);
  // Skips the same lines that the count left out: "a", "", "b" are stored as the count 2 and two
  // texts.
  for (size_t i = 0; ok && i < lines.size(); ++i)
    if (!lines[i].empty()) ok = WriteText(file, lines[i]);
  if (ok && out.Commit()) return FinalRankingSave::kDone;
  ShowError(owner, kFinalRankingCreateError + path + "\n" + out.Cause());
  return FinalRankingSave::kFailed;
}

FinalRankingSave SaveFinalRankingText(const std::string& path, Problem& problem, kor::Owner owner) {
  AtomicFile out(path);
  std::FILE* file = out.get();
  int ok = file && WriteLine(file, kFinalRankingHeading);
  // After a failed write the remaining lines are passed over. An empty ranking is no failure here:
  // the file then holds the heading alone.
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) ok = ok && WriteLine(file, line.text);
  if (ok && out.Commit()) return FinalRankingSave::kDone;
  ShowError(owner, kFinalRankingCreateError + path + "\n" + out.Cause());
  return FinalRankingSave::kFailed;
}

FinalRankingLoad LoadFinalRankingFile(const std::string& path, std::vector<std::string>& lines, kor::Owner owner) {
  InputFile file = OpenForReading(path, read_cap::kFinalRanking);
  if (!file) {
    ShowError(owner, CannotOpenMessage(kFinalRankingOpenError, path, read_cap::kFinalRanking));
    return FinalRankingLoad::kFailed;
  }
  std::string tag;
  if (!ReadFileText(file.get(), tag)) {
    ShowError(owner, kFinalRankingBadFormat);
    return FinalRankingLoad::kFailed;
  }
  // A readable text that differs from the tag means another kind of file, while an unreadable one
  // was refused above as a bad format.
  if (!SameIgnoringCase(tag, kFinalRankingTag)) return FinalRankingLoad::kOtherKind;
  int count = 0;
  // Zero is refused too; SaveFinalRankingFile never writes it, as it returns kEmpty first.
  if (!ReadFromInt(file.get(), &count) || count <= 0) {
    ShowError(owner, kFinalRankingBadFormat);
    return FinalRankingLoad::kFailed;
  }
  std::vector<std::string> read;
  for (int i = 0; i < count; ++i) {
    std::string text;
    // A count larger than the texts present ends here: with a count of 5 and three texts, the read
    // at i = 3 fails and lines stays as it was.
    if (!ReadFileText(file.get(), text) || !MakeNameSafe(text)) {
      ShowError(owner, kFinalRankingCorrupted);
      return FinalRankingLoad::kFailed;
    }
    read.push_back(std::move(text));
  }
  lines = std::move(read);
  return FinalRankingLoad::kDone;
}

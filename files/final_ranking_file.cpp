/*
 * Saves final ranking lines as a counted binary file or as plain text, and reads the binary form
 * back. Both saves write through an AtomicFile and commit only once every write has succeeded, so
 * a failure ends in NotCreated with the old file kept. The binary layout is tag, count, then that
 * many texts, and the loader checks them in this order before decoding all lines together.
 */
#include "files/final_ranking_file.h"

#include <algorithm>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_fault.h"
#include "files/file_text.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {

// The CR LF is part of the counted bytes, so a line cut short anywhere gives 0.
int WriteLine(std::FILE* file, const std::string& text) {
  const std::string line = text + "\r\n";
  return std::fwrite(line.data(), 1, line.size(), file) == line.size() ? 1 : 0;
}

Fault Refused(FaultKind kind, const std::string& path, const char* message, const std::string& cause) {
  return NamedFault(kind, message, path, cause);
}

// A save that failed: the words, the path and, on the next line, why.
Fault NotCreated(FaultKind kind, const std::string& path, const std::string& cause) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.cause = cause;
  fault.message = kFinalRankingCreateError;
  // The path follows on the same line because the constant ends in a blank; the cause goes below
  // it.
  fault.text = kFinalRankingCreateError + path + "\n" + cause;
  return fault;
}

}  // namespace

Outcome SaveFinalRankingFile(const std::string& path, const std::vector<std::string>& lines, NameEncoding encoding) {
  // The count names exactly the texts that follow it, so empty lines are not counted.
  const auto stored = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return !s.empty(); }));
  if (stored == 0) {
    Fault nothing;
    nothing.kind = FaultKind::NothingToSave;
    nothing.path = path;
    return nothing;
  }
  // The limit applies to the stored lines: 40000 lines of which 10000 are empty still fit.
  if (stored > kMaxFileCount)
    return NotCreated(FaultKind::TooLarge, path,
                      FormatMessage("%d lines, more than the %d a file can hold", stored, kMaxFileCount));
  AtomicFile out(path);
  std::FILE* file = out.get();
  int ok = file && WriteText(file, kFinalRankingTag) && WriteAsInt(file, stored);
  // Skips the same empty lines the count left out: "A", "", "B" is stored as 2, "A", "B" and loads
  // as two lines.
  for (size_t i = 0; ok && i < lines.size(); ++i)
    if (!lines[i].empty()) ok = WriteText(file, EncodeText(lines[i], encoding).value_or(lines[i]));
  if (ok && out.Commit()) return SavedThrough(out);
  return NotCreated(FaultKind::CannotWrite, path, out.Cause());
}

Outcome SaveFinalRankingText(const std::string& path, Problem& problem) {
  AtomicFile out(path);
  std::FILE* file = out.get();
  int ok = file && WriteLine(file, kFinalRankingHeading);
  // After a failed open or write, ok stays 0 and the remaining lines are passed over. A ranking
  // without lines still gives a file with the heading.
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) ok = ok && WriteLine(file, StoredText(problem, line.text));
  if (ok && out.Commit()) return SavedThrough(out);
  return NotCreated(FaultKind::CannotWrite, path, out.Cause());
}

Result<std::vector<std::string>> LoadFinalRankingFile(const std::string& path, NameEncoding* encoding) {
  std::string why;
  InputFile file = OpenForReading(path, read_cap::kFinalRanking, &why);
  if (!file) return OpenFault(kFinalRankingOpenError, path, read_cap::kFinalRanking, why);
  std::string tag;
  if (!ReadFileText(file.get(), tag)) return Refused(FaultKind::Malformed, path, kFinalRankingBadFormat, "the file is empty");
  if (!SameIgnoringCase(tag, kFinalRankingTag)) {
    // A file of another kind loads nothing and tells nothing.
    Fault other;
    // Only kind, path and cause are set, so a caller can tell this case from a damaged ranking
    // file by its kind.
    other.kind = FaultKind::OtherFormat;
    other.path = path;
    other.cause = "not a final ranking file";
    return other;
  }
  int count = 0;
  if (!ReadFromInt(file.get(), &count) || count <= 0)
    return Refused(FaultKind::Malformed, path, kFinalRankingBadFormat, "the file counts no lines");
  std::vector<std::string> read;
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (!ReadFileText(file.get(), text))
      return Refused(FaultKind::Malformed, path, kFinalRankingCorrupted, FormatMessage("the file ends inside line %d", i + 1));
    read.push_back(std::move(text));
  }
  std::vector<std::string*> texts;
  // Pointers are taken only now that read has stopped growing; a later push_back could move the
  // strings and leave them dangling.
  for (std::string& text : read) texts.push_back(&text);
  size_t unsafe = 0;
  const std::optional<NameEncoding> decoded = DecodeFileTexts(texts, &unsafe);
  if (!decoded)
    return Refused(FaultKind::Malformed, path, kFinalRankingCorrupted,
                   ControlCharacterMessage(FormatMessage("line %d", static_cast<int>(unsafe) + 1)));
  // Set only on success; after any refusal the caller's value is untouched.
  if (encoding) *encoding = *decoded;
  return read;
}

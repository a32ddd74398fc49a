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

int WriteLine(std::FILE* file, const std::string& text) {
  const std::string line = text + "\r\n";
  return std::fwrite(line.data(), 1, line.size(), file) == line.size() ? 1 : 0;
}

Fault Refused(FaultKind kind, const std::string& path, const char* message) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.message = message;
  fault.text = message;
  return fault;
}

// A save that failed: the words, the path and, on the next line, why.
Fault NotCreated(FaultKind kind, const std::string& path, const std::string& cause) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.cause = cause;
  fault.message = kFinalRankingCreateError;
  fault.text = kFinalRankingCreateError + path + "\n" + cause;
  return fault;
}

}  // namespace

Outcome SaveFinalRankingFile(const std::string& path, const std::vector<std::string>& lines) {
  // The count names exactly the texts that follow it, so empty lines are not counted.
  const auto stored = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return !s.empty(); }));
  if (stored == 0) {
    Fault nothing;
    nothing.kind = FaultKind::NothingToSave;
    nothing.path = path;
    return nothing;
  }
  if (stored > kMaxFileCount)
    return NotCreated(FaultKind::TooLarge, path,
                      FormatMessage("%d lines, more than the %d a file can hold", stored, kMaxFileCount));
  AtomicFile out(path);
  std::FILE* file = out.get();
  int ok = file && WriteText(file, kFinalRankingTag) && WriteAsInt(file, stored);
  for (size_t i = 0; ok && i < lines.size(); ++i)
    if (!lines[i].empty()) ok = WriteText(file, lines[i]);
  if (ok && out.Commit()) return SavedThrough(out);
  return NotCreated(FaultKind::CannotWrite, path, out.Cause());
}

Outcome SaveFinalRankingText(const std::string& path, Problem& problem) {
  AtomicFile out(path);
  std::FILE* file = out.get();
  int ok = file && WriteLine(file, kFinalRankingHeading);
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) ok = ok && WriteLine(file, line.text);
  if (ok && out.Commit()) return SavedThrough(out);
  return NotCreated(FaultKind::CannotWrite, path, out.Cause());
}

Result<std::vector<std::string>> LoadFinalRankingFile(const std::string& path) {
  std::string why;
  InputFile file = OpenForReading(path, read_cap::kFinalRanking, &why);
  if (!file) return OpenFault(kFinalRankingOpenError, path, read_cap::kFinalRanking, why);
  std::string tag;
  if (!ReadFileText(file.get(), tag)) return Refused(FaultKind::Malformed, path, kFinalRankingBadFormat);
  if (!SameIgnoringCase(tag, kFinalRankingTag)) {
    Fault other;
    other.kind = FaultKind::OtherFormat;
    other.path = path;
    return other;
  }
  int count = 0;
  if (!ReadFromInt(file.get(), &count) || count <= 0) return Refused(FaultKind::Malformed, path, kFinalRankingBadFormat);
  std::vector<std::string> read;
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (!ReadFileText(file.get(), text) || !MakeNameSafe(text))
      return Refused(FaultKind::Malformed, path, kFinalRankingCorrupted);
    read.push_back(std::move(text));
  }
  return read;
}

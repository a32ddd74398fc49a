/*
 * Moves texts between the bytes of the binary files and UTF-8 in memory, and words the reasons a
 * file cannot be opened or saved. A reader first gathers the texts of its file with ReadFileText,
 * then hands them over together to DecodeFileTexts, because one plain ASCII name does not show
 * which encoding the file uses. For saving, StoredText goes the opposite way, while
 * CountLimitFault and UnstorableText give the first reason a problem does not fit. No state is
 * kept between calls.
 */
#include "files/file_text.h"

#include <filesystem>

#include "files/binary_io.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {
// Bytes outside A to Z pass unchanged whatever the locale, so texts can be compared before they
// are decoded; accented capitals and small letters stay different.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int ReadFileText(std::FILE* file, std::string& text) {
  std::string bytes;
  int length = 0;
  if (!ReadText(file, bytes, &length)) return 0;
  // Assigned only after a complete read: on failure the caller's text keeps its old value.
  text = std::move(bytes);
  return 1;
}

std::optional<NameEncoding> DecodeFileTexts(const std::vector<std::string*>& texts, std::size_t* unsafe) {
  std::vector<std::string> bytes;
  bytes.reserve(texts.size());
  for (const std::string* text : texts) bytes.push_back(*text);
  // Judged over all texts at once: a lone byte E9 in one name makes every name of the file decode
  // as Windows-1252.
  const NameEncoding encoding = EncodingOfTexts(bytes);
  for (std::size_t k = 0; k < texts.size(); ++k)
    if (!MakeNameSafe(*texts[k], encoding)) {
      if (unsafe) *unsafe = k;
      return std::nullopt;
    }
  // Decoding waits until every text has passed; after a refusal none is decoded, though earlier
  // ones may already have had tabs replaced.
  for (std::string* text : texts) *text = DecodeText(*text, encoding);
  return encoding;
}

int ReadTagIgnoringCase(std::FILE* file, const char* tag) {
  std::string text;
  return ReadFileText(file, text) && SameIgnoringCase(text, tag) ? 1 : 0;
}

InputFile OpenForReading(const std::string& path, std::uint64_t cap, std::string* why) {
  return OpenRegularFile(path, cap, why);
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw; a path that is missing or cannot be examined counts as
  // no folder.
  return std::filesystem::is_directory(path, error);
}

std::string FolderMessage(const char* message, const std::string& path) {
  return std::string(message) + "\n" + path + " is a folder, not a file.";
}

std::string CannotOpenMessage(const char* message, const std::string& path, std::uint64_t cap) {
  if (IsFolder(path)) return FolderMessage(message, path);
  std::string why;
  // Opens the file again just to learn the reason. If that now succeeds there is no cause to tell,
  // and the path stands alone.
  if (OpenRegularFile(path, cap, &why)) return std::string(message) + "\n" + path;
  return std::string(message) + "\n" + why;
}

std::string ControlCharacterMessage(const std::string& field) { return field + " holds a control character"; }

std::string CountLimitFault(int criteria, int alternatives) {
  if (criteria > kMaxFileCount)
    return "the problem has " + std::to_string(criteria) + " criteria, more than the 32767 a file can hold";
  if (alternatives > kMaxFileCount)
    return "the problem has " + std::to_string(alternatives) + " alternatives, more than the 32767 a file can hold";
  return {};
}

std::string StoredText(const Problem& problem, const std::string& text) {
  // A text the encoding cannot express is returned unchanged, as UTF-8.
  return EncodeText(text, problem.nameEncoding).value_or(text);
}

std::optional<std::string> UnstorableText(const Problem& problem) {
  const auto check = [&](const std::string& text, std::size_t limit, const std::string& what) -> std::optional<std::string> {
    const std::string refusal = NameRefusal(text, problem.nameEncoding, limit);
    if (refusal.empty()) return std::nullopt;
    return what + " " + QuotedValue(text) + " " + refusal;
  };
  // Stops at the first misfit, criteria before alternatives and each name before its unit; the
  // messages number from 1.
  for (int j = 0; j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[j];
    if (auto why = check(c.CritName, kMaxNameLength, FormatMessage("the name of criterion %d", j + 1))) return why;
    if (auto why = check(c.CritUnit, kMaxUnitLength, FormatMessage("the unit of criterion %d", j + 1))) return why;
  }
  for (int i = 0; i < problem.alternativeCount; ++i)
    if (auto why = check(problem.alternatives[i].Name, kMaxNameLength, FormatMessage("the name of alternative %d", i + 1)))
      return why;
  return std::nullopt;
}

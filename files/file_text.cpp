/*
 * Reads and decodes texts, compares tags, checks names for control characters and words the
 * messages for files and counts that are refused. OpenForReading and CannotOpenMessage both go
 * through OpenRegularFile, so the reason shown comes from the same test that refused the file.
 */
#include "files/file_text.h"

#include <filesystem>

#include "files/binary_io.h"

namespace {
// Independent of the locale, and bytes above 0x7F pass unchanged, so multi-byte characters must
// match exactly.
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
  // On a failed read text keeps its old value; it is assigned only after the whole text has
  // arrived.
  if (!ReadText(file, bytes, &length)) return 0;
  text = DecodeFileText(bytes);
  return 1;
}

int ReadTagIgnoringCase(std::FILE* file, const char* tag) {
  std::string text;
  // 0 means either an unreadable text or a different tag; the caller cannot tell which.
  return ReadFileText(file, text) && SameIgnoringCase(text, tag) ? 1 : 0;
}

InputFile OpenForReading(const std::string& path, std::uint64_t cap, std::string* why) {
  return OpenRegularFile(path, cap, why);
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string FolderMessage(const char* message, const std::string& path) {
  return std::string(message) + "\n" + path + " is a folder, not a file.";
}

std::string CannotOpenMessage(const char* message, const std::string& path, std::uint64_t cap) {
  if (IsFolder(path)) return FolderMessage(message, path);
  const std::string name = std::filesystem::path(path).filename().string();
  std::string why;
  // The file is opened again just to learn the reason. Should it open this time, there is no
  // reason to give and the name alone is shown.
  if (OpenRegularFile(path, cap, &why)) return std::string(message) + "\n" + name;
  // The reason names the path as given; the message names the file without its folders.
  if (why.rfind(path, 0) == 0) why = name + why.substr(path.size());
  return std::string(message) + "\n" + why;
}

bool MakeNameSafe(std::string& text) {
  // Bytes are compared as unsigned, or those above 0x7F could appear negative and be refused as
  // control characters. The byte after 0xC2 is checked together with it, since 0x80 to 0x9F also
  // occur inside ordinary UTF-8 characters. Tabs already replaced stay replaced when false is
  // returned.
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      text[i] = ' ';
    } else if (c < 0x20 || c == 0x7F) {
      return false;
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F: the control characters some terminals obey as ESC sequences.
      return false;
    }
  }
  return true;
}

std::string ControlCharacterMessage(const std::string& field) { return field + " holds a control character"; }

std::string CountLimitFault(int criteria, int alternatives) {
  // Criteria are tested first, so when both counts are too large only the criteria are reported.
  if (criteria > kMaxFileCount)
    return "the problem has " + std::to_string(criteria) + " criteria, more than the 32767 a file can hold";
  if (alternatives > kMaxFileCount)
    return "the problem has " + std::to_string(alternatives) + " alternatives, more than the 32767 a file can hold";
  return {};
}

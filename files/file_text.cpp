#include "files/file_text.h"

#include <filesystem>

#include "files/binary_io.h"

namespace {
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
  text = DecodeFileText(bytes);
  return 1;
}

int ReadTagIgnoringCase(std::FILE* file, const char* tag) {
  std::string text;
  return ReadFileText(file, text) && SameIgnoringCase(text, tag) ? 1 : 0;
}

InputFile OpenForReading(const std::string& path) {
  // A folder opens like a file here but reads as an error: refuse it at once.
  if (IsFolder(path)) return nullptr;
  return InputFile(std::fopen(path.c_str(), "rb"));
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string FolderMessage(const char* message, const std::string& path) {
  return std::string(message) + "\n" + path + " is a folder, not a file.";
}

std::string CannotOpenMessage(const char* message, const std::string& path) {
  if (IsFolder(path)) return FolderMessage(message, path);
  return std::string(message) + "\n" + std::filesystem::path(path).filename().string();
}

/*
 * Takes paths apart by text search alone, finds free numbered file names and splits
 * comma-separated printer entries. The path functions look for the extension only after the last
 * '/', so a point in a folder name is never taken for one. GenFileName alone consults the file
 * system.
 */
#include "files/file_names.h"

#include <cstdio>
#include <filesystem>

namespace {

size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Position of the extension's point within the last path component, or npos.
size_t ExtensionPoint(const std::string& path) {
  const size_t point = path.find_last_of('.');
  // A leading point does count: "/data/.kor" has an empty name and the extension ".kor".
  if (point == std::string::npos || point < NameStart(path)) return std::string::npos;
  return point;
}

}  // namespace

void GetFileName(const std::string& path, std::string& out) {
  const size_t start = NameStart(path);
  const size_t point = ExtensionPoint(path);
  out = path.substr(start, point == std::string::npos ? std::string::npos : point - start);
}

void EjectExt(const std::string& path, std::string& out) { out = path.substr(0, ExtensionPoint(path)); }

void GenFileName(const std::string& base, char letter, std::string& result) {
  std::string stem;
  EjectExt(base, stem);
  char extension[8];
  for (int number = 1; number <= 99; ++number) {
    if (number < 10)
      std::snprintf(extension, sizeof extension, ".%c0%1d", letter, number);
    else
      std::snprintf(extension, sizeof extension, ".%c%2d", letter, number);
    result = stem + extension;
    std::error_code error;
    // The overload with an error code gives false instead of throwing, so a name that cannot be
    // examined is taken as free.
    if (!std::filesystem::exists(result, error)) return;
  }
}

int CutUpTo(char ch, const std::string& text, std::string& before, std::string& after) {
  const size_t at = text.find(ch);
  if (at == std::string::npos) return 0;
  // Written while text is still needed for the next line, so before and text must be different
  // strings.
  before = text.substr(0, at);
  after = text.substr(at + 1);
  return 1;
}

int SplitPrinter(const std::string& entry, std::string& device, std::string& driver, std::string& port) {
  std::string rest;
  // With a single comma, device has already been replaced when the second cut returns 0.
  if (!CutUpTo(',', entry, device, rest)) return 0;
  return CutUpTo(',', rest, driver, port);
}

#pragma once
// Small helpers shared by the readers of the ranking, function, final-ranking
// and calibration files.
#include <cstdio>
#include <memory>
#include <string>

// Tags and names are matched without regard to letter case (ASCII letters only,
// as the older files were written).
bool SameIgnoringCase(const std::string& a, const std::string& b);

// Reads one text and decodes it; an empty text yields "" (never the previous
// contents of a buffer). 1 when the whole text was read.
int ReadFileText(std::FILE* file, std::string& text);

// Reads one text and compares it with tag, letter case ignored.
int ReadTagIgnoringCase(std::FILE* file, const char* tag);

struct InputFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// A file opened for reading, closed on every path; null for a folder too.
using InputFile = std::unique_ptr<std::FILE, InputFileCloser>;
InputFile OpenForReading(const std::string& path);

bool IsFolder(const std::string& path);
// A message about path followed by the note that path is a folder.
std::string FolderMessage(const char* message, const std::string& path);
// A file that could not be opened: the message with the file's name (without
// its folders) on the next line, or the folder note when path is a folder.
std::string CannotOpenMessage(const char* message, const std::string& path);

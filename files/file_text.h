#pragma once
// Small helpers shared by the readers of the ranking, function, final-ranking
// and calibration files.
#include <cstdio>
#include <memory>
#include <cstdint>
#include <string>

#include "files/input_file.h"

// Tags and names are matched without regard to letter case (ASCII letters only,
// as the older files were written).
bool SameIgnoringCase(const std::string& a, const std::string& b);

// Reads one text and decodes it; an empty text yields "" (never the previous
// contents of a buffer). 1 when the whole text was read.
int ReadFileText(std::FILE* file, std::string& text);

// Reads one text and compares it with tag, letter case ignored.
int ReadTagIgnoringCase(std::FILE* file, const char* tag);

// A regular file of at most cap bytes opened for reading, closed on every
// path; null for a folder, a pipe or a device too, with the reason in *why.
InputFile OpenForReading(const std::string& path, std::uint64_t cap, std::string* why = nullptr);

bool IsFolder(const std::string& path);
// A message about path followed by the note that path is a folder.
std::string FolderMessage(const char* message, const std::string& path);
// A file that could not be opened: the message with the file's name (without
// its folders) and the cause on the next line ("none.kor: No such file or
// directory"), or the note that path is a folder, a pipe or a device.
std::string CannotOpenMessage(const char* message, const std::string& path, std::uint64_t cap);

// Names read from a file: a tab becomes a blank; false when a control
// character or NUL remains (the name is then refused, never stored).
bool MakeNameSafe(std::string& text);
// The message that refuses such a name: "FIELD holds a control character".
std::string ControlCharacterMessage(const std::string& field);

// The files count criteria and alternatives in 16 bits: the reason a problem
// cannot be saved, or "" when it fits.
inline constexpr int kMaxFileCount = 32767;
std::string CountLimitFault(int criteria, int alternatives);

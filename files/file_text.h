#pragma once
// Small helpers shared by the readers of the ranking, function, final-ranking
// and calibration files.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/input_file.h"
#include "model/name_text.h"

class Problem;

// Tags and names are matched without regard to letter case (ASCII letters only,
// as the older files were written).
bool SameIgnoringCase(const std::string& a, const std::string& b);

// Reads one text as the bytes the file holds (names are decoded together with
// the other texts of their file: see DecodeFileTexts); an empty text yields ""
// (never the previous contents of a buffer). 1 when the whole text was read.
int ReadFileText(std::FILE* file, std::string& text);

// The texts of one binary file, read as bytes, made into UTF-8 together: the
// file's encoding is Windows-1252 as soon as one of them is not UTF-8. Tabs
// become blanks. Returns the encoding, or nothing when some text holds a
// control character (its index then goes to *unsafe).
std::optional<NameEncoding> DecodeFileTexts(const std::vector<std::string*>& texts, std::size_t* unsafe = nullptr);

// Reads one text and compares it with tag, letter case ignored.
int ReadTagIgnoringCase(std::FILE* file, const char* tag);

// A regular file of at most cap bytes opened for reading, closed on every
// path; null for a folder, a pipe or a device too, with the reason in *why.
InputFile OpenForReading(const std::string& path, std::uint64_t cap, std::string* why = nullptr);

bool IsFolder(const std::string& path);
// A message about path followed by the note that path is a folder.
std::string FolderMessage(const char* message, const std::string& path);
// A file that could not be opened: the message with the file's whole path and
// the cause on the next line ("/data/none.kor: No such file or directory"),
// or the note that path is a folder, a pipe or a device.
std::string CannotOpenMessage(const char* message, const std::string& path, std::uint64_t cap);

// The message that refuses such a name: "FIELD holds a control character".
std::string ControlCharacterMessage(const std::string& field);

// The files count criteria and alternatives in 16 bits: the reason a problem
// cannot be saved, or "" when it fits.
inline constexpr int kMaxFileCount = 32767;
std::string CountLimitFault(int criteria, int alternatives);

// What a save of problem to path in one of the program's binary formats would
// refuse: a name or unit that cannot be written in the problem's encoding or
// takes more bytes than its field keeps (39 for names, 9 for units), quoted in
// the cause. Nothing when every text fits.
std::optional<std::string> UnstorableText(const Problem& problem);
// A text of problem as its files hold it: encoded in the problem's encoding.
std::string StoredText(const Problem& problem, const std::string& text);

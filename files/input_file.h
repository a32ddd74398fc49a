#pragma once
// Opening a file for reading without trusting it: only a regular file is
// read (a folder, a pipe or a device is refused at once, so that nothing
// blocks or reads without end), and its size is checked against the cap of
// its format before the first byte is read.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The largest file each format can hold for the largest problem it can
// describe (32,767 criteria and alternatives, texts of 255 bytes), with room
// for the layout; a larger file is refused before it is read.
namespace read_cap {
// Problem file: tags, then per criterion two texts and two bytes, per
// alternative a text, a count and one float per criterion.
inline constexpr std::uint64_t kProblem = 64 + 32767ull * (2 * 257 + 2) + 32767ull * (257 + 2 + 4ull * 32767);
// Ranking file: tag, two counts, per entry a text, a flag and an intensity.
inline constexpr std::uint64_t kRanking = 64 + 32767ull * (257 + 2 + 4);
// Function file: per criterion record a text, five ints and 4 + 2 * 9 floats, then a ranking part.
inline constexpr std::uint64_t kFunction = 64 + 32767ull * (257 + 10 + 4 * 22) + kRanking;
// Final ranking file: tag, count, one text per line.
inline constexpr std::uint64_t kFinalRanking = 64 + 32767ull * 257;
// Printer calibration file: 48 bytes.
inline constexpr std::uint64_t kCalibration = 4096;
// PC file: words of up to 99 characters, at most 64 Mi evaluations with their names and limits.
inline constexpr std::uint64_t kPc = (64ull * 1024 * 1024 + 4 * 32767ull) * 128;
// CSV file: read line by line into the problem, so the size only bounds the
// time: a full table of 32,767 by 32,767 numbers of a few digits.
inline constexpr std::uint64_t kCsv = 32768ull * 32768 * 8;
// One line of a CSV file: 32,768 cells, each a name or a number with room for quotes.
inline constexpr std::uint64_t kCsvLine = 32768ull * 512;
// XMCDA file: read whole, so its size is bounded by the memory the reader may
// take; the elements are counted before they are built (see xmcda_file.cpp).
inline constexpr std::uint64_t kXmcda = 256ull * 1024 * 1024;
}  // namespace read_cap

struct InputFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// A file opened for reading, closed on every path.
using InputFile = std::unique_ptr<std::FILE, InputFileCloser>;

// Opens path for reading when it is a regular file of at most cap bytes; null
// otherwise, with why it was refused in *why (when given): "flat.kor is a
// folder, not a file", "... is a pipe, not a file", "...: No such file or
// directory", "... is larger than ... bytes".
InputFile OpenRegularFile(const std::string& path, std::uint64_t cap, std::string* why = nullptr);

// The whole content of a regular file of at most cap bytes; false with the
// reason in *why when it cannot be read.
bool ReadBoundedFile(const std::string& path, std::uint64_t cap, std::string& bytes, std::string* why = nullptr);

// The reason a path cannot be read as a file ("" when it can be opened): the
// message of every reader that could not open its file.
std::string UnreadableReason(const std::string& path, std::uint64_t cap);

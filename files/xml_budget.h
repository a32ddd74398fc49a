#pragma once
// Reading XML that nobody vouches for (XMCDA files, the parts of a
// spreadsheet): the tree a text would make is counted before it is built.
#include <cstddef>
#include <cstdint>
#include <string>

// Memory the parsed tree may take: a text whose elements would need more is
// refused before the tree is built, so that a few hundred megabytes of tiny
// elements cannot take gigabytes.
inline constexpr std::uint64_t kXmlTreeBudget = 640ull * 1024 * 1024;

// Counts the nodes the tree of bytes would hold, and finds a character
// reference to NUL (which no XML document may hold, and which would cut a
// name). 0 when the bytes are fine, else the offset of the reference, or -1
// when the tree is over the budget.
std::ptrdiff_t ScanXmlBeforeParsing(const std::string& bytes);

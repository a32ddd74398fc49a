#pragma once
// The primitives every binary file of the program is built from: bytes,
// 16-bit little-endian integers, floats and length-prefixed texts.
#include <cstdio>
#include <string>

int ReadFromByte(std::FILE* file, int* v);
int ReadFromInt(std::FILE* file, int* v);
int ReadText(std::FILE* file, std::string& buf, int* L);
int WriteAsByte(std::FILE* file, int v);
int WriteAsInt(std::FILE* file, int v);
// A stored text holds at most this many bytes; WriteText cuts a longer one on a
// character boundary.
inline constexpr size_t kMaxTextBytes = 255;
int WriteText(std::FILE* file, const std::string& s);

int ReadFloats(std::FILE* file, float* values, int count);
int WriteFloats(std::FILE* file, const float* values, int count);

// Texts are UTF-8 in memory; older files hold Windows-1252, which is how bytes
// that are not valid UTF-8 are read.
std::string DecodeFileText(const std::string& bytes);
bool IsValidUtf8(const std::string& bytes);
// The longest prefix of text of at most maxBytes bytes that ends on a character boundary.
std::string CutToBytes(const std::string& text, size_t maxBytes);

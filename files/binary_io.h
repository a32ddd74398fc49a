#pragma once
// The primitives every binary file of the program is built from: bytes,
// 16-bit little-endian integers, floats and length-prefixed texts.
#include <cstdio>
#include <string>

#include "model/name_text.h"

int ReadFromByte(std::FILE* file, int* v);
int ReadFromInt(std::FILE* file, int* v);
int ReadText(std::FILE* file, std::string& buf, int* L);
int WriteAsByte(std::FILE* file, int v);
int WriteAsInt(std::FILE* file, int v);
// A stored text holds at most this many bytes; WriteText cuts a longer one on a
// character boundary. Texts are written as the bytes they are given: callers
// encode names in their file's encoding first (see model/name_text.h).
inline constexpr size_t kMaxTextBytes = 255;
int WriteText(std::FILE* file, const std::string& s);

int ReadFloats(std::FILE* file, float* values, int count);
int WriteFloats(std::FILE* file, const float* values, int count);

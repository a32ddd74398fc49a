/*
 * Reads and writes the low-level pieces of a binary file with stdio, one at a time at the stream's
 * current position. Readers and writers mirror each other, so a file must be read in the order it
 * was written. Each function returns 1 on success and 0 on a failed or short transfer, and a
 * failure may leave the stream part way through a value. Values are assembled from bytes by
 * shifts, so the layout does not depend on the machine's byte order.
 */
#include "files/binary_io.h"

#include <cstdint>
#include <cstring>

int ReadFromByte(std::FILE* file, int* v) {
  const int c = std::fgetc(file);
  if (c == EOF) return 0;
  *v = c;
  return 1;
}

int ReadFromInt(std::FILE* file, int* v) {
  unsigned char bytes[2];
  if (std::fread(bytes, 1, 2, file) != 2) return 0;
  *v = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
  return 1;
}

int ReadText(std::FILE* file, std::string& buf, int* L) {
  int length = 0;
  if (!ReadFromByte(file, &length)) {
    *L = -1;
    return 0;
  }
  *L = length;
  // An empty text is its length byte alone, with no closing zero, and buf keeps its former
  // contents; *L tells the caller.
  if (length == 0) return 1;
  char bytes[256];
  if (std::fread(bytes, 1, static_cast<size_t>(length) + 1, file) != static_cast<size_t>(length) + 1) return 0;
  buf.assign(bytes, static_cast<size_t>(length));
  return 1;
}

int WriteAsByte(std::FILE* file, int v) { return std::fputc(v & 0xFF, file) != EOF ? 1 : 0; }

int WriteAsInt(std::FILE* file, int v) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)};
  return std::fwrite(bytes, 1, 2, file) == 2 ? 1 : 0;
}

int WriteText(std::FILE* file, const std::string& s) {
  // A text longer than its length byte can count is cut on a character boundary.
  const size_t length = CutToBytes(s, kMaxTextBytes).size();
  if (!WriteAsByte(file, static_cast<int>(length))) return 0;
  if (length == 0) return 1;
  if (std::fwrite(s.data(), 1, length, file) != length) return 0;
  return WriteAsByte(file, 0);
}

int ReadFloats(std::FILE* file, float* values, int count) {
  if (count <= 0) return 1;
  static_assert(sizeof(float) == 4);
  for (int i = 0; i < count; ++i) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) return 0;
    // The top byte is widened first because shifting 0x80 or more by 24 would overflow a signed
    // int.
    const uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    std::memcpy(&values[i], &bits, 4);
  }
  return 1;
}

int WriteFloats(std::FILE* file, const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], 4);
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    if (std::fwrite(bytes, 1, 4, file) != 4) return 0;
  }
  return 1;
}

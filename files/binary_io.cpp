/*
 * Reads and writes the basic values of a binary file byte by byte, so the stored order does not
 * depend on the machine. The read and write functions return 1 on success and 0 on failure, and
 * each pair must keep the same layout. Texts are stored as raw bytes: reading does not convert
 * them, so a caller that wants UTF-8 passes the result through DecodeFileText.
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

// The cast through int16_t restores the sign: bytes FE FF give 0xFFFE, which is -2.
int ReadFromInt(std::FILE* file, int* v) {
  unsigned char bytes[2];
  if (std::fread(bytes, 1, 2, file) != 2) return 0;
  *v = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
  return 1;
}

// On failure *L tells how far it got: -1 when even the length byte was missing, else the length
// whose bytes could not all be read.
int ReadText(std::FILE* file, std::string& buf, int* L) {
  int length = 0;
  if (!ReadFromByte(file, &length)) {
    *L = -1;
    return 0;
  }
  *L = length;
  if (length == 0) return 1;
  // Room for the longest length a byte can hold, 255, plus the closing zero byte, which is read
  // with the text but not kept in buf.
  char bytes[256];
  if (std::fread(bytes, 1, static_cast<size_t>(length) + 1, file) != static_cast<size_t>(length) + 1) return 0;
  buf.assign(bytes, static_cast<size_t>(length));
  return 1;
}

int WriteAsByte(std::FILE* file, int v) { return std::fputc(v & 0xFF, file) != EOF ? 1 : 0; }

// Only the low 16 bits are stored, so a value outside -32768 to 32767 does not read back as
// itself.
int WriteAsInt(std::FILE* file, int v) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)};
  return std::fwrite(bytes, 1, 2, file) == 2 ? 1 : 0;
}

int WriteText(std::FILE* file, const std::string& s) {
  // A text longer than its length byte can count is cut on a character boundary.
  const size_t length = CutToBytes(s, kMaxTextBytes).size();
  if (!WriteAsByte(file, static_cast<int>(length))) return 0;
  // An empty text is its length byte alone, with no closing zero; ReadText relies on this.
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
    // The top byte is widened first because shifting it as an int could reach the sign bit.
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

bool IsValidUtf8(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = bytes[i];
    int extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = bytes[i + k];
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by extra: a code that would fit a shorter form is refused, so C0 80, which decodes
    // to 0, fails against 0x80.
    static const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

namespace {

// The characters of Windows-1252 from 0x80 to 0x9F; 0 where the code is unassigned.
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Covers codes up to 0xFFFF, enough for DecodeFileText; 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string DecodeFileText(const std::string& bytes) {
  // The choice is made for the whole text: one invalid sequence makes every byte count as a
  // character of its own.
  if (IsValidUtf8(bytes)) return bytes;
  std::string out;
  for (const unsigned char c : bytes) {
    uint32_t code = c;
    if (c >= 0x80 && c < 0xA0) code = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : 0xFFFD;
    AppendUtf8(out, code);
  }
  return out;
}

std::string CutToBytes(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte dropped. Cutting 61 C3 A9 to 2 bytes finds A9 there, steps back to
  // C3 and keeps only 61.
  size_t end = maxBytes;
  // Step back over continuation bytes so that no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

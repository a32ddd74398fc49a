/*
 * Converts names between UTF-8 and the bytes of a file, and checks, cuts and pads them for storage
 * and display. Nearly everything walks a text through CharacterAt, which yields at least one byte
 * per call, so each loop ends even on broken input. A file's encoding is chosen from all its texts
 * by EncodingOfTexts, then DecodeText brings them into memory. On the way back NameRefusal
 * explains a text that cannot be stored, and EncodeText gives the bytes.
 */
#include "model/name_text.h"

#include <cstdint>
#include <iterator>

namespace {

// The characters of Windows-1252 from 0x80 to 0x9F; 0 where the byte is
// undefined (it then stands for the code point of its own number).
const std::uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::uint32_t Cp1252Code(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const std::uint16_t code = kCp1252High[byte - 0x80];
  return code != 0 ? code : byte;
}

// The code point of the UTF-8 character at bytes[i] and its length in bytes;
// a byte that begins no valid character is a character of its own (length 1,
// valid false).
struct Character {
  std::uint32_t code = 0;
  std::size_t length = 1;
  bool valid = false;
};

// Decodes by gathering six bits from each following byte. The bytes E2 82 AC start with 2, grow to
// 0x82 and end as 0x20AC, length 3. The index i must lie inside the text.
Character CharacterAt(const std::string& bytes, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(bytes[i]);
  if (c < 0x80) return {c, 1, true};
  int extra = 0;
  std::uint32_t code = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    code = c & 0x07;
  } else {
    // A following byte (0x80 to 0xBF) standing alone lands here, as do 0xF8 and above.
    return {c, 1, false};
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + extra >= bytes.size()) return {c, 1, false};
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return {c, 1, false};
    code = (code << 6) | (next & 0x3F);
  }
  static const std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  // Longer forms than needed are refused, so each character has one spelling: C0 80 decodes to 0,
  // below the 0x80 that two bytes must reach. Surrogates and codes past 0x10FFFF are no characters
  // either.
  if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {c, 1, false};
  return {code, static_cast<std::size_t>(extra) + 1, true};
}

// Controls that change the order in which text is shown.
bool IsBidiControl(std::uint32_t code) {
  return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F) || IsBidiControl(code); }

struct Range {
  std::uint32_t first, last;
};

bool InRanges(std::uint32_t code, const Range* ranges, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k)
    if (code >= ranges[k].first && code <= ranges[k].last) return true;
  return false;
}

// Characters drawn over the one before them, and those that take no room.
const Range kZeroWidth[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
                            {0x064B, 0x065F}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
                            {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2060, 0x2064},
                            {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}};
// East Asian wide and full-width characters, and the emoji shown wide.
const Range kWide[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
                       {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
                       {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
                       {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};

}  // namespace

// The code is written as given, without a test for surrogates or the upper limit. For example 0xE9
// becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

const char* EncodingName(NameEncoding encoding) {
  return encoding == NameEncoding::kWindows1252 ? "Windows-1252" : "UTF-8";
}

bool IsValidUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Character c = CharacterAt(bytes, i);
    if (!c.valid) return false;
    i += c.length;
  }
  return true;
}

// One bad text decides for all, since a file has a single encoding. Plain ASCII texts, or none at
// all, count as UTF-8.
NameEncoding EncodingOfTexts(const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    if (!IsValidUtf8(text)) return NameEncoding::kWindows1252;
  return NameEncoding::kUtf8;
}

std::string DecodeText(const std::string& bytes, NameEncoding encoding) {
  // Bytes announced as UTF-8 but not valid fall through to the single-byte decoding, so the result
  // is valid UTF-8 in either case.
  if (encoding == NameEncoding::kUtf8 && IsValidUtf8(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char byte : bytes) AppendUtf8(out, Cp1252Code(static_cast<unsigned char>(byte)));
  return out;
}

std::string DisplayText(const std::string& bytes) {
  return DecodeText(bytes, IsValidUtf8(bytes) ? NameEncoding::kUtf8 : NameEncoding::kWindows1252);
}

std::optional<std::string> EncodeText(const std::string& text, NameEncoding encoding) {
  if (encoding == NameEncoding::kUtf8) {
    if (!IsValidUtf8(text)) return std::nullopt;
    return text;
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Character c = CharacterAt(text, i);
    if (!c.valid) return std::nullopt;
    i += c.length;
    // In these ranges the byte and the code point have the same number; only 0x80 to 0x9F need the
    // search below.
    if (c.code < 0x80 || (c.code >= 0xA0 && c.code <= 0xFF)) {
      out += static_cast<char>(c.code);
      continue;
    }
    int byte = -1;
    // The table is searched backwards through Cp1252Code: U+20AC finds byte 0x80, and U+0081 finds
    // the undefined byte 0x81. U+0080 finds nothing, because its byte already means U+20AC, and
    // the text is refused.
    for (int b = 0x80; b < 0xA0 && byte < 0; ++b)
      if (Cp1252Code(static_cast<unsigned char>(b)) == c.code) byte = b;
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

bool MakeNameSafe(std::string& text, NameEncoding encoding) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // The tab is replaced before the control tests, which would otherwise refuse it. Tabs already
    // replaced stay so even when a later character makes the result false.
    if (byte == '\t') {
      text[i++] = ' ';
      continue;
    }
    if (encoding == NameEncoding::kWindows1252) {
      // Bytes 0x80 to 0x9F pass here, being mostly printable in this encoding, while the same
      // numbers as code points are controls in UTF-8.
      if (byte < 0x20 || byte == 0x7F) return false;
      ++i;
      continue;
    }
    const Character c = CharacterAt(text, i);
    // Only whole characters are judged; a byte that is not UTF-8 is stepped over, so validity has
    // to be asked separately.
    if (c.valid && IsControl(c.code)) return false;
    i += c.length;
  }
  return true;
}

std::string NameRefusal(const std::string& text, NameEncoding encoding, std::size_t maxBytes) {
  const std::optional<std::string> bytes = EncodeText(text, encoding);
  // EncodeText also fails on invalid UTF-8, so this is asked first to give the more exact reason.
  if (!IsValidUtf8(text)) return "is not valid UTF-8";
  if (!bytes) return std::string("cannot be written in ") + EncodingName(encoding) + ", the encoding of the problem's file";
  // The check works on a copy because it turns tabs into blanks, and the caller's text must stay
  // as it is.
  std::string safe = *bytes;
  if (!MakeNameSafe(safe, encoding)) return "holds a control character";
  // The limit applies to the encoded bytes: an e with acute accent counts two in UTF-8 and one in
  // Windows-1252.
  if (bytes->size() > maxBytes)
    return "takes " + std::to_string(bytes->size()) + " bytes, more than the " + std::to_string(maxBytes) +
           " a file keeps";
  return {};
}

std::string CutToBytes(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterAt(text, i).length;
    // A character that would cross the limit is left out whole: a letter followed by a two-byte
    // character, cut to 2 bytes, keeps just the letter.
    if (i + length > maxBytes) break;
    i += length;
    end = i;
  }
  return text.substr(0, end);
}

int DisplayWidth(const std::string& text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Character c = CharacterAt(text, i);
    i += c.length;
    if (!c.valid) {
      // A byte that is not UTF-8 is given one column, as a placeholder would take.
      ++width;
    } else if (InRanges(c.code, kZeroWidth, std::size(kZeroWidth))) {
      continue;
    } else {
      width += InRanges(c.code, kWide, std::size(kWide)) ? 2 : 1;
    }
  }
  return width;
}

std::string PadToWidth(const std::string& text, int width) {
  const int used = DisplayWidth(text);
  // A text already wide enough is returned uncut, so a column can still be overrun.
  return used >= width ? text : text + std::string(static_cast<std::size_t>(width - used), ' ');
}

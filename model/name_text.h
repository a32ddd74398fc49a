#pragma once
// Names and units between memory and the program's own files. In memory every
// text is UTF-8. The binary files hold texts as bytes, in the encoding of the
// program that wrote them: UTF-8, or Windows-1252 as the older files have it.
// A file whose texts are not all valid UTF-8 is read as Windows-1252; its five
// bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the code points of the same numbers, so that every byte decodes to a
// character of its own and encodes back to itself: a file read and saved
// unchanged gets back the bytes it had.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class NameEncoding {
  kUtf8,
  kWindows1252,
};

// "UTF-8", "Windows-1252": how a message names the encoding.
const char* EncodingName(NameEncoding encoding);

bool IsValidUtf8(const std::string& bytes);
// Appends the UTF-8 bytes of the code point code to out.
void AppendUtf8(std::string& out, std::uint32_t code);

// The encoding of a file whose texts are these bytes: Windows-1252 as soon as
// one of them is not valid UTF-8.
NameEncoding EncodingOfTexts(const std::vector<std::string>& texts);

// The text that bytes of the given encoding stand for, in UTF-8.
std::string DecodeText(const std::string& bytes, NameEncoding encoding);
// A text of a file whose encoding is not known: kept when it is valid UTF-8,
// decoded as Windows-1252 otherwise.
std::string DisplayText(const std::string& bytes);
// The bytes a UTF-8 text takes in encoding; nothing when some character of it
// has no byte there.
std::optional<std::string> EncodeText(const std::string& text, NameEncoding encoding);

// Names read from a file: a tab becomes a blank; false when a control
// character remains (the name is then refused, never stored). In UTF-8 those
// are the C0 and C1 controls, DEL and the controls that reorder text for
// display (U+202A to U+202E, U+2066 to U+2069, which can make a name show as
// another); in the bytes of Windows-1252 the C0 controls and DEL.
bool MakeNameSafe(std::string& text, NameEncoding encoding = NameEncoding::kUtf8);

// Why a UTF-8 text cannot be stored as a name or unit of at most maxBytes bytes
// in encoding: "" when it can, else the reason ("holds a control character",
// "takes 45 bytes, more than the 39 ...", "cannot be written in Windows-1252").
std::string NameRefusal(const std::string& text, NameEncoding encoding, std::size_t maxBytes);

// The longest prefix of text of at most maxBytes bytes that ends on a
// character boundary (bytes that are not UTF-8 count as characters of their own).
std::string CutToBytes(const std::string& text, std::size_t maxBytes);

// The columns a UTF-8 text takes on a terminal: wide (East Asian) characters
// take two, combining marks and zero-width characters none.
int DisplayWidth(const std::string& text);
// text followed by blanks up to width columns.
std::string PadToWidth(const std::string& text, int width);

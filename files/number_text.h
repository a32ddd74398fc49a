#pragma once
// Numbers and whole files as the text formats (XMCDA, CSV) write and read them: independent of
// the locale, and a float written is read back as the very same float.
#include <string>
#include <string_view>

// The shortest decimal text that reads back as v; "NaN", "INF" and "-INF" for
// the values that are not finite.
std::string FloatText(float v);
// Reads a whole finite decimal number (blanks around it allowed, a leading '+'
// too). False for anything else, for "NaN" and "INF", and for a value beyond
// the range of a float.
bool ParseFloatText(std::string_view text, float& v);
// Reads a whole integer that fits an int (blanks around it allowed).
bool ParseIntText(std::string_view text, int& v);
// text without the blanks, tabs and line breaks around it.
std::string_view TrimBlanks(std::string_view text);


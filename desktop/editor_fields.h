#pragma once
// How the editor dialogs read and show names and numbers: names travel as UTF-8
// bytes and are cut on a character boundary, numbers read like the C library's
// atof and show with a criterion's decimals.
#include <QString>
#include <string>

#include "model/name_text.h"

// 1 when every character is a digit, '.' or '-' (the empty text included).
int CheckNumber(const QString& text);

// The value of the longest decimal number the text starts with ("1.2.3" is 1.2,
// "-" and "" are 0). Hexadecimal, "inf" and "nan" are no decimal numbers.
float decimal_prefix_value(const QString& text);

// The values editor's check: true when the whole text is one decimal number,
// a sign, digits and a fraction ("-1.5", "12", ".5", "3."); "", "-", "1.2.3",
// "11-50" and "12x5" are not, and leave value as it was.
bool read_decimal_number(const QString& text, float* value);
// What the values editor says of a text that is no number.
std::string NotANumberMessage(const QString& text);

// The whole text as a signed whole number; false for text that is no number.
bool read_whole_number(const QString& text, int* value);

// "%.*f": a value with the given number of decimals.
QString fixed_text(float value, int digits);

// A name or unit as the problem stores it: the field's text in UTF-8, when it
// takes at most maxBytes bytes in encoding, the encoding of the problem's files.
// A text that does not fit (or holds a control character) is never cut: the
// user is told why, with the text quoted, and "" comes back.
std::string stored_name(const QString& text, size_t maxBytes, NameEncoding encoding);
QString shown_name(const std::string& name);


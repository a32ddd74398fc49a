/*
 * Checks how name bytes in UTF-8 or Windows-1252 become UTF-8 text and return to the same bytes,
 * and how such text is screened, cut, padded and quoted. EncodingOfTexts picks one encoding for a
 * whole set of texts, and DecodeText and EncodeText must both be given that encoding for the bytes
 * to survive the round trip. Length limits are counted in bytes, characters or columns depending
 * on the function, so the cases use accented, combining and wide characters to tell these apart.
 */
#include "model/name_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/message_text.h"

namespace {

struct Decoding {
  const char* label;
  std::string bytes;
  std::string text;  // what the bytes show as
};

class Decode : public ::testing::TestWithParam<Decoding> {};

// Every text decodes to what it shows and, in the encoding it was read in,
// encodes back to the very bytes it came from.
TEST_P(Decode, ShowsTheTextAndEncodesBackToItsBytes) {
  const Decoding& d = GetParam();
  // Each text is judged alone here, so its own bytes decide the encoding.
  const NameEncoding encoding = EncodingOfTexts({d.bytes});
  EXPECT_EQ(DisplayText(d.bytes), d.text);
  EXPECT_EQ(DecodeText(d.bytes, encoding), d.text);
  EXPECT_EQ(EncodeText(d.text, encoding), d.bytes);
}

// Utf8 and Windows1252 show the same text from different bytes, so the text alone cannot tell how
// to write it back. The byte E9 at the end of a text is not valid UTF-8, so it is read as
// Windows-1252 and becomes C3 A9. A lone C3 likewise becomes C3 83.
INSTANTIATE_TEST_SUITE_P(
    Names, Decode,
    ::testing::Values(Decoding{"Ascii", "Price", "Price"},
                      Decoding{"Utf8", "Caf\xC3\xA9", "Caf\xC3\xA9"},
                      Decoding{"Windows1252", "Caf\xE9", "Caf\xC3\xA9"},
                      Decoding{"EuroAndQuotes", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
                      // The five bytes Windows-1252 leaves undefined stand for themselves.
                      Decoding{"UndefinedBytes", "Pr\xE9x\x81\x9D", "Pr\xC3\xA9x\xC2\x81\xC2\x9D"},
                      Decoding{"AllUndefined", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                      Decoding{"LoneLeadByte", "\xC3", "\xC3\x83"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NameText, EveryByteOfWindows1252RoundTrips) {
  std::string all;
  // The loop starts at 1, leaving out the zero byte, and counts in an int because a char could not
  // reach 256.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string text = DecodeText(all, NameEncoding::kWindows1252);
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(EncodeText(text, NameEncoding::kWindows1252), all);
}

TEST(NameText, OneTextThatIsNotUtf8MakesTheWholeFileWindows1252) {
  EXPECT_EQ(EncodingOfTexts({"Caf\xC3\xA9", "Price"}), NameEncoding::kUtf8);
  EXPECT_EQ(EncodingOfTexts({"Caf\xC3\xA9", "Pr\xE9x"}), NameEncoding::kWindows1252);
  // In a Windows-1252 file, bytes that happen to be UTF-8 read as Windows-1252 too.
  EXPECT_EQ(DecodeText("Caf\xC3\xA9", NameEncoding::kWindows1252), "Caf\xC3\x83\xC2\xA9");
}

// EncodeText returns nullopt instead of putting in a substitute character, so a caller can refuse
// the name rather than store a changed one.
TEST(NameText, WhatWindows1252CannotHoldHasNoBytes) {
  EXPECT_EQ(EncodeText("\xE6\x9D\xB1", NameEncoding::kWindows1252), std::nullopt);  // a CJK character
  EXPECT_EQ(EncodeText("\xC2\x80", NameEncoding::kWindows1252), std::nullopt);      // U+0080: 0x80 is the euro sign
  EXPECT_EQ(EncodeText("\xE2\x82\xAC", NameEncoding::kWindows1252), std::string("\x80"));
}

struct Safety {
  const char* label;
  std::string text;
  NameEncoding encoding;
  bool safe;
};

class Controls : public ::testing::TestWithParam<Safety> {};

TEST_P(Controls, AreRefusedInTheirEncoding) {
  // MakeNameSafe may change the text it is given, as it does with tabs, so it needs a copy of the
  // constant parameter.
  std::string text = GetParam().text;
  EXPECT_EQ(MakeNameSafe(text, GetParam().encoding), GetParam().safe);
}

// The refused direction marks include U+202A, U+202E, U+2068 and U+2069, while U+2029 and U+206A
// just outside those ranges pass. Some literals are split, as in "\x9B" "2J", because a hex escape
// takes in each hex digit that follows and would swallow the 2.
INSTANTIATE_TEST_SUITE_P(
    Names, Controls,
    ::testing::Values(Safety{"Plain", "Price", NameEncoding::kUtf8, true},
                      Safety{"Escape", "A\x1b[2J", NameEncoding::kUtf8, false},
                      Safety{"Delete", "A\x7f", NameEncoding::kUtf8, false},
                      Safety{"C1Control", "A\xC2\x9B" "2J", NameEncoding::kUtf8, false},
                      Safety{"RightToLeftOverride", "A\xE2\x80\xAE" "evil", NameEncoding::kUtf8, false},
                      Safety{"LeftToRightEmbedding", "\xE2\x80\xAA" "x", NameEncoding::kUtf8, false},
                      Safety{"PopDirectionalIsolate", "x\xE2\x81\xA9", NameEncoding::kUtf8, false},
                      Safety{"FirstStrongIsolate", "x\xE2\x81\xA8", NameEncoding::kUtf8, false},
                      Safety{"NoBreakSpaceNeighbours", "\xE2\x80\xA9\xE2\x81\xAA", NameEncoding::kUtf8, true},
                      // In Windows-1252 the bytes 0x80 to 0x9F are letters and signs.
                      Safety{"UndefinedBytes", "Pr\xE9x\x81\x9D", NameEncoding::kWindows1252, true},
                      Safety{"EscapeInWindows1252", "A\x1b", NameEncoding::kWindows1252, false}),
    [](const auto& info) { return std::string(info.param.label); });

// A tab is a control character too, but it is replaced by a blank and the name is accepted.
TEST(NameText, TabsBecomeBlanks) {
  std::string text = "a\tb";
  EXPECT_TRUE(MakeNameSafe(text));
  EXPECT_EQ(text, "a b");
}

TEST(NameText, ATypedNameIsRefusedWhereItWouldNotFitItsField) {
  // 39 characters, 39 bytes in Windows-1252, 46 in UTF-8.
  const std::string accented = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e \xC3\xA0 la cr\xC3\xA8me fra\xC3\xAE" "che, tr\xC3\xA8s b";
  // An empty result means the name is accepted. The limit is inclusive and counts bytes in the
  // given encoding: 39 characters just fit in Windows-1252, while the seven accented ones take a
  // second byte each in UTF-8, making 46.
  EXPECT_EQ(NameRefusal(accented, NameEncoding::kWindows1252, 39), "");
  EXPECT_EQ(NameRefusal(accented, NameEncoding::kUtf8, 39), "takes 46 bytes, more than the 39 a file keeps");
  EXPECT_EQ(NameRefusal("\xE6\x9D\xB1", NameEncoding::kWindows1252, 39),
            "cannot be written in Windows-1252, the encoding of the problem's file");
  EXPECT_EQ(NameRefusal("A\xE2\x80\xAE" "evil", NameEncoding::kUtf8, 39), "holds a control character");
}

TEST(NameText, CutsOnCharacterBoundaries) {
  // The limit of 3 bytes falls inside the two-byte last character, so that character is dropped
  // whole and only 2 bytes remain.
  EXPECT_EQ(CutToBytes("ab\xC3\xA9", 3), "ab");
  EXPECT_EQ(CutToBytes("ab\xC3\xA9", 4), "ab\xC3\xA9");
  // This text is not valid UTF-8, so its bytes count as single characters and the cut may come
  // right after E9.
  EXPECT_EQ(CutToBytes("ab\xE9" "cd", 3), "ab\xE9");
}

TEST(NameText, DisplayWidthCountsColumnsNotBytes) {
  EXPECT_EQ(DisplayWidth("Caf\xC3\xA9 Stra\xC3\x9F" "e, Z\xC3\xBCrich"), 19);
  EXPECT_EQ(DisplayWidth("e\xCC\x81"), 1);         // e and a combining acute accent
  EXPECT_EQ(DisplayWidth("\xE6\x9D\xB1\xE4\xBA\xAC"), 4);  // two wide characters
  // The name has 7 bytes but 6 columns, so two blanks are needed to reach 8. Text wider than the
  // field comes back whole, not cut.
  EXPECT_EQ(PadToWidth("Z\xC3\xBCrich", 8), "Z\xC3\xBCrich  ");
  EXPECT_EQ(PadToWidth("longer than", 4), "longer than");
}

TEST(QuotedValues, AreCutAfterFortyCharacters) {
  EXPECT_EQ(QuotedValue("12.5"), "\"12.5\"");
  EXPECT_EQ(QuotedValue(std::string(40, '9')), "\"" + std::string(40, '9') + "\"");
  // Exactly forty characters pass unchanged; beyond that the first forty are kept and an ellipsis
  // is added inside the quotes.
  EXPECT_EQ(QuotedValue(std::string(5000, '9')), "\"" + std::string(40, '9') + "\xE2\x80\xA6\"");
  std::string accents;
  for (int i = 0; i < 41; ++i) accents += "\xC3\xA9";
  // Forty two-byte characters make 80 bytes, which shows that the limit counts characters and not
  // bytes.
  EXPECT_EQ(ShortenedValue(accents), accents.substr(0, 80) + "\xE2\x80\xA6");
}

}  // namespace

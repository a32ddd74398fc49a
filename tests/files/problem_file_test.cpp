/*
 * Checks that problem files load and save exactly, and that refused input leaves the problem in
 * memory and the file on disk as they were. A test builds a file as raw bytes or takes one that
 * SaveProblem wrote, loads it from a scratch folder and compares fields, error texts or the bytes
 * saved again. Refusal tests fill the Problem with known content first, because an empty one that
 * stays empty would prove little. Names are covered in Windows-1252 and UTF-8; the encoding found
 * on loading also governs the next save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "files/problem_file.h"
#include "support/fault_text.h"
#include "model/problem.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// One cost criterion Price [EUR] with 3 breakpoints and one alternative A = 10.5.
const Bytes kPriceProblem = {7,   'K', 'O', 'R', '*', '1', '.', '0', 0,   5,   'C', 'r', 'T', 'a', 'b', 0,
                              1,   0,   5,   'P', 'r', 'i', 'c', 'e', 0,   3,   'E', 'U', 'R', 0,   3,   0,
                              5,   'A', 'l', 'T', 'a', 'b', 0,   1,   0,   1,   'A', 0,   1,   0,   0x00, 0x00,
                              0x28, 0x41, 2,  'O', 'k', 0};

class ProblemFile : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so no test sees another's files. Members
  // are initialised in the order of declaration, and dir is bound to the path of scratch, so
  // scratch must stay above it.
  ScratchDir scratch;
  const fs::path& dir = scratch.path();

  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = (dir / name).string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the path is returned. A load that follows therefore sees all the
    // bytes. Binary mode keeps a byte 10 from being expanded where the platform translates line
    // ends.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  // A file that cannot be opened reads as no bytes, so a comparison with the expected content
  // fails with a plain mismatch.
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // A problem the user is working on, which a refused file must leave alone.
  static void MakeUserProblem(Problem& p) {
    p.AppendCriterion("Mine");
    p.AppendAlternative("Kept");
    // One ranking entry lets a test notice a load that clears the ranking before it refuses the
    // file: entryCount must still be 1 afterwards.
    p.ranking.Allocate(1);
  }
};

TEST_F(ProblemFile, PriceProblemLoadsAndRoundTripsByteForByte) {
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("in.kor", kPriceProblem)));
  // An ASSERT, not an EXPECT, because the lines below index criteria[0] and must not run on an
  // empty list.
  ASSERT_EQ(p.criterionCount, 1);
  EXPECT_EQ(p.criteria[0].CritName, "Price");
  EXPECT_EQ(p.criteria[0].CritUnit, "EUR");
  EXPECT_EQ(p.criteria[0].Breaks, 3);
  EXPECT_EQ(p.criteria[0].CrKind, 0);
  // The criterion record holds only name, unit, breakpoints and direction. The decimals, Active
  // and MaxInUse have no bytes in the file, so these values are what a loaded criterion gets
  // without being told.
  EXPECT_EQ(p.criteria[0].decimals, 2);
  EXPECT_EQ(p.criteria[0].Active, 1);
  EXPECT_EQ(p.criteria[0].MaxInUse, 0);
  ASSERT_EQ(p.alternativeCount, 1);
  EXPECT_EQ(p.alternatives[0].Name, "A");
  // 10.5 has an exact float, stored low byte first as 00 00 28 41, so an exact comparison is right
  // here.
  EXPECT_EQ(p.alternatives[0].Value, std::vector<float>{10.5f});
  EXPECT_EQ(p.ranking.entryCount, 0);
  const std::string out = (dir / "out.kor").string();
  const Outcome saved = SaveProblem(p, out);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->warnings.empty());
  EXPECT_EQ(Read(out), kPriceProblem);
}

// Cuts the 54 bytes at each length from 0 to 53. The last cut lacks only the zero that ends the
// "Ok" tag and must still be refused, so a loader may not commit anything to the problem before it
// has read the end tag.
TEST_F(ProblemFile, EveryTruncationIsRefusedAndLeavesTheProblemAlone) {
  for (size_t length = 0; length < kPriceProblem.size(); ++length) {
    Problem p;
    // The problem is filled anew for each length, so that damage done by one cut cannot hide or
    // cause a failure at the next.
    MakeUserProblem(p);
    const Bytes cut(kPriceProblem.begin(), kPriceProblem.begin() + length);
    const Outcome loaded = LoadProblem(p, Write("cut.kor", cut));
    ASSERT_FALSE(loaded) << length;
    // Each refusal names the file by its whole path, then the cause.
    const std::string& text = loaded.error().text;
    EXPECT_NE(text.find("\n" + (dir / "cut.kor").string() + "\n"), std::string::npos) << text;
    EXPECT_FALSE(loaded.error().cause.empty()) << text;
    EXPECT_EQ(loaded.error().path, (dir / "cut.kor").string());
    EXPECT_EQ(p.criterionCount, 1) << length;
    EXPECT_EQ(p.criteria[0].CritName, "Mine") << length;
    EXPECT_EQ(p.alternatives[0].Name, "Kept") << length;
    EXPECT_EQ(p.ranking.entryCount, 1) << length;
  }
}

// One byte of the price problem replaced by another. The file keeps its length, so the refusal
// comes from the content and not from a missing end. The offset counts from 0 in kPriceProblem,
// and a change to that array shifts the offsets used below.
struct RefusedCase {
  const char* what;
  size_t offset;
  unsigned char value;
  FaultKind kind;
  const char* message;  // what failed; the text names the file on its second line
  const char* cause;    // and why on its third
};

// The fixture derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class ProblemFileRefused : public ProblemFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(ProblemFileRefused, BadRecordsFailTheLoad) {
  const RefusedCase& c = GetParam();
  Bytes bytes = kPriceProblem;
  bytes[c.offset] = c.value;
  Problem p;
  MakeUserProblem(p);
  const Outcome loaded = LoadProblem(p, Write("bad.kor", bytes));
  EXPECT_EQ(p.criteria[0].CritName, "Mine") << c.what;
  EXPECT_EQ(KindOf(loaded), c.kind) << c.what;
  // An empty cause adds no third line, not even a line break: the text then ends with the path.
  const std::string cause = *c.cause ? std::string("\n") + c.cause : "";
  EXPECT_EQ(TextOf(loaded), std::string(c.message) + "\n" + (dir / "bad.kor").string() + cause) << c.what;
}

// Counts are two bytes, low byte first. The criteria count sits at offsets 16 and 17, so 0x80 at
// 17 makes 0x8001, which reads as -32767 in a signed 16-bit number. Offset 30 holds the
// breakpoints and 31 the direction, 44 the low byte of the evaluation count, and 51 the "O" of the
// end tag. Offset 20 is the "r" of "Price". Tags are compared with their letter case, so 'k' for
// 'K' or 'a' for 'A' is enough for a refusal.
INSTANTIATE_TEST_SUITE_P(Cases, ProblemFileRefused,
                         testing::Values(
                             RefusedCase{"version tag in other letter case", 1, 'k', FaultKind::OtherFormat, "Can't open the file",
                                         "not a KOR+ problem file (it does not begin with KOR*1.0)"},
                             RefusedCase{"zeros", 0, 0, FaultKind::OtherFormat, "Can't open the file",
                                         "not a KOR+ problem file (it does not begin with KOR*1.0)"},
                             RefusedCase{"criteria tag", 10, 'c', FaultKind::Malformed, "Can't open the file",
                                         "no table of criteria after the version"},
                             RefusedCase{"no criteria", 16, 0, FaultKind::Malformed, "Can't open the file", "the file counts 0 criteria"},
                             RefusedCase{"negative criteria count", 17, 0x80, FaultKind::Malformed, "Can't open the file",
                                         "the file counts -32767 criteria"},
                             RefusedCase{"ten breakpoints", 30, 10, FaultKind::Malformed, "Can't read the criteria of the file",
                                         "criterion 1: 10 breakpoints, where a criterion has 2 to 9"},
                             RefusedCase{"one breakpoint", 30, 1, FaultKind::Malformed, "Can't read the criteria of the file",
                                         "criterion 1: 1 breakpoints, where a criterion has 2 to 9"},
                             RefusedCase{"direction 2", 31, 2, FaultKind::Malformed, "Can't read the criteria of the file",
                                         "criterion 1: the direction 2, where 1 is a gain and 0 a cost"},
                             RefusedCase{"alternatives tag", 33, 'a', FaultKind::Malformed, "Can't read the alternatives of the file",
                                         "no table of alternatives after the 1 criteria"},
                             RefusedCase{"no evaluations", 44, 0, FaultKind::Malformed, "Can't read the alternatives of the file",
                                         "alternative 1: 0 values, where an alternative has at least one"},
                             RefusedCase{"end tag", 51, 'K', FaultKind::Malformed, "Can't read the alternatives of the file",
                                         "no end tag after the 1 alternatives"},
                             RefusedCase{"escape in a name", 20, 0x1b, FaultKind::Malformed,
                                         "The name of criterion 1 holds a control character", ""}));

TEST_F(ProblemFile, CriteriaWithoutAlternativesAndWithoutUnit) {
  Problem p;
  p.AppendCriterion("Size");
  const std::string path = (dir / "crit.kor").string();
  ASSERT_TRUE(SaveProblem(p, path));
  // An absent unit is the single length byte 0 with no terminator, unlike "Size", which has its
  // length, its four letters and a zero. The 2 and 1 after it are the breakpoints and direction of
  // a criterion just appended. The table of alternatives and the end tag are written even though
  // the count is 0.
  const Bytes expected = {7, 'K', 'O', 'R', '*', '1', '.', '0', 0, 5, 'C', 'r', 'T', 'a', 'b', 0, 1, 0,
                          4, 'S', 'i', 'z', 'e', 0, 0, 2, 1, 5, 'A', 'l', 'T', 'a', 'b', 0, 0, 0, 2, 'O', 'k', 0};
  EXPECT_EQ(Read(path), expected);
  Problem back;
  ASSERT_TRUE(LoadProblem(back, path));
  EXPECT_EQ(back.criterionCount, 1);
  EXPECT_EQ(back.alternativeCount, 0);
  EXPECT_TRUE(back.criteria[0].CritUnit.empty());
}

TEST_F(ProblemFile, OverlongNamesLoadAsNameless) {
  // The lengths 19 and 13 are given because the literals hold zero bytes, at which a plain
  // conversion to string would stop. The literal is split after \x05 because the "C" of "CrTab"
  // would otherwise be read as another hex digit. 0x28 is the name's length, 40, one more than the
  // 39 bytes a name may take on saving. The file ends after the count of 0 alternatives, without
  // an end tag, and must load all the same.
  const std::string text = std::string("\x07KOR*1.0\0\x05" "CrTab\0\x01\0\x28", 19) + std::string(40, 'x') +
                           std::string("\0\0\x02\x01\x05" "AlTab\0\0\0", 13);
  const Bytes bytes(text.begin(), text.end());
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("long.kor", bytes)));
  // An overlong name costs only the name: it is dropped whole, not cut to its first 39 characters,
  // and the load succeeds.
  EXPECT_TRUE(p.criteria[0].CritName.empty());
}

TEST_F(ProblemFile, OldWindows1252NamesAreReadAsUtf8) {
  Bytes bytes = kPriceProblem;
  // Offset 21 is the "i" of "Price". The byte E9 would open a three-byte sequence in UTF-8, but
  // "c" cannot continue it, so the text is not UTF-8 and is read as Windows-1252.
  bytes[21] = 0xE9;  // "Price" becomes "Pr\xE9ce" in Windows-1252: "Préce"
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("old.kor", bytes)));
  EXPECT_EQ(p.criteria[0].CritName, "Pr\xC3\xA9" "ce");
}

// Two criteria, Price and Area, and one alternative "A" whose evaluations follow.
Bytes TwoCriteriaWith(const std::vector<float>& values) {
  // The number of values goes into the low byte of the count while the high byte stays 0, so a
  // list may hold up to 255 values. It may differ from the two criteria on purpose: the tests of
  // short and long rows rely on that.
  Bytes b = {7, 'K', 'O', 'R', '*', '1', '.', '0', 0, 5, 'C', 'r', 'T', 'a', 'b', 0, 2, 0,
             5, 'P', 'r', 'i', 'c', 'e', 0, 0, 2, 0, 4, 'A', 'r', 'e', 'a', 0, 0, 2, 1,
             5, 'A', 'l', 'T', 'a', 'b', 0, 1, 0, 1, 'A', 0, static_cast<unsigned char>(values.size()), 0};
  for (const float v : values) {
    unsigned char bytes[4];
    // Copies the float's own bytes in the order of the machine, which on a little-endian one is
    // the order the file uses.
    std::memcpy(bytes, &v, 4);
    b.insert(b.end(), bytes, bytes + 4);
  }
  b.insert(b.end(), {2, 'O', 'k', 0});
  return b;
}

struct EvaluationCase {
  const char* what;
  std::vector<float> values;
  const char* message;  // nullptr: the file loads
};

// The record of each case is well-formed, so these refusals come from comparing the values with
// the criteria. Too few values, a NaN or an infinity of either sign refuse the file, while a
// surplus value does not.
TEST_F(ProblemFile, EveryAlternativeNeedsANumberForEveryCriterion) {
  const float inf = std::numeric_limits<float>::infinity();
  const EvaluationCase cases[] = {
      {"one value for each criterion", {1, 2}, nullptr},
      {"one value more is kept", {1, 2, 3}, nullptr},
      {"one value fewer", {1}, "Alternative A has fewer values than there are criteria"},
      {"not a number", {1, std::numeric_limits<float>::quiet_NaN()},
       "The value of alternative A on criterion Area is not a number"},
      {"infinity", {inf, 2}, "The value of alternative A on criterion Price is not a number"},
      {"minus infinity", {1, -inf}, "The value of alternative A on criterion Area is not a number"},
  };
  for (const EvaluationCase& c : cases) {
    Problem p;
    MakeUserProblem(p);
    const Outcome loaded = LoadProblem(p, Write("values.kor", TwoCriteriaWith(c.values)));
    // A null message marks a file that must load. The checks after the continue expect a refusal
    // and the untouched user problem, so they must not run for it.
    if (!c.message) {
      EXPECT_TRUE(loaded) << c.what;
      continue;
    }
    // These texts have two lines, the message and the path. The message already names the
    // alternative and the criterion, so no cause follows.
    EXPECT_EQ(TextOf(loaded), std::string(c.message) + "\n" + (dir / "values.kor").string()) << c.what;
    EXPECT_EQ(p.criteria[0].CritName, "Mine") << c.what;
    EXPECT_EQ(p.ranking.entryCount, 1) << c.what;
  }
}

// A problem file with one criterion of the given name and unit and no alternative.
Bytes OneCriterionNamed(const std::string& name, const std::string& unit = {}) {
  Bytes bytes = {7, 'K', 'O', 'R', '*', '1', '.', '0', 0, 5, 'C', 'r', 'T', 'a', 'b', 0, 1, 0};
  for (const std::string& text : {name, unit}) {
    // The length is one byte and counts the bytes of the text, not its characters: "Caf\xc3\xa9"
    // has length 5.
    bytes.push_back(static_cast<unsigned char>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    // The terminator follows only a text that is not empty and is not part of its length. Writing
    // it after an empty unit would shift everything behind it by one byte.
    if (!text.empty()) bytes.push_back(0);
  }
  bytes.insert(bytes.end(), {2, 1, 5, 'A', 'l', 'T', 'a', 'b', 0, 0, 0, 2, 'O', 'k', 0});
  return bytes;
}

// One name in both of its forms. The field what also becomes part of the test's name, which
// GoogleTest limits to letters, digits and underscores.
struct KeptName {
  const char* what;
  std::string bytes;   // the name as the file holds it
  std::string shown;   // and as the program shows it
  NameEncoding encoding;
};

class NamesKeptExactly : public ProblemFile, public testing::WithParamInterface<KeptName> {};

// A name is shown decoded, never cut, and a file read and saved unchanged is the same file.
TEST_P(NamesKeptExactly, ShowDecodedAndSaveBackByteForByte) {
  const KeptName& c = GetParam();
  // The unit 0x80 alone is not valid UTF-8, so it makes the file Windows-1252 whatever the name
  // holds.
  const Bytes file = OneCriterionNamed(c.bytes, "\x80");
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("names.kor", file)));
  EXPECT_EQ(p.criteria[0].CritName, c.shown);
  EXPECT_EQ(p.nameEncoding, c.encoding);
  const std::string path = (dir / "again.kor").string();
  ASSERT_TRUE(SaveProblem(p, path));
  EXPECT_EQ(Read(path), file);
}

// The byte E9 becomes U+00E9, in UTF-8 C3 A9, and 81 becomes U+0081, in UTF-8 C2 81; saving has to
// turn both back into one byte. The second name grows by one byte for each of its 7 accented
// letters, 39 + 7 = 46, so a limit applied to the UTF-8 form would wrongly refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamesKeptExactly,
    testing::Values(
        // The five bytes Windows-1252 leaves undefined are kept as themselves.
        KeptName{"undefined_bytes", "Pr\xe9x\x81\x9d", "Pr\xc3\xa9x\xc2\x81\xc2\x9d", NameEncoding::kWindows1252},
        // 39 characters in 39 bytes, 46 in UTF-8: neither cut nor refused.
        KeptName{"accented_39_characters", "Cr\xe8me br\xfbl\xe9" "e \xe0 la cr\xe8me fra\xee" "che, tr\xe8s b",
                 "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e \xc3\xa0 la cr\xc3\xa8me fra\xc3\xae" "che, tr\xc3\xa8s b",
                 NameEncoding::kWindows1252}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ProblemFile, OneTextThatIsNotUtf8DecidesTheEncodingOfTheWholeFile) {
  // The unit "\x80" above is the euro sign of Windows-1252; a file of UTF-8 alone stays UTF-8.
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("utf8.kor", OneCriterionNamed("Caf\xc3\xa9", "\xe2\x82\xac"))));
  EXPECT_EQ(p.nameEncoding, NameEncoding::kUtf8);
  EXPECT_EQ(p.criteria[0].CritUnit, "\xe2\x82\xac");
  // The name alone would pass as UTF-8, but the unit does not, and the two are never decoded
  // differently. The bytes C3 and A9 then count as two Windows-1252 characters, which become C3 83
  // and C2 A9.
  ASSERT_TRUE(LoadProblem(p, Write("mixed.kor", OneCriterionNamed("Caf\xc3\xa9", "\x80"))));
  EXPECT_EQ(p.nameEncoding, NameEncoding::kWindows1252);
  EXPECT_EQ(p.criteria[0].CritName, "Caf\xc3\x83\xc2\xa9");
}

TEST_F(ProblemFile, ANameTypedLaterIsWrittenInTheFilesEncodingOrRefusedQuoted) {
  Problem p;
  // The byte E9 before "x" makes this a Windows-1252 file. The problem keeps that encoding, and
  // the saves below depend on it.
  const std::string path = Write("typed.kor", OneCriterionNamed("Pr\xe9x"));
  ASSERT_TRUE(LoadProblem(p, path));
  // The new name arrives in UTF-8, where the u with two dots is C3 BC; the file must hold it as
  // the single byte FC.
  p.criteria[0].Define("Z\xc3\xbcrich");
  ASSERT_TRUE(SaveProblem(p, path));
  EXPECT_EQ(Read(path), OneCriterionNamed("Z\xfcrich"));

  // Forty characters fit no name field; nor does a character Windows-1252 lacks.
  const std::string forty = std::string(39, 'e') + "\xc3\xa9";
  // The limit applies to the encoded name: 39 letters and one accented letter make 40 bytes in
  // Windows-1252, although the UTF-8 string has 41. The message gives the 40.
  p.criteria[0].Define(forty);
  const Outcome tooLong = SaveProblem(p, path);
  EXPECT_EQ(KindOf(tooLong), FaultKind::CannotWrite);
  EXPECT_EQ(TextOf(tooLong), "Can't write " + path + ": the name of criterion 1 \"" + forty +
                                 "\" takes 40 bytes, more than the 39 a file keeps");
  p.criteria[0].Define("\xe6\x9d\xb1");
  EXPECT_EQ(TextOf(SaveProblem(p, path)),
            "Can't write " + path + ": the name of criterion 1 \"\xe6\x9d\xb1\" cannot be written in Windows-1252, "
            "the encoding of the problem's file");
  // Both refused saves aimed at this same path, so the file must still be the one from the last
  // save that succeeded.
  EXPECT_EQ(Read(path), OneCriterionNamed("Z\xfcrich"));
}

TEST_F(ProblemFile, ANameThatReordersTextIsRefused) {
  Problem p;
  MakeUserProblem(p);
  // The bytes E2 80 AE are U+202E, which makes the text after it display from right to left. It is
  // refused like a control character, since the name shown would differ from the name stored. The
  // literal is split because the "e" of "evil" is a hex digit.
  const Outcome loaded = LoadProblem(p, Write("bidi.kor", OneCriterionNamed("A\xe2\x80\xae" "evil")));
  EXPECT_EQ(TextOf(loaded),
            "The name of criterion 1 holds a control character\n" + (dir / "bidi.kor").string());
  EXPECT_EQ(p.criteria[0].CritName, "Mine");
}

TEST_F(ProblemFile, AFolderIsNamedAsAFolderAndAFailedWriteIsSaid) {
  Problem p;
  const Outcome loaded = LoadProblem(p, dir.string());
  EXPECT_EQ(KindOf(loaded), FaultKind::CannotOpen);
  EXPECT_EQ(TextOf(loaded), "Can't open the file\n" + dir.string() + " is a folder, not a file.");
  // The refused load left the problem empty. Without a criterion the save would stop at
  // NothingToSave before it looked at the path.
  ASSERT_TRUE(p.AppendCriterion("C"));
  const Outcome saved = SaveProblem(p, dir.string());
  EXPECT_EQ(KindOf(saved), FaultKind::CannotWrite);
  EXPECT_EQ(TextOf(saved), "Can't open the file\n" + dir.string() + " is a folder, not a file.");
  // On Linux this device accepts an open and fails writes for lack of space, which gives a write
  // error without filling a disk. Elsewhere the check is skipped.
  if (fs::exists("/dev/full")) {
    const Outcome full = SaveProblem(p, "/dev/full");
    EXPECT_EQ(KindOf(full), FaultKind::CannotWrite);
    EXPECT_EQ(full.error().cause, "No space left on device");
    EXPECT_EQ(TextOf(full), "Can't write /dev/full: No space left on device");
  }
}

TEST_F(ProblemFile, FailedSaveKeepsThePreviousFileAndSaveWithoutCriteriaIsRefused) {
  Problem empty;
  const std::string path = Write("keep.kor", kPriceProblem);
  // The path already holds a valid file, so the comparison further down also proves that saving an
  // empty problem neither empties nor removes it.
  const Outcome nothing = SaveProblem(empty, path);
  EXPECT_EQ(KindOf(nothing), FaultKind::NothingToSave);
  EXPECT_EQ(TextOf(nothing), "No criteria defined");
  Problem p;
  ASSERT_TRUE(p.AppendCriterion("C"));
  const Outcome nowhere = SaveProblem(p, (dir / "missing" / "x.kor").string());
  EXPECT_EQ(TextOf(nowhere), "Can't write " + (dir / "missing" / "x.kor").string() + ": No such file or directory");
  EXPECT_EQ(Read(path), kPriceProblem);
  const Outcome none = LoadProblem(p, (dir / "none.kor").string());
  EXPECT_EQ(KindOf(none), FaultKind::CannotOpen);
  EXPECT_EQ(none.error().cause, "No such file or directory");
  EXPECT_EQ(TextOf(none), "Can't open the file\n" + (dir / "none.kor").string() + ": No such file or directory");
  // Only keep.kor may remain: the refused saves left nothing beside it, and the failed load did
  // not create none.kor.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

}  // namespace

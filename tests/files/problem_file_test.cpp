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
  ScratchDir scratch;
  const fs::path& dir = scratch.path();

  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // A problem the user is working on, which a refused file must leave alone.
  static void MakeUserProblem(Problem& p) {
    p.AppendCriterion("Mine");
    p.AppendAlternative("Kept");
    p.ranking.Allocate(1);
  }
};

TEST_F(ProblemFile, PriceProblemLoadsAndRoundTripsByteForByte) {
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("in.kor", kPriceProblem)));
  ASSERT_EQ(p.criterionCount, 1);
  EXPECT_EQ(p.criteria[0].CritName, "Price");
  EXPECT_EQ(p.criteria[0].CritUnit, "EUR");
  EXPECT_EQ(p.criteria[0].Breaks, 3);
  EXPECT_EQ(p.criteria[0].CrKind, 0);
  EXPECT_EQ(p.criteria[0].decimals, 2);
  EXPECT_EQ(p.criteria[0].Active, 1);
  EXPECT_EQ(p.criteria[0].MaxInUse, 0);
  ASSERT_EQ(p.alternativeCount, 1);
  EXPECT_EQ(p.alternatives[0].Name, "A");
  EXPECT_EQ(p.alternatives[0].Value, std::vector<float>{10.5f});
  EXPECT_EQ(p.ranking.entryCount, 0);
  const std::string out = (dir / "out.kor").string();
  const Outcome saved = SaveProblem(p, out);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->warnings.empty());
  EXPECT_EQ(Read(out), kPriceProblem);
}

TEST_F(ProblemFile, EveryTruncationIsRefusedAndLeavesTheProblemAlone) {
  for (size_t length = 0; length < kPriceProblem.size(); ++length) {
    Problem p;
    MakeUserProblem(p);
    const Bytes cut(kPriceProblem.begin(), kPriceProblem.begin() + length);
    const Outcome loaded = LoadProblem(p, Write("cut.kor", cut));
    ASSERT_FALSE(loaded) << length;
    // Each refusal names the file.
    EXPECT_TRUE(loaded.error().text.ends_with("\ncut.kor")) << loaded.error().text;
    EXPECT_EQ(loaded.error().path, (dir / "cut.kor").string());
    EXPECT_EQ(p.criterionCount, 1) << length;
    EXPECT_EQ(p.criteria[0].CritName, "Mine") << length;
    EXPECT_EQ(p.alternatives[0].Name, "Kept") << length;
    EXPECT_EQ(p.ranking.entryCount, 1) << length;
  }
}

struct RefusedCase {
  const char* what;
  size_t offset;
  unsigned char value;
  FaultKind kind;
  const char* message;  // what failed; the text names the file on its second line
};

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
  EXPECT_EQ(TextOf(loaded), std::string(c.message) + "\nbad.kor") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProblemFileRefused,
                         testing::Values(
                             RefusedCase{"version tag in other letter case", 1, 'k', FaultKind::OtherFormat, "Can't open the file"},
                             RefusedCase{"criteria tag", 10, 'c', FaultKind::Malformed, "Can't open the file"},
                             RefusedCase{"no criteria", 16, 0, FaultKind::Malformed, "Can't open the file"},
                             RefusedCase{"negative criteria count", 17, 0x80, FaultKind::Malformed, "Can't open the file"},
                             RefusedCase{"ten breakpoints", 30, 10, FaultKind::Malformed, "Can't read the criteria of the file"},
                             RefusedCase{"one breakpoint", 30, 1, FaultKind::Malformed, "Can't read the criteria of the file"},
                             RefusedCase{"direction 2", 31, 2, FaultKind::Malformed, "Can't read the criteria of the file"},
                             RefusedCase{"alternatives tag", 33, 'a', FaultKind::Malformed, "Can't read the alternatives of the file"},
                             RefusedCase{"no evaluations", 44, 0, FaultKind::Malformed, "Can't read the alternatives of the file"},
                             RefusedCase{"end tag", 51, 'K', FaultKind::Malformed, "Can't read the alternatives of the file"}));

TEST_F(ProblemFile, CriteriaWithoutAlternativesAndWithoutUnit) {
  Problem p;
  p.AppendCriterion("Size");
  const std::string path = (dir / "crit.kor").string();
  ASSERT_TRUE(SaveProblem(p, path));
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
  const std::string text = std::string("\x07KOR*1.0\0\x05" "CrTab\0\x01\0\x28", 19) + std::string(40, 'x') +
                           std::string("\0\0\x02\x01\x05" "AlTab\0\0\0", 13);
  const Bytes bytes(text.begin(), text.end());
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("long.kor", bytes)));
  EXPECT_TRUE(p.criteria[0].CritName.empty());
}

TEST_F(ProblemFile, OldWindows1252NamesAreReadAsUtf8) {
  Bytes bytes = kPriceProblem;
  bytes[21] = 0xE9;  // "Price" becomes "Pr\xE9ce" in Windows-1252: "Préce"
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("old.kor", bytes)));
  EXPECT_EQ(p.criteria[0].CritName, "Pr\xC3\xA9" "ce");
}

// Two criteria, Price and Area, and one alternative "A" whose evaluations follow.
Bytes TwoCriteriaWith(const std::vector<float>& values) {
  Bytes b = {7, 'K', 'O', 'R', '*', '1', '.', '0', 0, 5, 'C', 'r', 'T', 'a', 'b', 0, 2, 0,
             5, 'P', 'r', 'i', 'c', 'e', 0, 0, 2, 0, 4, 'A', 'r', 'e', 'a', 0, 0, 2, 1,
             5, 'A', 'l', 'T', 'a', 'b', 0, 1, 0, 1, 'A', 0, static_cast<unsigned char>(values.size()), 0};
  for (const float v : values) {
    unsigned char bytes[4];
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
    if (!c.message) {
      EXPECT_TRUE(loaded) << c.what;
      continue;
    }
    EXPECT_EQ(TextOf(loaded), std::string(c.message) + "\nvalues.kor") << c.what;
    EXPECT_EQ(p.criteria[0].CritName, "Mine") << c.what;
    EXPECT_EQ(p.ranking.entryCount, 1) << c.what;
  }
}

TEST_F(ProblemFile, ALegacyNameThatGrowsInUtf8IsCutAndSurvivesTheNextLoad) {
  // 39 bytes of Windows-1252 that take 46 bytes in UTF-8.
  const std::string legacy = "Qualit\xe9 de l'\xe9" "cole \xe0 c\xf4t\xe9 du parc \xe9t\xe9 i";
  ASSERT_EQ(legacy.size(), 39u);
  Bytes bytes = {7, 'K', 'O', 'R', '*', '1', '.', '0', 0, 5, 'C', 'r', 'T', 'a', 'b', 0, 1, 0, 39};
  bytes.insert(bytes.end(), legacy.begin(), legacy.end());
  bytes.insert(bytes.end(), {0, 0, 2, 1, 5, 'A', 'l', 'T', 'a', 'b', 0, 0, 0});
  Problem p;
  ASSERT_TRUE(LoadProblem(p, Write("legacy.kor", bytes)));
  const std::string name = p.criteria[0].CritName;
  EXPECT_EQ(name, "Qualit\xc3\xa9 de l'\xc3\xa9" "cole \xc3\xa0 c\xc3\xb4t\xc3\xa9 du parc ");
  EXPECT_LE(name.size(), 39u);
  const std::string path = (dir / "again.kor").string();
  ASSERT_TRUE(SaveProblem(p, path));
  Problem back;
  ASSERT_TRUE(LoadProblem(back, path));
  EXPECT_EQ(back.criteria[0].CritName, name);
}

TEST_F(ProblemFile, AFolderIsNamedAsAFolderAndAFailedWriteIsSaid) {
  Problem p;
  const Outcome loaded = LoadProblem(p, dir.string());
  EXPECT_EQ(KindOf(loaded), FaultKind::CannotOpen);
  EXPECT_EQ(TextOf(loaded), "Can't open the file\n" + dir.string() + " is a folder, not a file.");
  ASSERT_TRUE(p.AppendCriterion("C"));
  const Outcome saved = SaveProblem(p, dir.string());
  EXPECT_EQ(KindOf(saved), FaultKind::CannotWrite);
  EXPECT_EQ(TextOf(saved), "Can't open the file\n" + dir.string() + " is a folder, not a file.");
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
  EXPECT_EQ(TextOf(none), "Can't open the file\nnone.kor: No such file or directory");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

}  // namespace

/*
 * Checks the file that stores the functions of the active criteria together with the reference
 * ranking. Small helpers build such files byte by byte from a criterion record and a ranking part,
 * so a test can damage one field and leave the rest valid. Snapshot turns the state of a problem
 * into text, and the refusal tests compare it before and after a load: a load either takes effect
 * as a whole or changes nothing. The later tests extend this to truncated files and to changes of
 * single bytes.
 */
#include "files/function_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "port/messages.h"

#include "persistence_fixture.h"
#include "support/fault_text.h"

using namespace fixture;

namespace {

void SetFunction(Criterion& c, const std::vector<float>& alfa, const std::vector<float>& ut) {
  // The number of breakpoints is set first because both arrays are sized from it. alfa and ut are
  // read in pairs, so ut needs at least as many values as alfa.
  c.SetBreaks(static_cast<int>(alfa.size()));
  c.breakpoints.Produce(c.Breaks);
  c.utilities.Produce(c.Breaks);
  for (int i = 0; i < c.Breaks; ++i) {
    c.breakpoints[i] = alfa[i];
    c.utilities[i] = ut[i];
  }
}

// Everything a load may change, for comparing a problem before and after.
std::string Snapshot(Problem& p) {
  std::string s;
  for (int j = 0; j < p.criterionCount; ++j) {
    const Criterion& c = p.criteria[j];
    s += c.CritName + " " + std::to_string(c.Active) + " " + std::to_string(c.Breaks) + " " +
         std::to_string(c.CrKind) + " " + std::to_string(c.decimals) + " " + std::to_string(c.MaxInUse) +
         std::to_string(c.MinInUse) + " " + std::to_string(c.MinUseVal) + " " + std::to_string(c.MaxUseVal) + " [";
    // std::to_string writes six decimals, so a smaller change to a value would not show in the
    // text.
    for (float v : c.breakpoints) s += std::to_string(v) + " ";
    for (float v : c.utilities) s += std::to_string(v) + " ";
    s += "]\n";
  }
  // Entries are recorded in order with alternative and class but without their intensity; the test
  // that loads an intensity compares RankingOf directly.
  for (const Entry& e : RankingOf(p)) s += std::to_string(e.alt) + ":" + std::to_string(e.flag) + " ";
  return s + " scale " + std::to_string(p.useIntensities);
}

class FunctionFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Define(problem); }

  // Three criteria, four alternatives.
  static void Define(Problem& p) {
    // The values follow the order of the criteria, so A has price 100, comfort 1 and speed 120.
    // Define is static and takes the problem, which lets a test build a second one just like the
    // fixture's. Tests refer to A to D by the indexes 0 to 3.
    MakeProblem(p, {"Price", "Comfort", "Speed"},
                {{"A", {100, 1, 120}}, {"B", {200, 5, 150}}, {"C", {300, 10, 200}}, {"D", {150, 3, 130}}});
  }

  // The kind of fault a load of path into p ends with; none when it loaded.
  std::optional<FaultKind> Load(Problem& p, const std::string& path) { return KindOf(LoadFunctionFile(p, path)); }

  ScratchDir dir;
  Problem problem;
};

// A one-criterion file: "Price", 2 breakpoints, then the ranking part.
std::string PriceRecord(int breaks = 2, int direction = 0) {
  // The name takes 7 bytes: its length, five letters and a zero. Five 2-byte numbers follow, the
  // first being the breakpoint count and the last the direction, and then four floats. Tests that
  // cut or patch a record rely on these positions.
  std::string r = Text("Price") + Int(breaks) + Int(0) + Int(0) + Int(2) + Int(direction) + Float(100) +
                  Float(300) + Float(0) + Float(0);
  // Adds pairs of breakpoint and utility, from 300 with 0 down to 100 with 0.5; three breakpoints
  // give 300/0, 200/0.25 and 100/0.5. breaks must be at least 2, since 1 would divide by zero,
  // which is why the one-breakpoint case below patches the count of a valid record instead.
  for (int i = 0; i < breaks; ++i) r += Float(300 - 200.0f * i / (breaks - 1)) + Float(0.5f * i / (breaks - 1));
  return r;
}
std::string RankingPart(const std::string& second = "B", int flag = 1) {
  // The first number is the count of entries. The second, 0, says that no intensities are stored,
  // so no float follows the class of an entry. flag is the class of the second entry; A is always
  // in class 0.
  return Text("KORranking") + Int(2) + Int(0) + Text("A") + Int(0) + Text(second) + Int(flag);
}

TEST_F(FunctionFileTest, SavesTheActiveCriteriaAndTheRankingAndLoadsThemBack) {
  Criterion& price = problem.criteria[0];
  price.SetDirection(0);
  SetFunction(price, {300, 200, 100}, {0, 0.25f, 0.6f});
  price.SetMaxInUse(280);
  price.decimals = 0;
  // An inactive criterion gets no record, so the file counts 2 although the problem has 3
  // criteria.
  problem.criteria[1].Active = 0;
  Criterion& speed = problem.criteria[2];
  SetFunction(speed, {120, 200}, {0, 0.4f});
  speed.SetMinInUse(125);
  speed.decimals = 1;
  // The order is the ideal, then C, A and B, with C in class 1. The stored part must keep this
  // order without the ideal, which makes 3 entries.
  SetRanking(problem, {{kIdealIndex, 0}, {2, 1}, {0, 0}, {1, 0}});
  EXPECT_TRUE(SaveFunctionFile(problem, dir.File("m.f01")));

  const std::string bytes = ReadBytes(dir.File("m.f01"));
  // Tag, n = 2, a 57-byte Price record (3 breakpoints, 5-character name), the Speed record, the ranking part.
  ASSERT_EQ(bytes.substr(0, 15), Text("KORfunction") + Int(2));
  // 57 bytes are 7 for the name, 10 for five numbers, 16 for four floats and 24 for three pairs.
  // The 1 after the breakpoint count and the 280 go back to SetMaxInUse above.
  EXPECT_EQ(bytes.substr(15, 57), Text("Price") + Int(3) + Int(1) + Int(0) + Int(0) + Int(0) + Float(0) +
                                      Float(0) + Float(0) + Float(280) + Float(300) + Float(0) + Float(200) +
                                      Float(0.25f) + Float(100) + Float(0.6f));
  // 31 bytes are 12 for the tag, 4 for the two numbers and 5 for each of the three entries: a
  // one-letter name in 3 bytes and its class in 2.
  EXPECT_EQ(bytes.substr(bytes.size() - 31), Text("KORranking") + Int(3) + Int(0) + Text("C") + Int(1) +
                                                 Text("A") + Int(0) + Text("B") + Int(0));

  Problem other;
  Define(other);
  // Criteria are matched by name without regard to case.
  other.criteria[0].CritName = "PRICE";
  ASSERT_EQ(Load(other, dir.File("m.f01")), std::nullopt);
  EXPECT_EQ(other.criteria[0].Active, 1);
  // Comfort has no record in the file and must be inactive after the load.
  EXPECT_EQ(other.criteria[1].Active, 0);
  EXPECT_EQ(other.criteria[2].Active, 1);
  // Snapshot includes the names, so the spelling has to agree again before the two problems are
  // compared.
  other.criteria[0].CritName = "Price";
  problem.ranking.DeleteAlt(0);  // the ideal entry is not stored
  EXPECT_EQ(Snapshot(other), Snapshot(problem));
  EXPECT_EQ(other.criteria[0].CrKind, 0);
}

struct RefusedFunctionCase {
  const char* what;
  std::string bytes;
  FaultKind kind;
};

class RefusedFunctionFile : public FunctionFileTest, public ::testing::WithParamInterface<RefusedFunctionCase> {};

std::string NotANumberAtTheEnd(const std::string& record) {
  // The last four bytes of a record are its last utility; infinity replaces it and the length
  // stays the same.
  return record.substr(0, record.size() - 4) + Float(std::numeric_limits<float>::infinity());
}

TEST_P(RefusedFunctionFile, ChangesNothing) {
  // Gives the problem an inactive criterion, a three-point function and a ranking of its own, so
  // that a load which overwrites or resets any of these before it fails changes the snapshot.
  problem.criteria[1].Active = 0;
  SetFunction(problem.criteria[2], {1, 2, 3}, {0, 0.1f, 0.2f});
  SetRanking(problem, {{3, 1}, {2, 0}});
  const std::string before = Snapshot(problem);
  WriteBytes(dir.File("bad.f01"), GetParam().bytes);
  EXPECT_EQ(Load(problem, dir.File("bad.f01")), GetParam().kind);
  EXPECT_EQ(Snapshot(problem), before);
}

// Text adds a length byte and a final zero, so the tag takes 13 bytes and the record count follows
// it.
const std::string kTag = Text("KORfunction");

// substr(7) drops the name "Price" so that another can take its place, and replace(7, 2, ...)
// overwrites the breakpoint count right behind the name. Four records are one more than the
// problem has criteria. In the case with both an unknown criterion and a broken ranking tag the
// criterion is reported, so names are checked before the ranking part is judged. The first field
// becomes the name of the test and may therefore hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFunctionFile,
    ::testing::Values(
        RefusedFunctionCase{"criterion_not_in_problem", kTag + Int(1) + Text("Weight") + PriceRecord().substr(7) +
                                                            RankingPart(), FaultKind::UnknownCriterion},
        RefusedFunctionCase{"alternative_not_in_problem", kTag + Int(1) + PriceRecord() + RankingPart("E"),
                            FaultKind::UnknownAlternative},
        RefusedFunctionCase{"another_tag", Text("KORranking") + Int(1) + PriceRecord() + RankingPart(),
                            FaultKind::Malformed},
        RefusedFunctionCase{"empty_file", "", FaultKind::Malformed},
        RefusedFunctionCase{"more_records_than_criteria",
                            kTag + Int(4) + PriceRecord() + PriceRecord() + PriceRecord() + PriceRecord() +
                                RankingPart(), FaultKind::Malformed},
        RefusedFunctionCase{"no_records", kTag + Int(0) + RankingPart(), FaultKind::Malformed},
        RefusedFunctionCase{"class_flag_2", kTag + Int(1) + PriceRecord() + RankingPart("B", 2), FaultKind::Malformed},
        RefusedFunctionCase{"one_breakpoint", kTag + Int(1) + PriceRecord(2).replace(7, 2, Int(1)) + RankingPart(),
                            FaultKind::Malformed},
        RefusedFunctionCase{"ten_breakpoints", kTag + Int(1) + PriceRecord(10) + RankingPart(), FaultKind::Malformed},
        RefusedFunctionCase{"direction_2", kTag + Int(1) + PriceRecord(2, 2) + RankingPart(), FaultKind::Malformed},
        RefusedFunctionCase{"ranking_tag_missing", kTag + Int(1) + PriceRecord() + Text("KORfinalranking") +
                                                       Int(0) + Int(0), FaultKind::Malformed},
        RefusedFunctionCase{"missing_criterion_before_a_bad_ranking_part",
                            kTag + Int(1) + Text("Weight") + PriceRecord().substr(7) + Text("KORrank"),
                            FaultKind::UnknownCriterion},
        RefusedFunctionCase{"criterion_given_twice", kTag + Int(2) + PriceRecord() + PriceRecord() + RankingPart(),
                            FaultKind::Malformed},
        RefusedFunctionCase{"utility_not_a_number", kTag + Int(1) + NotANumberAtTheEnd(PriceRecord()) + RankingPart(),
                            FaultKind::Malformed},
        RefusedFunctionCase{"negative_ranking_count", kTag + Int(1) + PriceRecord() + Text("KORranking") + Int(-1) +
                                                          Int(0), FaultKind::Malformed}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FunctionFileTest, AValueThatIsNotANumberIsNamedByItsCriterion) {
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
    const std::string record = PriceRecord();
    // A record with two breakpoints ends in four floats. Leaving out the last 12 bytes and adding
    // the last 8 again replaces exactly one of them, the utility of the first breakpoint.
    WriteBytes(dir.File("nan.f01"), kTag + Int(1) + record.substr(0, record.size() - 12) + Float(bad) +
                                        record.substr(record.size() - 8) + RankingPart());
    const Outcome loaded = LoadFunctionFile(problem, dir.File("nan.f01"));
    ASSERT_FALSE(loaded);
    const Fault& fault = loaded.error();
    EXPECT_EQ(fault.kind, FaultKind::Malformed);
    // Records are counted from 1 here, while the cause names the criterion itself.
    EXPECT_EQ(fault.element, "criterion record 1");
    EXPECT_EQ(fault.cause, "The function of criterion \"Price\" holds a value that is not a number");
    EXPECT_EQ(fault.text, "Bad file format\n" + dir.File("nan.f01") +
                              "\nThe function of criterion \"Price\" holds a value that is not a number");
  }
}

TEST_F(FunctionFileTest, TheRankingPartMayHoldOneEntryOrNone) {
  SetRanking(problem, {{3, 1}, {2, 0}});
  problem.useIntensities = 1;
  // The tag in mixed case and the name "c" for C show that case is ignored in both. The second 1
  // switches intensities on, so the entry ends with a float.
  WriteBytes(dir.File("one.f01"), kTag + Int(1) + PriceRecord() + Text("korRanking") + Int(1) + Int(1) + Text("c") +
                                      Int(1) + Float(0.75f));
  ASSERT_EQ(Load(problem, dir.File("one.f01")), std::nullopt);
  EXPECT_EQ(RankingOf(problem), (std::vector<Entry>{{2, 1, 0.75f}}));

  // Count 0 and intensities 0 are valid: the load has to empty the ranking and clear
  // useIntensities, which was 1 until now.
  WriteBytes(dir.File("none.f01"), kTag + Int(1) + PriceRecord() + Text("KORranking") + Int(0) + Int(0));
  ASSERT_EQ(Load(problem, dir.File("none.f01")), std::nullopt);
  EXPECT_EQ(problem.ranking.entryCount, 0);
  EXPECT_EQ(problem.useIntensities, 0);
  EXPECT_EQ(std::vector(problem.criteria[0].utilities.begin(), problem.criteria[0].utilities.end()), (std::vector<float>{0, 0.5f}));
}

TEST_F(FunctionFileTest, EveryTruncationIsRefusedAsBadFormatAndChangesNothing) {
  // Uses intensities, so that cuts also fall inside the float behind an entry.
  const std::string full = kTag + Int(1) + PriceRecord(3) + Text("KORranking") + Int(2) + Int(1) + Text("A") +
                           Int(0) + Float(1) + Text("B") + Int(1) + Float(0);
  SetRanking(problem, {{3, 1}, {2, 0}});
  const std::string before = Snapshot(problem);
  for (size_t length = 0; length < full.size(); ++length) {
    WriteBytes(dir.File("cut.f01"), full.substr(0, length));
    // Many of these cuts fall behind a complete criterion record. For the snapshot to stay the
    // same there, the function just read may not reach the problem until the ranking part has been
    // read as well.
    EXPECT_EQ(Load(problem, dir.File("cut.f01")), FaultKind::Malformed) << length;
    EXPECT_EQ(Snapshot(problem), before) << length;
  }
  WriteBytes(dir.File("cut.f01"), full);
  EXPECT_EQ(Load(problem, dir.File("cut.f01")), std::nullopt);
}

TEST_F(FunctionFileTest, WithoutActiveCriteriaTheFileIsEmptyAndLoadsAsBadFormat) {
  for (Criterion& c : problem.criteria) c.Active = 0;
  EXPECT_TRUE(SaveFunctionFile(problem, dir.File("empty.f01")));
  // The save succeeds but writes no tag and no count, so loading the result is refused like any
  // other file without the tag.
  EXPECT_EQ(ReadBytes(dir.File("empty.f01")), "");
  EXPECT_EQ(TextOf(LoadFunctionFile(problem, dir.File("empty.f01"))),
            "Bad file format\n" + dir.File("empty.f01") + "\nnot a function file");
  EXPECT_EQ(TextOf(LoadFunctionFile(problem, dir.File("absent.f01"))),
            "Unable to open a file\n" + dir.File("absent.f01") + ": No such file or directory");
}

TEST_F(FunctionFileTest, AFailedSaveShowsTheErrorAndKeepsThePreviousFile) {
  // Five breakpoints make the Price record alone 73 bytes, more than the 64 allowed below.
  for (Criterion& c : problem.criteria) SetFunction(c, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0.3f});
  SetRanking(problem, {{0, 0}, {1, 1}});
  const std::string path = dir.File("kept.f01");
  WriteBytes(path, "previous");
  std::optional<Outcome> saved;
  {
    FileSizeLimit limit(64);
    saved = SaveFunctionFile(problem, path);
  }
  EXPECT_EQ(KindOf(*saved), FaultKind::CannotWrite);
  EXPECT_EQ(TextOf(*saved), "Unable to open a file\nCan't write " + path + ": File too large");
  EXPECT_EQ(ReadBytes(path), "previous");
  // Only the old file may be left, with no partial one beside it.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.f01"});

  // A criterion whose function was never made cannot be stored either.
  problem.criteria[1].breakpoints.Kill();
  EXPECT_EQ(KindOf(SaveFunctionFile(problem, dir.File("unsolved.f01"))), FaultKind::CannotWrite);
  EXPECT_FALSE(std::filesystem::exists(dir.File("unsolved.f01")));
}

}  // namespace

namespace {

TEST_F(FunctionFileTest, AnyByteChangeLoadsAUsableModelOrNothing) {
  const std::string valid = kTag + Int(1) + PriceRecord(3) + RankingPart();
  for (size_t at = 0; at < valid.size(); ++at) {
    // The values lie around limits: 09 and 0A are the highest breakpoint count allowed and one
    // above it, and 80 or FF as the high byte makes a 16-bit count negative. With 98 bytes in the
    // file this gives 784 loads.
    for (const unsigned char value : {0x00, 0x01, 0x02, 0x09, 0x0A, 0x7F, 0x80, 0xFF}) {
      std::string bytes = valid;
      bytes[at] = static_cast<char>(value);
      WriteBytes(dir.File("mutated.f01"), bytes);
      // A new problem for each change, since a successful load alters it and would spoil the next
      // comparison.
      Problem p;
      Define(p);
      const std::string before = Snapshot(p);
      // Load returns a kind only when the file was refused; then nothing may have changed. Some
      // changes still give a valid file, for instance where the new byte equals the old, and those
      // go on to the checks below.
      if (Load(p, dir.File("mutated.f01"))) {
        EXPECT_EQ(Snapshot(p), before) << at;
        continue;
      }
      for (const Criterion& c : p.criteria) {
        if (!c.Active) continue;
        EXPECT_TRUE(c.Breaks >= 2 && c.Breaks <= kMaxBreaks) << at;
        // Code that runs over the arrays up to Breaks would read past their end if their sizes did
        // not agree with it.
        EXPECT_EQ(c.breakpoints.VarNumber, c.Breaks) << at;
        EXPECT_EQ(c.utilities.VarNumber, c.Breaks) << at;
        EXPECT_TRUE(c.CrKind == 0 || c.CrKind == 1) << at;
      }
      for (const Entry& e : RankingOf(p)) {
        // alt is used as an index into the alternatives, so it has to lie between 0 and their
        // number less one.
        EXPECT_TRUE(e.alt >= 0 && e.alt < p.alternativeCount) << at;
        EXPECT_TRUE(e.flag == 0 || e.flag == 1) << at;
      }
    }
  }
}

}  // namespace

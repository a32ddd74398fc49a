/*
 * Tests reading and writing of decision problems as XMCDA files. Round trips save a problem,
 * import it into an empty one and compare problem files byte by byte, or utilities bit by bit.
 * Other tests write small XML texts, or read sample folders, and check the problem, the notices or
 * the refusal that comes out. The fixture gives each test a scratch folder, and the parameterised
 * suites derive from it. Files written in version 3 are also walked element by element against the
 * tables of allowed children and root order kept here.
 */
#include "files/problem_file.h"
#include "files/xmcda_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/number_text.h"
#include "interchange_fixture.h"
#include "support/fault_text.h"
#include "solver/fitted_model.h"
#include "solve_support.h"

namespace {

using fixture::ReadBytes;
using fixture::WriteBytes;
using interchange::Example;

std::string Xmcda(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<xmcda:XMCDA xmlns:xmcda=\"http://www.decision-deck.org/2019/XMCDA-3.1.1\">\n" + body +
         "</xmcda:XMCDA>\n";
}

// The element structure of the XMCDA 3.1.1 schema for everything the program
// writes: the children each element may have, and the order of the root's.
const std::map<std::string, std::set<std::string>> kAllowedChildren = {
    {"alternatives", {"alternative"}},
    {"alternative", {"type", "active"}},
    {"criteria", {"criterion"}},
    {"criterion", {"active"}},
    {"performanceTable", {"alternativePerformances"}},
    {"alternativePerformances", {"alternativeID", "performance"}},
    {"performance", {"criterionID", "values"}},
    {"values", {"value"}},
    {"value", {"real", "integer", "label", "boolean"}},
    {"alternativesValues", {"alternativeValue"}},
    {"alternativeValue", {"alternativeID", "values"}},
    {"criteriaFunctions", {"criterionFunction"}},
    {"criterionFunction", {"criterionID", "functions"}},
    {"functions", {"function"}},
    {"function", {"piecewiseLinear"}},
    {"piecewiseLinear", {"segment"}},
    {"segment", {"head", "tail"}},
    {"head", {"abscissa", "ordinate"}},
    {"tail", {"abscissa", "ordinate"}},
    {"abscissa", {"real"}},
    {"ordinate", {"real"}},
    {"criteriaScales", {"criterionScale"}},
    {"criterionScale", {"criterionID", "scales"}},
    {"scales", {"scale"}},
    {"scale", {"quantitative"}},
    {"quantitative", {"preferenceDirection", "minimum", "maximum"}},
    {"minimum", {"real"}},
    {"maximum", {"real"}},
    {"criteriaValues", {"criterionValue"}},
    {"criterionValue", {"criterionID", "values"}},
    {"programParameters", {"parameter"}},
    {"parameter", {"values"}},
};
// The index in this list serves as the rank of a root child, so the order of the entries matters
// here, unlike in the map above.
const std::vector<std::string> kRootOrder = {"alternatives", "criteria", "performanceTable", "alternativesValues",
                                             "criteriaFunctions", "criteriaScales", "criteriaValues",
                                             "programParameters"};
// Elements that hold text and no child elements. They have no entry in kAllowedChildren, and the
// check of the structure accepts an element without an entry below the root's children only when
// it is named here.
const std::set<std::string> kTextElements = {"type", "active", "alternativeID", "criterionID", "real", "integer",
                                             "label", "boolean", "preferenceDirection"};

// Every element where the schema puts it, ids that refer to listed objects, and numbers that read.
void ExpectSchemaStructure(const std::string& path) {
  // A fatal assertion in this helper returns from the helper alone; the calling test goes on with
  // its next statement and is still marked as failed.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(path.c_str())) << path;
  const pugi::xml_node root = doc.document_element();
  // pugixml does not resolve namespaces: the prefix is part of the element's name and the
  // declaration is an ordinary attribute, so both are compared as written.
  EXPECT_STREQ(root.name(), "xmcda:XMCDA");
  EXPECT_STREQ(root.attribute("xmlns:xmcda").value(), kXmcdaNamespace);
  size_t lastPosition = 0;
  for (pugi::xml_node child : root.children()) {
    const auto at = std::find(kRootOrder.begin(), kRootOrder.end(), child.name());
    ASSERT_NE(at, kRootOrder.end()) << child.name();
    const size_t position = static_cast<size_t>(at - kRootOrder.begin());
    // Equal positions pass, so an element may be repeated, while a step back fails: criteria (1)
    // after alternativesValues (3) is out of order.
    EXPECT_GE(position, lastPosition) << child.name() << " out of the schema's order";
    lastPosition = position;
  }
  // The ids are gathered over the whole document before a reference is looked up, so the check
  // does not depend on whether an object stands before or after the elements that refer to it.
  std::set<std::string> alternatives, criteria;
  for (pugi::xpath_node n : doc.select_nodes("//alternative/@id")) alternatives.insert(n.attribute().value());
  for (pugi::xpath_node n : doc.select_nodes("//criterion/@id")) criteria.insert(n.attribute().value());
  for (pugi::xpath_node n : doc.select_nodes("//alternativeID")) EXPECT_TRUE(alternatives.count(n.node().text().get()));
  for (pugi::xpath_node n : doc.select_nodes("//criterionID")) EXPECT_TRUE(criteria.count(n.node().text().get()));
  for (pugi::xpath_node n : doc.select_nodes("//*")) {
    const pugi::xml_node node = n.node();
    if (node == root) continue;
    // The lookup may find nothing. That is a fault only if the element turns out to have child
    // elements, which is why the assertion stands inside the loop, before the iterator is
    // dereferenced.
    const auto allowed = kAllowedChildren.find(node.name());
    for (pugi::xml_node child : node.children()) {
      // Text is a child node of its own in pugixml; without this test the content of an element
      // such as <real> would be taken for a child element.
      if (child.type() != pugi::node_element) continue;
      ASSERT_NE(allowed, kAllowedChildren.end()) << node.name() << " may hold no elements";
      EXPECT_TRUE(allowed->second.count(child.name())) << child.name() << " inside " << node.name();
    }
    // An element with no entry of its own has to be a known text element. The root's children are
    // left out, as their names were already checked against kRootOrder.
    if (allowed == kAllowedChildren.end() && node.parent() != root) {
      EXPECT_TRUE(kTextElements.count(node.name())) << node.name();
    }
    // The numbers are read with the program's own parser, so a written number has to be one that
    // ParseFloatText accepts.
    if (std::string(node.name()) == "real") {
      float v = 0;
      EXPECT_TRUE(ParseFloatText(node.text().get(), v)) << node.text().get();
    }
  }
}

// googletest builds a new fixture object for each test, so the files one test writes through dir
// are not met through the dir of another, even where both use a name such as back.kor.
class XmcdaFile : public testing::Test {
 protected:
  ScratchDir dir;
};

// The empty parts ask for neither the ranking nor the model, so the import has to report both as
// absent. Comparing the saved problem files byte by byte also covers what single field checks
// would miss, such as the order of entries or the way a number is written.
TEST_F(XmcdaFile, TheFlatExampleGoesThroughXmcdaAndBackByteForByte) {
  Problem p;
  ASSERT_TRUE(Succeeded(LoadProblem(p, Example("flat.kor"))));
  const std::string xml = dir.File("flat.xml");
  ASSERT_TRUE(Succeeded(SaveXmcda(p, xml, {})));
  ExpectSchemaStructure(xml);

  Problem back;
  XmcdaFound found;
  ASSERT_TRUE(Succeeded(ImportXmcda(back, {xml}, &found)));
  EXPECT_FALSE(found.ranking);
  EXPECT_FALSE(found.model);
  ASSERT_TRUE(Succeeded(SaveProblem(back, dir.File("back.kor"))));
  EXPECT_EQ(ReadBytes(dir.File("back.kor")), ReadBytes(Example("flat.kor")));
}

TEST_F(XmcdaFile, AModelReadBackGivesEveryAlternativeTheSameUtilityBits) {
  Problem p;
  interchange::LoadFlatModel(p);
  // The number of decimals and the narrowed bound are set before anything is saved, so the checks
  // at the end show that these two settings travel in the file along with the model.
  p.criteria[0].decimals = 1;
  p.criteria[1].SetMinInUse(30.0f);  // a use bound narrower than the values found
  // Runs after the bound has changed and before the utilities are taken, so that the bits kept for
  // comparison belong to the problem in the state in which it is saved.
  p.MarkUsableAlternatives();
  const auto before = interchange::UtilityBits(p);
  const std::string xml = dir.File("model.xml");
  ASSERT_TRUE(Succeeded(SaveXmcda(p, xml, AvailableXmcdaParts(p))));
  ExpectSchemaStructure(xml);

  Problem back;
  XmcdaFound found;
  ASSERT_TRUE(Succeeded(ImportXmcda(back, {xml}, &found)));
  EXPECT_TRUE(found.ranking);
  EXPECT_TRUE(found.model);
  EXPECT_EQ(back.modelAccepted, 1);
  // Utilities are compared by their bits, without a tolerance: a number written with too few
  // digits to give back the same float fails here.
  EXPECT_EQ(interchange::UtilityBits(back), before);
  EXPECT_EQ(back.criteria[0].decimals, 1);
  EXPECT_EQ(back.criteria[1].MinInUse, 1);
  EXPECT_EQ(back.criteria[1].MinUseVal, 30.0f);
  // The reference ranking comes back entry by entry, classes and order kept.
  ASSERT_EQ(back.ranking.entryCount, p.ranking.entryCount);
  // Alternatives are compared by name through each problem's own index list. The relation between
  // neighbours is asked of the earlier entry, hence k - 1 and the guard for the first one; the
  // last entry has no next to be asked about.
  for (int k = 0; k < p.ranking.entryCount; ++k) {
    EXPECT_EQ(back.alternatives[back.ranking.alternativeIndex[k]].Name, p.alternatives[p.ranking.alternativeIndex[k]].Name);
    if (k > 0) {
      EXPECT_EQ(back.ranking.IsPreferredToNext(k - 1), p.ranking.IsPreferredToNext(k - 1)) << k;
    }
  }
}

TEST_F(XmcdaFile, IntensitiesTravelWithTheRankingAndARanksFileMatchesByName) {
  Problem p;
  fixture::MakeProblem(p, {"Price", "Speed"}, {{"Car A", {1, 2}}, {"Car B", {3, 4}}, {"Car C", {5, 6}}});
  // Each entry gives an alternative's index, its class and its intensity. Here Car C comes first,
  // followed by Car A and Car B together in the next class.
  fixture::SetRanking(p, {{2, 0, 0.9f}, {0, 1, 0.4f}, {1, 1, 0.4f}});
  p.useIntensities = 1;
  const std::string xml = dir.File("ranked.xml");
  ASSERT_TRUE(Succeeded(SaveXmcda(p, xml, {.ranking = true})));

  Problem other;
  // The same cars in another order and with other capitals. Matching has to ignore case and give
  // the indices of the receiving problem: Car C, index 2 in the file's problem, becomes 0, Car A
  // goes from 0 to 1 and Car B from 1 to 2, with classes and intensities unchanged.
  fixture::MakeProblem(other, {"Price", "Speed"}, {{"car c", {0, 0}}, {"CAR A", {0, 0}}, {"Car B", {0, 0}}});
  ASSERT_TRUE(Succeeded(LoadXmcdaRanking(other, {xml})));
  EXPECT_EQ(fixture::RankingOf(other),
            (std::vector<fixture::Entry>{{0, 0, 0.9f}, {1, 1, 0.4f}, {2, 1, 0.4f}}));
  EXPECT_EQ(other.useIntensities, 1);
}

TEST_F(XmcdaFile, AProblemWrittenByHandInThePlainFormImportsAndSolves) {
  // Ties the import to the solver: the problem comes from the XML example alone and is solved
  // without further preparation. The file brings a ranking and no model, so the model accepted at
  // the end is the one the solve found.
  SolvableProblem p;
  XmcdaFound found;
  ASSERT_TRUE(Succeeded(ImportXmcda(p, {Example("apartments.xml")}, &found)));
  EXPECT_EQ(p.criterionCount, 4);
  EXPECT_EQ(p.alternativeCount, 6);
  EXPECT_TRUE(found.ranking);
  EXPECT_FALSE(found.model);
  for (int j = 0; j < p.criterionCount; ++j) EXPECT_EQ(p.criteria[j].Breaks, 2) << "new criteria's default";
  ASSERT_GE(p.ranking.entryCount, 2);
  FakePlatform answering;  // the solve asks whether to accept the model found: Yes
  answering.defaultAnswer = 1;
  // Only the addresses of these two are used, as arguments to the solve; their values play no part
  // in the test.
  int mainWindow = 0, bar = 0;
  EXPECT_EQ(SolveAndStore(p, &mainWindow, &bar, {}).outcome, SolveOutcome::Accepted);
  EXPECT_EQ(p.modelAccepted, 1);
}

TEST_F(XmcdaFile, ElementsSpreadOverSeveralFilesAndVersionFourNamesAreRead) {
  // None of the three files is a problem by itself: one lists the objects, one holds the values
  // and one the direction. The import has to join them by the ids they share, "x", "y" and "c".
  const std::string objects = dir.File("objects.xml"), table = dir.File("table.xml"), scales = dir.File("scales.xml");
  WriteBytes(objects, Xmcda("<alternatives><alternative id='x'/><alternative id='y' name='Why'/></alternatives>"
                            "<criteria><criterion id='c' name='Cost'/></criteria>"));
  WriteBytes(table, Xmcda("<performanceTable><alternativePerformances><alternativeID>x</alternativeID>"
                          "<performance><criterionID>c</criterionID><values><value><integer>3</integer></value>"
                          "</values></performance></alternativePerformances><alternativePerformances>"
                          "<alternativeID>y</alternativeID><performance><criterionID>c</criterionID><values><value>"
                          "<real>4.5</real></value></values></performance></alternativePerformances></performanceTable>"));
  // This file differs from the others in three ways: its namespace is the default one, without a
  // prefix; the scale's wrapper is called criterionScales instead of criterionScale; and it ends
  // with an unknown element, which must not make the import fail.
  WriteBytes(scales, "<xmcda xmlns='http://www.decision-deck.org/2021/XMCDA-4.0.0'><criteriaScales><criterionScales>"
                     "<criterionID>c</criterionID><scales><scale><quantitative><preferenceDirection>min"
                     "</preferenceDirection></quantitative></scale></scales></criterionScales></criteriaScales>"
                     "<somethingElse/></xmcda>");
  Problem p;
  ASSERT_TRUE(Succeeded(ImportXmcda(p, {objects, table, scales})));
  EXPECT_EQ(p.alternatives[0].Name, "x");  // without a name the id names the alternative
  EXPECT_EQ(p.alternatives[1].Name, "Why");
  EXPECT_EQ(p.alternatives[1].Value[0], 4.5f);
  // Zero marks a cost, as the file's "min" asks.
  EXPECT_EQ(p.criteria[0].CrKind, 0);
}

using interchange::Refusal;

// Neither this text nor kScale contains a line break, so they can be put into a case without
// moving the line numbers it expects.
const std::string kCriterion = "<criteria><criterion id='g1' name='Price'/></criteria>";
const std::string kScale =
    "<criteriaScales><criterionScale><criterionID>g1</criterionID><scales><scale><quantitative>"
    "<preferenceDirection>min</preferenceDirection></quantitative></scale></scales></criterionScale></criteriaScales>";
std::string Table(const std::string& alternative, const std::string& criterion, const std::string& value) {
  return "<alternatives><alternative id='a1' name='A'/></alternatives>" + kCriterion +
         "<performanceTable><alternativePerformances>\n<alternativeID>" + alternative +
         "</alternativeID>\n<performance><criterionID>" + criterion + "</criterionID>" + value +
         "</performance></alternativePerformances></performanceTable>" + kScale;
}

// XmcdaFile already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class XmcdaRefusal : public XmcdaFile, public testing::WithParamInterface<Refusal> {};

// The problem is filled and its fingerprint taken before the import, so the check can tell whether
// a refused file changed anything. A refusal has to leave the problem exactly as it was, also when
// the fault lies behind parts that read well.
TEST_P(XmcdaRefusal, NamesTheFileAndTheLineAndLeavesTheProblemAlone) {
  Problem p;
  interchange::MakeUserProblem(p);
  const std::string before = interchange::Fingerprint(p);
  const std::string path = dir.File("refused.xml");
  WriteBytes(path, GetParam().content);
  interchange::ExpectRefused(ImportXmcda(p, {path}), path, GetParam(), p, before);
}

const std::string kValue = "<values><value><real>2</real></value></values>";

INSTANTIATE_TEST_SUITE_P(
    Cases, XmcdaRefusal,
    testing::Values(
        Refusal{"BadXml", Xmcda("<alternatives>\n<alternative id='a1'>\n</alternatives>\n"),
                ", line 5: not well-formed XML (Start-end tags mismatch)"},
        Refusal{"UnknownCriterion", Xmcda(Table("a1", "g7", kValue)),
                ", line 5, <criterionID>: no criterion has the id \"g7\""},
        Refusal{"MissingValue", Xmcda(Table("a1", "g1", "")), ", line 5, <performance>: no value"},
        Refusal{"MissingPerformance",
                Xmcda("<alternatives>\n<alternative id='a1'/><alternative id='a2'/></alternatives>" + kCriterion +
                      kScale),
                ", line 4, <alternative>: no value of the alternative \"a1\" on the criterion \"g1\""},
        Refusal{"TextInANumber", Xmcda(Table("a1", "g1", "<values><value><real>cheap</real></value></values>")),
                ", line 5, <real>: \"cheap\" is not a number"},
        Refusal{"DirectionValueOfNoMeaning",
                Xmcda(kCriterion + "<criteriaValues mcdaConcept='preferenceDirection'><criterionValue><criterionID>g1"
                                   "</criterionID><values><value>\n<integer>2</integer></value></values></criterionValue>"
                                   "</criteriaValues>"),
                ", line 4, <integer>: \"2\" is not a preference direction (0 for a gain, 1 for a cost, max or min)"},
        Refusal{"DirectionsThatDisagree",
                Xmcda(kCriterion + kScale + "<criteriaValues mcdaConcept='preferenceDirection'>\n<criterionValue>"
                                            "<criterionID>g1</criterionID><values><value><integer>0</integer></value>"
                                            "</values></criterionValue></criteriaValues>"),
                ", line 4, <criterionValue>: the criterion \"g1\" is a gain here and a cost by its scale"},
        Refusal{"WrongDirection",
                Xmcda(kCriterion + "<criteriaScales><criterionScale><criterionID>g1</criterionID><scales><scale>"
                                   "<quantitative>\n<preferenceDirection>up</preferenceDirection></quantitative>"
                                   "</scale></scales></criterionScale></criteriaScales>"),
                ", line 4, <preferenceDirection>: \"up\" is not a preference direction (max or min)"},
        Refusal{"NoCriteria", Xmcda("<alternatives/>"), ": no criteria"},
        Refusal{"EmptyFile", "", ": the file is empty"},
        Refusal{"OtherXml", "<html/>", ": not an XMCDA file (its root element is <html>)", FaultKind::OtherFormat},
        Refusal{"NoXmlAtAll", std::string(100, '\0'), ": not an XMCDA file (it holds no XML element)", FaultKind::OtherFormat},
        Refusal{"DuplicateId", Xmcda("<criteria><criterion id='g1'/>\n<criterion id='g1'/></criteria>"),
                ", line 4, <criterion>: the id \"g1\" is given twice"}),
    interchange::RefusalName);

// Folders of the shapes the community's web services and workflows write.
std::string Folder(const std::string& name) { return std::string(KOR_TEST_FILES_DIR) + "/xmcda/" + name; }

// A problem in a few words: its criteria, its alternatives and its reference ranking.
std::string Summary(const Problem& p) {
  // Each criterion gives its name, its direction and its Breaks, as in "Rent cost 4; ". A zero
  // CrKind is a cost and any other value a gain.
  std::string text;
  for (const Criterion& c : p.criteria)
    text += c.CritName + (c.CrKind ? " gain " : " cost ") + std::to_string(c.Breaks) + "; ";
  text += "|";
  for (int i = 0; i < p.alternativeCount; ++i) text += " " + p.alternatives[i].Name + ";";
  // The second bar appears only if there is a ranking. ComparisonRankings relies on this when it
  // takes the text after the last bar as the ranking.
  if (p.ranking.entryCount > 0) text += " |";
  for (int k = 0; k < p.ranking.entryCount; ++k) {
    // Neighbours are compared only for equal flags: flags 0, 1, 1, 2 on the alternatives A, B, C,
    // D give "A > B = C > D". The first entry has no predecessor and gets no sign.
    if (k > 0) text += p.ranking.classFlag[k] == p.ranking.classFlag[k - 1] ? " =" : " >";
    text += " " + p.alternatives[p.ranking.alternativeIndex[k]].Name;
  }
  return text;
}

struct FieldFolder {
  // Used both as the name of the folder and as the end of the test's name, so it may hold only
  // letters, digits and underscores, which is what googletest accepts there.
  const char* name;
  std::string summary;
  std::vector<std::string> notices;  // after the folder's path
  int version;
};

class FieldFolders : public XmcdaFile, public testing::WithParamInterface<FieldFolder> {};

TEST_P(FieldFolders, ReadAsTheirProgramsMeantThem) {
  // The notices begin with the folder's path, which depends on where the test files lie; the
  // parameters therefore keep only the rest, and the path is put in front of each below.
  const std::string folder = Folder(GetParam().name);
  Problem p;
  XmcdaFound found;
  const Outcome read = ImportXmcda(p, XmcdaFilesOf(folder), &found);
  // Has to be a fatal assertion: the warnings are read through the outcome's value, which a failed
  // outcome does not have.
  ASSERT_TRUE(Succeeded(read));
  EXPECT_EQ(Summary(p), GetParam().summary);
  std::vector<std::string> notices;
  for (const std::string& notice : GetParam().notices) notices.push_back(folder + ": " + notice);
  // The whole list is compared, so a notice too many fails the test just as a missing one does,
  // and the order counts.
  EXPECT_EQ(read->warnings, notices);
  EXPECT_EQ(found.version, GetParam().version);
}

// The first case shows the limit on characteristic points at work: "g3" gives 0, which is raised
// to 2 and appears as "Travel time cost 2", while the 4 and the 3 of the other criteria lie within
// the range and stay. In the other two cases the profiles appear in the notice only, not among the
// alternatives of the summary.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FieldFolders,
    testing::Values(
        // Directions and characteristic points as criteria values (0 a gain, 1 a cost), the
        // reference ranking as comparisons of alternatives.
        FieldFolder{"ordinal_regression_v2",
                    "Rent cost 4; Floor area gain 3; Travel time cost 2; | Old Town loft; Riverside studio; Park view "
                    "flat; Garden flat; | Park view flat > Old Town loft = Garden flat > Riverside studio",
                    {"characteristic points outside 2 to 9, which a criterion takes, are read as the nearest: \"g3\" "
                     "(0, read as 2)"},
                    2},
        // The performance table also holds the category profiles, which no alternative is.
        FieldFolder{"sorting_v3",
                    "Price cost 2; Power gain 2; | Audi A4; Fiat Panda; Volvo V60;",
                    {"left out of the problem: \"b1\", \"b2\" (fictive alternatives or category profiles)"},
                    3},
        // Profiles declared fictive among the alternatives: the cars stay six.
        FieldFolder{"fictive_cars_v2",
                    "Price cost 2; Speed gain 2; | Peugeot 505 GR; Opel Record 2000 LS; Citroen Visa Super E; VW Golf "
                    "1300 GLS; Citroen CX 2400 Pallas; Mercedes 230;",
                    {"left out of the problem: \"p1\", \"p2\" (fictive alternatives or category profiles)"},
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

// A ranking given to a problem of another file may come as comparisons too, matched by the names the files give.
TEST_F(XmcdaFile, ARankingReadAloneMayComeAsComparisons) {
  // The comparisons refer to alternatives by the ids of their own folder, and the problem comes
  // from another file. The list of alternatives is therefore passed along with them: it turns the
  // ids into names, by which the problem's alternatives are found.
  const std::string folder = Folder("ordinal_regression_v2");
  Problem p;
  ASSERT_TRUE(Succeeded(LoadProblem(p, Example("flat.kor"))));
  ASSERT_TRUE(Succeeded(LoadXmcdaRanking(p, {folder + "/alternatives.xml", folder + "/preferences.xml",
                                             folder + "/indifferences.xml"})));
  std::string ranking;
  for (int k = 0; k < p.ranking.entryCount; ++k)
    ranking += (k == 0 ? "" : p.ranking.classFlag[k] == p.ranking.classFlag[k - 1] ? " = " : " > ") +
               p.alternatives[p.ranking.alternativeIndex[k]].Name;
  EXPECT_EQ(ranking, "Park view flat > Old Town loft = Garden flat > Riverside studio");
}

// A problem of Windows-1252 names that goes through XMCDA (as the recovery
// copy does) saves back in the bytes it was read in.
TEST_F(XmcdaFile, TheEncodingOfAProblemFileTravelsThroughXmcda) {
  // Names are held in memory as UTF-8, where the two accented letters take two bytes each (c3 a9
  // and c3 bc); in Windows-1252 they take one each (e9 and fc). The encoding is set by hand, so
  // that the problem file is written in it whatever the example uses.
  Problem p;
  ASSERT_TRUE(Succeeded(LoadProblem(p, Example("flat.kor"))));
  p.alternatives[0].SetName("Caf\xc3\xa9 Z\xc3\xbcrich");
  p.nameEncoding = NameEncoding::kWindows1252;
  ASSERT_TRUE(Succeeded(SaveProblem(p, dir.File("old.kor"))));
  ASSERT_TRUE(Succeeded(SaveXmcda(p, dir.File("work.xml"), AvailableXmcdaParts(p))));
  ExpectSchemaStructure(dir.File("work.xml"));
  Problem back;
  ASSERT_TRUE(Succeeded(ImportXmcda(back, {dir.File("work.xml")})));
  // The names in the XML read the same whatever encoding the problem file had, so the encoding has
  // to be recorded there separately for the next save to use it.
  EXPECT_EQ(back.nameEncoding, NameEncoding::kWindows1252);
  ASSERT_TRUE(Succeeded(SaveProblem(back, dir.File("back.kor"))));
  EXPECT_EQ(ReadBytes(dir.File("back.kor")), ReadBytes(dir.File("old.kor")));
  // Needed beside the comparison above: two files written alike in UTF-8 would be equal too. This
  // line proves that the single-byte letters really were written.
  EXPECT_NE(ReadBytes(dir.File("old.kor")).find("Caf\xe9 Z\xfcrich"), std::string::npos);
}

TEST_F(XmcdaFile, AFolderOfSeveralPerformanceTablesIsAGroupDecisionAndRefused) {
  const std::string folder = Folder("group_v2");
  Problem p;
  interchange::MakeUserProblem(p);
  const std::string before = interchange::Fingerprint(p);
  // The folder's files are read together, which is how the second table comes to light. The
  // refusal points to the second table, in performanceTable_dm2.xml, and names both files that
  // hold one.
  const Outcome read = ImportXmcda(p, XmcdaFilesOf(folder));
  ASSERT_FALSE(read);
  EXPECT_EQ(TextOf(read), folder + "/performanceTable_dm2.xml, line 3, <performanceTable>: the files hold 2 performance "
                                   "tables of the same alternatives (in performanceTable_dm1.xml, "
                                   "performanceTable_dm2.xml), as a group decision gives one per decision maker: this "
                                   "program reads one");
  EXPECT_EQ(interchange::Fingerprint(p), before);
}

// Directions as the field gives them: a scale's, a criterion value of 0 or 1,
// a label, or none at all (a gain, said once for all the criteria without one).
TEST_F(XmcdaFile, EveryWayOfGivingADirectionIsRead) {
  // Builds one criterion value; the inner element is left to the caller, so that the same
  // direction can be given as an integer, a real or a label.
  const auto value = [](const char* criterion, const std::string& v) {
    return "<criterionValue><criterionID>" + std::string(criterion) + "</criterionID><values><value>" + v +
           "</value></values></criterionValue>";
  };
  const std::string path = dir.File("directions.xml");
  WriteBytes(path, Xmcda("<criteria><criterion id='g1'/><criterion id='g2'/><criterion id='g3'/><criterion id='g4'/>"
                         "<criterion id='g5'/><criterion id='g6'/></criteria>"
                         "<criteriaValues mcdaConcept='preferenceDirection'>" +
                         value("g1", "<integer>1</integer>") + value("g2", "<real>0</real>") +
                         value("g3", "<label>min</label>") + value("g4", "<label>MAX</label>") + "</criteriaValues>"));
  Problem p;
  const Outcome read = ImportXmcda(p, {path});
  ASSERT_TRUE(Succeeded(read));
  std::string kinds;
  // The codes of the file and of the program run opposite ways: in the file 1 is a cost and 0 a
  // gain, while in CrKind zero is the cost. So g1 (1) gives C, g2 (0) G, g3 (min) C and g4 (MAX,
  // in capitals) G, and g5 and g6, which have no direction, are taken as G.
  for (const Criterion& c : p.criteria) kinds += c.CrKind ? 'G' : 'C';
  EXPECT_EQ(kinds, "CGCGGG");
  // Both criteria without a direction share one notice, and those that have one are not mentioned.
  EXPECT_EQ(read->warnings, std::vector<std::string>{path + ": the criteria \"g5\", \"g6\" have no preference "
                                                            "direction: read as gains (more is better)"});
}

// A pair is two one-letter ids, and pairs are separated by a single space: "ab bc" says a before b
// and b before c. The same form serves for the indifferences, where the order within a pair does
// not matter.
struct Comparisons {
  const char* name;
  std::string pairs;    // strict preferences (initial before terminal)
  std::string indifferences;
  // A text with ">" or "=" is taken as a ranking and any other as a reason, so a reason must
  // contain neither sign.
  std::string ranking;  // the ranking read, or the notice's reason
};

class ComparisonRankings : public XmcdaFile, public testing::WithParamInterface<Comparisons> {};

std::string Pairs(const std::string& kind, const std::string& pairs) {
  std::string out = "<alternativesComparisons mcdaConcept='" + kind + "'><pairs>";
  // Steps over two letters and a space: "ab bc" is read at k = 0 and k = 3, and the loop ends at
  // 6. Testing k + 1 against the size, instead of k against size() - 1, keeps an empty text from
  // wrapping around to a huge unsigned limit; it gives an empty <pairs>.
  for (size_t k = 0; k + 1 < pairs.size(); k += 3)
    out += "<pair><initial><alternativeID>" + pairs.substr(k, 1) + "</alternativeID></initial><terminal>"
           "<alternativeID>" + pairs.substr(k + 1, 1) + "</alternativeID></terminal></pair>";
  return out + "</pairs></alternativesComparisons>";
}

// Comparisons make a reference ranking when they order every class of
// indifferent alternatives after the other; otherwise a notice says why none is read.
TEST_P(ComparisonRankings, FormAWeakOrderOrNone) {
  const Comparisons& c = GetParam();
  // The four alternatives have no names, so their ids appear in the summary. They all have the
  // value 1 on the one criterion, which leaves the comparisons as the only source of an order.
  std::string alternatives = "<alternatives>";
  for (const char* id : {"a", "b", "c", "d"}) alternatives += std::string("<alternative id='") + id + "'/>";
  alternatives += "</alternatives>";
  std::string table = "<performanceTable>";
  for (const char* id : {"a", "b", "c", "d"})
    table += std::string("<alternativePerformances><alternativeID>") + id + "</alternativeID><performance><criterionID>"
             "g1</criterionID><values><value><real>1</real></value></values></performance></alternativePerformances>";
  table += "</performanceTable>";
  const std::string path = dir.File("comparisons.xml");
  WriteBytes(path, Xmcda(alternatives + kCriterion + table + kScale + Pairs("strong", c.pairs) +
                         Pairs("indifference", c.indifferences)));
  Problem p;
  const Outcome read = ImportXmcda(p, {path});
  // Comparisons that form no ranking are not a reason to refuse the file: the import succeeds in
  // both branches, and the difference lies in the ranking and the warnings.
  ASSERT_TRUE(Succeeded(read));
  const std::string summary = Summary(p);
  if (c.ranking.find('>') != std::string::npos || c.ranking.find('=') != std::string::npos) {
    // Skips the last bar and the space after it, which leaves only the ranking's text.
    EXPECT_EQ(summary.substr(summary.rfind('|') + 2), c.ranking);
    EXPECT_TRUE(read->warnings.empty());
  } else {
    EXPECT_EQ(p.ranking.entryCount, 0);
    EXPECT_EQ(read->warnings, std::vector<std::string>{path + ": the comparisons of alternatives form no ranking (" +
                                                       c.ranking + "): no reference ranking is read from them"});
  }
}

// A chain needs only its neighbouring pairs. In ClassesOfIndifference the single preference "ab"
// orders the whole classes {a, d} and {b, c}, so d also comes before c. Alternatives in no pair at
// all, such as b and d beside "ca", are just left out of the ranking. In TwoLeftUnordered b and c
// both come after a but are never compared with each other, which is a reason to read none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonRankings,
    testing::Values(Comparisons{"AChain", "ab bc cd", "", "a > b > c > d"},
                    Comparisons{"ClassesOfIndifference", "ab", "bc ad", "a = d > b = c"},
                    Comparisons{"APartOfTheAlternatives", "ca", "", "c > a"},
                    Comparisons{"ACircle", "ab bc ca", "", "the preferences go round in a circle"},
                    Comparisons{"TwoLeftUnordered", "ab ac", "", "they leave some alternatives unordered"},
                    Comparisons{"PreferredAndIndifferent", "ab", "ba",
                                "an alternative is preferred to one the comparisons make indifferent to it"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmcdaFile, ARanksFileNamingAnAlternativeOutsideTheProblemChangesNothing) {
  Problem p;
  interchange::MakeUserProblem(p);
  const std::string path = dir.File("ranks.xml");
  WriteBytes(path, Xmcda("<alternativesValues><alternativeValue>\n<alternativeID>Kept</alternativeID>"
                         "<values><value><integer>1</integer></value></values></alternativeValue>"
                         "<alternativeValue>\n<alternativeID>Gone</alternativeID><values><value><integer>2</integer>"
                         "</value></values></alternativeValue></alternativesValues>"));
  const Outcome loaded = LoadXmcdaRanking(p, {path});
  ASSERT_FALSE(loaded);
  // The line, the element and the cause are checked one by one before the joined text, as the
  // fault keeps them as separate fields.
  EXPECT_EQ(loaded.error().line, 5);
  EXPECT_EQ(loaded.error().element, "alternativeID");
  EXPECT_EQ(loaded.error().cause, "no alternative of the problem is named \"Gone\"");
  EXPECT_EQ(TextOf(loaded), path + ", line 5, <alternativeID>: no alternative of the problem is named \"Gone\"");
  EXPECT_EQ(fixture::RankingOf(p), (std::vector<fixture::Entry>{{0, 0}}));
}

TEST_F(XmcdaFile, AFailedSaveKeepsThePreviousFile) {
  Problem p;
  ASSERT_TRUE(Succeeded(LoadProblem(p, Example("flat.kor"))));
  const std::string path = dir.File("kept.xml");
  WriteBytes(path, "previous");
  // An optional, because the outcome is made inside the inner block, while the limit is in force,
  // and is looked at after the block has ended.
  std::optional<Outcome> saved;
  {
    // Lives only to the end of this block, so that the limit applies to the save and not to the
    // checks that follow. The problem's XML does not fit within it, so the writing fails part of
    // the way.
    fixture::FileSizeLimit limit(100);
    saved = SaveXmcda(p, path, {});
  }
  EXPECT_EQ(ReadBytes(path), "previous");
  EXPECT_EQ(KindOf(*saved), FaultKind::CannotWrite);
  EXPECT_EQ(TextOf(*saved), "Can't write " + path + ": File too large");
  // The old file has to be the only one left: a partly written or temporary file of the failed
  // save would show up as a second name.
  EXPECT_EQ(dir.Names().size(), 1u);
}

}  // namespace

namespace {

// Three files of XMCDA 2.1.0, one element each, as the community's tools pass them.
constexpr const char* kV2Root = "<?xml version=\"1.0\"?>\n<xmcda:XMCDA xmlns:xmcda=\"http://www.decision-deck.org/2009/XMCDA-2.1.0\">\n";
// Both parts of the frame are plain character pointers, which cannot be joined with +; this is why
// the texts below start from std::string(kV2Root).
constexpr const char* kV2End = "</xmcda:XMCDA>\n";

// Writes a problem of two alternatives and two criteria in the shape of version 2, which differs
// from the version 3 texts above: a <value> stands directly in the performance, without <values>,
// and the scale stands inside its criterion. One number is an integer and one alternative has no
// <active>, so both variants are read as well.
void WriteVersionTwoFolder(const ScratchDir& dir, const std::string& folder) {
  std::filesystem::create_directory(dir.File(folder));
  WriteBytes(dir.File(folder + "/alternatives.xml"),
             std::string(kV2Root) + "<alternatives><alternative id=\"b1\" name=\"Old Town\"><active>true</active></alternative>"
                                    "<alternative id=\"b2\" name=\"Campus\"/></alternatives>\n" + kV2End);
  WriteBytes(dir.File(folder + "/criteria.xml"),
             std::string(kV2Root) +
                 "<criteria><criterion id=\"c1\" name=\"Rent\"><scale><quantitative><preferenceDirection>min</preferenceDirection>"
                 "</quantitative></scale></criterion>\n<criterion id=\"c2\" name=\"Area\"><scale><quantitative>"
                 "<preferenceDirection>max</preferenceDirection></quantitative></scale></criterion></criteria>\n" + kV2End);
  WriteBytes(dir.File(folder + "/performanceTable.xml"),
             std::string(kV2Root) +
                 "<performanceTable><alternativePerformances><alternativeID>b1</alternativeID>"
                 "<performance><criterionID>c1</criterionID><value><real>900</real></value></performance>"
                 "<performance><criterionID>c2</criterionID><value><integer>60</integer></value></performance>"
                 "</alternativePerformances><alternativePerformances><alternativeID>b2</alternativeID>"
                 "<performance><criterionID>c1</criterionID><value><real>450.5</real></value></performance>"
                 "<performance><criterionID>c2</criterionID><value><real>18</real></value></performance>"
                 "</alternativePerformances></performanceTable>\n" + kV2End);
}

TEST_F(XmcdaFile, AFolderOfThreeVersionTwoFilesIsReadAsOneProblem) {
  WriteVersionTwoFolder(dir, "in");
  // The folder is listed by the program's own function, so the test covers the choice of files
  // too. The count is fatal because the import makes no sense without all three.
  const std::vector<std::string> files = XmcdaFilesOf(dir.File("in"));
  ASSERT_EQ(files.size(), 3u);
  Problem p;
  ASSERT_TRUE(Succeeded(ImportXmcda(p, files)));
  ASSERT_EQ(p.criterionCount, 2);
  ASSERT_EQ(p.alternativeCount, 2);
  EXPECT_EQ(p.criteria[0].CritName, "Rent");
  EXPECT_EQ(p.criteria[0].CrKind, 0);
  EXPECT_EQ(p.criteria[1].CrKind, 1);
  EXPECT_EQ(p.alternatives[0].Name, "Old Town");
  // Values follow the order of the criteria, Rent before Area, and not the alternatives' order in
  // the file. Both numbers are exact as floats, so they can be compared for equality.
  EXPECT_EQ(p.alternatives[1].Value, (std::vector<float>{450.5f, 18.0f}));
}

TEST_F(XmcdaFile, WithoutAListOfAlternativesThePerformanceTableNamesThem) {
  WriteVersionTwoFolder(dir, "in");
  // Takes away the file that holds the names "Old Town" and "Campus". What remains are the ids in
  // the performance table, and these become the names.
  std::filesystem::remove(dir.File("in/alternatives.xml"));
  Problem p;
  ASSERT_TRUE(Succeeded(ImportXmcda(p, XmcdaFilesOf(dir.File("in")))));
  ASSERT_EQ(p.alternativeCount, 2);
  EXPECT_EQ(p.alternatives[0].Name, "b1");
  EXPECT_EQ(p.alternatives[1].Name, "b2");
}

TEST_F(XmcdaFile, VersionTwoWrittenAndReadBackGivesTheSameProblemRankingAndModel) {
  Problem p;
  interchange::LoadFlatModel(p);
  p.MarkUsableAlternatives();
  const auto before = interchange::UtilityBits(p);
  XmcdaParts parts = AvailableXmcdaParts(p);
  // The version is part of the parts to write, so the ranking and the model found available stay
  // selected and only the format changes.
  parts.version = 2;
  const std::string xml = dir.File("v2.xml");
  ASSERT_TRUE(Succeeded(SaveXmcda(p, xml, parts)));
  const std::string text = ReadBytes(xml);
  // Checks on the raw text, since a round trip alone would also succeed if the file had been
  // written in version 3.
  EXPECT_NE(text.find(kXmcda2Namespace), std::string::npos);
  EXPECT_EQ(text.find("<values>"), std::string::npos) << "XMCDA 2 holds its values directly";
  EXPECT_EQ(text.find("criteriaScales"), std::string::npos) << "XMCDA 2 keeps the scales in the criteria";

  Problem back;
  XmcdaFound found;
  ASSERT_TRUE(Succeeded(ImportXmcda(back, {xml}, &found)));
  EXPECT_TRUE(found.ranking);
  EXPECT_TRUE(found.model);
  EXPECT_EQ(interchange::UtilityBits(back), before);
  ASSERT_EQ(back.ranking.entryCount, p.ranking.entryCount);
  // The problem itself is the same, byte for byte as a problem file.
  Problem plain, again;
  // A second round trip, from the example without a model, since the first one compares only the
  // utilities and the ranking's length.
  ASSERT_TRUE(Succeeded(LoadProblem(plain, Example("flat.kor"))));
  // Clears the ranking and the model from the selection. This also resets the version, which has
  // to be set to 2 again.
  parts = XmcdaParts{};
  parts.version = 2;
  ASSERT_TRUE(Succeeded(SaveXmcda(plain, dir.File("plain.xml"), parts)));
  ASSERT_TRUE(Succeeded(ImportXmcda(again, {dir.File("plain.xml")})));
  ASSERT_TRUE(Succeeded(SaveProblem(again, dir.File("back.kor"))));
  EXPECT_EQ(ReadBytes(dir.File("back.kor")), ReadBytes(Example("flat.kor")));
}

// What a model file keeps of the LP its model was fitted with comes back as
// written, in either version, and the problem's other parts stay as they were.
TEST_F(XmcdaFile, TheFittedThresholdAndExtremeEntriesTravelWithTheModel) {
  // The fit holds the threshold, then whether the ideal and the anti-ideal entry were part of the
  // LP.
  struct Case {
    int version;
    XmcdaFit fit;
  };
  // The thresholds include ones with many digits, 0.11111111 and 0.0123457, because the fit is
  // compared for exact equality: a text rounded too far would come back as another float. The
  // value 1 is the upper end of what an import accepts.
  const Case cases[] = {
      {3, {0.05f, false, false}}, {3, {0.11111111f, true, true}}, {3, {1.0f, true, false}},
      {2, {0.05f, false, false}}, {2, {0.0123457f, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "XMCDA " << c.version << ", threshold " << c.fit.threshold);
    Problem p;
    interchange::LoadFlatModel(p);
    XmcdaParts parts = AvailableXmcdaParts(p);
    parts.version = c.version;
    parts.fit = c.fit;
    const std::string xml = dir.File("fitted.xml");
    ASSERT_TRUE(Succeeded(SaveXmcda(p, xml, parts)));
    // The structure tables and the expected namespace describe version 3 only; a version 2 file
    // would fail there.
    if (c.version == 3) ExpectSchemaStructure(xml);
    const std::string text = ReadBytes(xml);
    // Searched without the closing bracket, so that attributes on the element do not matter. The
    // same data stands in methodParameters in version 2 and in programParameters in version 3.
    EXPECT_NE(text.find(c.version == 2 ? "<methodParameters" : "<programParameters"), std::string::npos);

    Problem back;
    XmcdaFound found;
    ASSERT_TRUE(Succeeded(ImportXmcda(back, {xml}, &found)));
    EXPECT_TRUE(found.model);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(found.fit.has_value());
    EXPECT_EQ(*found.fit, c.fit);
    EXPECT_EQ(interchange::UtilityBits(back), interchange::UtilityBits(p));
  }
}

TEST_F(XmcdaFile, AFileWithoutAFittedThresholdReadsAndOneWithoutAModelWritesNone) {
  // A model file of before, as the bundled example is, keeps no threshold.
  Problem old;
  // The same object is passed to the last import of this test as well, which has to overwrite what
  // this one stored in it.
  XmcdaFound found;
  ASSERT_TRUE(Succeeded(ImportXmcda(old, {Example("flat.xml")}, &found)));
  EXPECT_TRUE(found.model);
  EXPECT_FALSE(found.fit.has_value());
  EXPECT_EQ(old.modelAccepted, 1);
  // Without the model the fit is not written: the file stays as it was.
  Problem p;
  interchange::LoadFlatModel(p);
  for (const int version : {3, 2}) {
    // The model is left out of the selection, and the fit set further down must then have no
    // effect. The two files are compared byte by byte, so not even an empty element may appear.
    XmcdaParts parts{.ranking = true, .version = version};
    ASSERT_TRUE(Succeeded(SaveXmcda(p, dir.File("plain.xml"), parts)));
    parts.fit = XmcdaFit{0.05f, true, true};
    ASSERT_TRUE(Succeeded(SaveXmcda(p, dir.File("with_fit.xml"), parts)));
    EXPECT_EQ(ReadBytes(dir.File("with_fit.xml")), ReadBytes(dir.File("plain.xml"))) << version;
  }
  // Nor does a problem without its model bring one back.
  ASSERT_TRUE(Succeeded(ImportXmcda(old, {dir.File("plain.xml")}, &found)));
  // The flag was true after the first import, so false here shows that an import replaces the
  // earlier findings. The file read is the version 2 one, which the second pass of the loop wrote
  // over the first.
  EXPECT_FALSE(found.model);
  EXPECT_FALSE(found.fit.has_value());
}

TEST_F(XmcdaFile, AFittedThresholdThatCannotBeOneIsRefusedWithItsLine) {
  Problem p;
  interchange::LoadFlatModel(p);
  XmcdaParts parts = AvailableXmcdaParts(p);
  parts.fit = XmcdaFit{0.05f, true, false};
  const std::string xml = dir.File("fitted.xml");
  ASSERT_TRUE(Succeeded(SaveXmcda(p, xml, parts)));
  const std::string written = ReadBytes(xml);
  // A threshold has to be a number above 0 and at most 1: 0, 1.5, -0.1 and nan are refused, while
  // the value 1 is read in the test of the travelling fit. The last two cases put a label in place
  // of the number and a word other than true or false in the boolean.
  const std::pair<std::string, std::string> cases[] = {
      {"<real>0.05</real>", "<real>0</real>"},
      {"<real>0.05</real>", "<real>1.5</real>"},
      {"<real>0.05</real>", "<real>-0.1</real>"},
      {"<real>0.05</real>", "<real>nan</real>"},
      {"<real>0.05</real>", "<label>x</label>"},
      {"<boolean>true</boolean>", "<boolean>yes</boolean>"},
  };
  for (const auto& [from, to] : cases) {
    std::string text = written;
    // Finds the first match only, so the text to be replaced must not occur earlier in the file
    // than the entry that is meant.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    // Each case starts from a new copy of the written text and overwrites the same file, so the
    // faults do not add up from one case to the next.
    WriteBytes(xml, text.replace(at, from.size(), to));
    Problem back;
    ASSERT_TRUE(Succeeded(LoadProblem(back, Example("flat.kor"))));
    const Outcome imported = ImportXmcda(back, {xml});
    ASSERT_FALSE(imported) << to;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the path and a line number.
    EXPECT_EQ(TextOf(imported).rfind(xml + ", line ", 0), 0u) << TextOf(imported);
    // The example was loaded without an accepted model. The faulty file does hold a model, so a 1
    // here would mean that the import had stored part of it before refusing.
    EXPECT_EQ(back.modelAccepted, 0) << "the problem is left as it was";
  }
}

TEST_F(XmcdaFile, AnImportedModelIsFittedAtTheThresholdItsFileKeeps) {
  Problem p;
  interchange::LoadFlatModel(p);
  XmcdaParts parts = AvailableXmcdaParts(p);
  parts.fit = XmcdaFit{0.0125f, true, false};
  const std::string xml = dir.File("fitted.xml");
  ASSERT_TRUE(Succeeded(SaveXmcda(p, xml, parts)));
  Problem back;
  XmcdaFound found;
  ASSERT_TRUE(Succeeded(ImportXmcda(back, {xml}, &found)));

  // Turns what the import found into the record of a fitted model. The threshold and the two flags
  // have to come from the file's fit and not from the default options passed here.
  const FittedModel kept = ImportedModel(back, found, SolveOptions{});
  EXPECT_EQ(kept.threshold, 0.0125f);
  EXPECT_TRUE(kept.hasThreshold);
  EXPECT_TRUE(kept.ideal);
  EXPECT_FALSE(kept.antiIdeal);
  EXPECT_EQ(XmcdaFitOf(kept), parts.fit) << "exported again, it keeps the same LP";
  // The file's LP holds over the options of the next solve.
  const FittedModel overOptions =
      ImportedModel(back, found, SolveOptions{.antiIdeal = true, .mode = ThresholdMode::UserThreshold, .threshold = 0.2f});
  // The options ask for the threshold 0.2 and the anti-ideal entry; the file keeps 0.0125 and the
  // ideal entry alone, and the file's values win in all three checks.
  EXPECT_EQ(overOptions.threshold, 0.0125f);
  EXPECT_TRUE(overOptions.ideal);
  EXPECT_FALSE(overOptions.antiIdeal);
  // A file of before: the automatic search's first threshold, as for a function file.
  found.fit.reset();
  EXPECT_EQ(ImportedModel(back, found, SolveOptions{}), ModelOfProblem(back, SolveOptions{}, ModelStatus::Loaded));
  // A model loaded from a function file knows no threshold to keep.
  EXPECT_FALSE(XmcdaFitOf(ModelOfProblem(back, SolveOptions{}, ModelStatus::Loaded)).has_value());
}

TEST_F(XmcdaFile, AVersionThatCannotBeReadIsNamed) {
  // A namespace of the known family but of an unsupported version is refused with that version's
  // number, while a foreign namespace is named as such. A neighbouring number is not enough: 2.1.0
  // is read elsewhere in these tests, 2.3.0 is refused.
  const std::pair<const char*, const char*> cases[] = {
      {"http://www.decision-deck.org/2008/XMCDA-1.0.0", "XMCDA 1.0.0 cannot be read"},
      {"http://www.decision-deck.org/2013/XMCDA-2.3.0", "XMCDA 2.3.0 cannot be read"},
      {"http://example.org/other", "not an XMCDA file (its root element is in the namespace http://example.org/other)"},
  };
  for (const auto& [uri, message] : cases) {
    // The root uses the prefix x instead of xmcda, yet the messages expected are about the
    // namespace: it decides here, not the prefix.
    WriteBytes(dir.File("v.xml"), std::string("<x:XMCDA xmlns:x=\"") + uri + "\"><criteria/></x:XMCDA>");
    Problem p;
    const Outcome imported = ImportXmcda(p, {dir.File("v.xml")});
    ASSERT_FALSE(imported) << uri;
    // The message is searched for inside the whole text, because the file's path stands before it.
    EXPECT_NE(TextOf(imported).find(message), std::string::npos) << TextOf(imported);
  }
}

}  // namespace

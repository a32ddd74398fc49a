#include "files/xmcda_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_fault.h"
#include "files/file_text.h"
#include "files/input_file.h"
#include "model/final_ranking.h"
#include "files/number_text.h"
#include "files/ranking_file.h"
#include "files/xml_budget.h"
#include "model/problem.h"
#include "port/message_text.h"
#include "solver/fitted_model.h"

namespace C = xmcda_concept;

namespace {

// ---------------------------------------------------------------- writing


pugi::xml_node AddText(pugi::xml_node parent, const char* name, const std::string& text) {
  // A pugi::xml_node is a light handle, so passing it by value still changes the document. The
  // text is copied into the tree, which lets callers pass temporaries such as the result of
  // FloatText.
  pugi::xml_node node = parent.append_child(name);
  node.text().set(text.c_str());
  return node;
}

// The version being written: 3 (3.1.1) or 2 (2.2.1), and the ids the
// alternatives and criteria get (a1, g1, ... unless the files they came from
// gave them others).
struct Dialect {
  int version = 3;
  // Borrowed, not owned: the ids must outlive the Dialect and its copies. Null means that the
  // default ids are used.
  const XmcdaIds* ids = nullptr;
  std::string Alternative(int i) const {
    // A position outside the list falls back to the default id: with two ids given, position 2
    // becomes a3.
    if (ids && i >= 0 && i < static_cast<int>(ids->alternatives.size())) return ids->alternatives[i];
    return "a" + std::to_string(i + 1);
  }
  std::string Criterion(int j) const {
    if (ids && j >= 0 && j < static_cast<int>(ids->criteria.size())) return ids->criteria[j];
    return "g" + std::to_string(j + 1);
  }
};

// <values><value><real>v</real></value></values>, the form every XMCDA v3 value
// list takes; XMCDA 2 holds the <value> directly.
void AddValue(pugi::xml_node parent, const char* kind, const std::string& text, Dialect d = {}) {
  // For kind "real" and text "2", version 3 gets values, value and real nested in parent, version
  // 2 just value and real. ValueReader::ValueOf accepts both layouts.
  AddText((d.version == 2 ? parent : parent.append_child("values")).append_child("value"), kind, text);
}

// A point of a function: <abscissa><real/></abscissa><ordinate><real/></ordinate>.
void AddPoint(pugi::xml_node point, float x, float y) {
  AddText(point.append_child("abscissa"), "real", FloatText(x));
  AddText(point.append_child("ordinate"), "real", FloatText(y));
}

void AddActive(pugi::xml_node node, bool active) { AddText(node, "active", active ? "true" : "false"); }

void WriteAlternatives(pugi::xml_node root, Problem& problem, Dialect d) {
  pugi::xml_node list = root.append_child("alternatives");
  for (int i = 0; i < problem.alternativeCount; ++i) {
    pugi::xml_node a = list.append_child("alternative");
    // The id is what the other lists refer to, so it has to come from the same Dialect and the
    // same position as their alternativeID.
    a.append_attribute("id").set_value(d.Alternative(i).c_str());
    a.append_attribute("name").set_value(problem.alternatives[i].Name.c_str());
    if (d.version != 2) AddText(a, "type", "real");
    AddActive(a, problem.alternatives[i].IsUsed != 0);
  }
}

// Declared ahead because AddQuantitativeScale needs it before its definition.
void EvaluatedRange(Problem& problem, int j, float& bottom, float& top);

// The direction and the evaluated range of criterion j, inside node.
void AddQuantitativeScale(pugi::xml_node node, Problem& problem, int j) {
  pugi::xml_node quantitative = node.append_child("quantitative");
  // CrKind 1 is a gain and is written as max, anything else as min; ReadScales turns these words
  // back into 1 and 0.
  AddText(quantitative, "preferenceDirection", problem.criteria[j].CrKind == 1 ? "max" : "min");
  float bottom = 0, top = 0;
  EvaluatedRange(problem, j, bottom, top);
  AddText(quantitative.append_child("minimum"), "real", FloatText(bottom));
  AddText(quantitative.append_child("maximum"), "real", FloatText(top));
}

void WriteCriteria(pugi::xml_node root, Problem& problem, Dialect d) {
  pugi::xml_node list = root.append_child("criteria");
  for (int j = 0; j < problem.criterionCount; ++j) {
    pugi::xml_node c = list.append_child("criterion");
    c.append_attribute("id").set_value(d.Criterion(j).c_str());
    c.append_attribute("name").set_value(problem.criteria[j].CritName.c_str());
    AddActive(c, problem.criteria[j].Active != 0);
    // XMCDA 2 keeps the scale inside the criterion.
    if (d.version == 2) AddQuantitativeScale(c.append_child("scale"), problem, j);
  }
}

void WritePerformanceTable(pugi::xml_node root, Problem& problem, Dialect d) {
  pugi::xml_node table = root.append_child("performanceTable");
  for (int i = 0; i < problem.alternativeCount; ++i) {
    const Alternative& alt = problem.alternatives[i];
    pugi::xml_node row = table.append_child("alternativePerformances");
    AddText(row, "alternativeID", d.Alternative(i));
    // The smallest of the three counts keeps both Value[j] and the criterion's id within bounds: a
    // CritNumber of 3 with two stored values under four criteria writes two performances.
    const int count = std::min({alt.CritNumber, problem.criterionCount, static_cast<int>(alt.Value.size())});
    for (int j = 0; j < count; ++j) {
      pugi::xml_node performance = row.append_child("performance");
      AddText(performance, "criterionID", d.Criterion(j));
      AddValue(performance, "real", FloatText(alt.Value[j]), d);
    }
  }
}

// The evaluated range of criterion j: the use bounds where they are set, the
// values found among the alternatives otherwise.
void EvaluatedRange(Problem& problem, int j, float& bottom, float& top) {
  const Criterion& c = problem.criteria[j];
  bottom = c.MinValue;
  top = c.MaxValue;
  // The flag makes the first value found replace MinValue and MaxValue instead of being compared
  // with them. Values 3, 7 and 5 give 3 to 7 whatever the criterion had stored; the stored range
  // survives only when no alternative has a value on j.
  bool first = true;
  for (int i = 0; i < problem.alternativeCount; ++i) {
    const Alternative& alt = problem.alternatives[i];
    if (j >= alt.CritNumber || j >= static_cast<int>(alt.Value.size())) continue;
    const float v = alt.Value[j];
    bottom = first ? v : std::min(bottom, v);
    top = first ? v : std::max(top, v);
    first = false;
  }
  // Use bounds come last, so they override the values found: with values from 3 to 7 and a lower
  // use bound of 4 the range written is 4 to 7.
  if (c.MinInUse) bottom = c.MinUseVal;
  if (c.MaxInUse) top = c.MaxUseVal;
}

// For version 3, where the scales form a list of their own tied to the criteria by id. SaveXmcda
// leaves it out for version 2, whose scales WriteCriteria has already nested in the criteria;
// ReadScales looks in both places.
void WriteScales(pugi::xml_node root, Problem& problem, Dialect d) {
  pugi::xml_node list = root.append_child("criteriaScales");
  for (int j = 0; j < problem.criterionCount; ++j) {
    pugi::xml_node scale = list.append_child("criterionScale");
    AddText(scale, "criterionID", d.Criterion(j));
    AddQuantitativeScale(scale.append_child("scales").append_child("scale"), problem, j);
  }
}

// The mcdaConcept on the list is how the import tells these lists apart, and kind must suit the
// reader of that concept: "integer" for EntryWhole, "label" for EntryLabel. value supplies the
// text for one criterion.
void WriteCriteriaValues(pugi::xml_node root, Problem& problem, const char* mcdaConcept, const char* kind,
                         const std::function<std::string(const Criterion&)>& value, Dialect d) {
  pugi::xml_node list = root.append_child("criteriaValues");
  list.append_attribute("mcdaConcept").set_value(mcdaConcept);
  for (int j = 0; j < problem.criterionCount; ++j) {
    pugi::xml_node entry = list.append_child("criterionValue");
    AddText(entry, "criterionID", d.Criterion(j));
    AddValue(entry, kind, value(problem.criteria[j]), d);
  }
}

// Each pair holds an alternative's position and the finished text of its value, written in the
// order given. With no pairs the list element is still written, without entries.
void WriteAlternativesValues(pugi::xml_node root, const char* mcdaConcept, const char* kind,
                             const std::vector<std::pair<int, std::string>>& values, Dialect d) {
  pugi::xml_node list = root.append_child("alternativesValues");
  list.append_attribute("mcdaConcept").set_value(mcdaConcept);
  for (const auto& [alternative, text] : values) {
    pugi::xml_node entry = list.append_child("alternativeValue");
    AddText(entry, "alternativeID", d.Alternative(alternative));
    AddValue(entry, kind, text, d);
  }
}

// The reference ranking as ranks (1 = the most preferred class, one rank per class).
void WriteRanking(pugi::xml_node root, Problem& problem, Dialect d) {
  ReferenceRanking& ranking = problem.ranking;
  std::vector<std::pair<int, std::string>> ranks, intensities;
  int rank = 0;
  // No class has the flag -1, so the first entry kept opens rank 1. Flags only alternate between
  // neighbouring classes and say nothing by themselves: 0, 0, 1, 0 become the ranks 1, 1, 2, 3.
  int previousFlag = -1;
  for (int k = 0; k < ranking.entryCount; ++k) {
    const int alt = ranking.alternativeIndex[k];
    // Entries outside the problem are dropped before the flags are compared, so they use up no
    // rank. If the first of the flags 0, 1, 1, 0 belongs to such an entry, the others get 1, 1, 2.
    if (alt < 0 || alt >= problem.alternativeCount) continue;
    if (ranking.classFlag[k] != previousFlag) ++rank;
    previousFlag = ranking.classFlag[k];
    ranks.emplace_back(alt, std::to_string(rank));
    intensities.emplace_back(alt, FloatText(ranking.intensity[k]));
  }
  WriteAlternativesValues(root, C::kReferenceRanks, "integer", ranks, d);
  if (problem.useIntensities) WriteAlternativesValues(root, C::kIntensities, "real", intensities, d);
}

void WriteFinalRanking(pugi::xml_node root, Problem& problem, Dialect d) {
  std::vector<std::pair<int, std::string>> utilities, ranks;
  // One pass fills both lists, so utilities and final ranks name the alternatives in the same
  // order.
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) {
    utilities.emplace_back(line.alternative, FloatText(line.utility));
    ranks.emplace_back(line.alternative, std::to_string(line.rank));
  }
  WriteAlternativesValues(root, C::kUtilities, "real", utilities, d);
  WriteAlternativesValues(root, C::kFinalRanks, "integer", ranks, d);
}

// One piecewise-linear function per criterion in use: segment i runs from
// breakpoint i (its head) to breakpoint i+1 (its tail), the worst value first.
void WriteModelAsPoints(pugi::xml_node root, Problem& problem, Dialect d);

void WriteModel(pugi::xml_node root, Problem& problem, Dialect d) {
  if (d.version == 2) return WriteModelAsPoints(root, problem, d);
  pugi::xml_node list = root.append_child("criteriaFunctions");
  for (int j = 0; j < problem.criterionCount; ++j) {
    Criterion& c = problem.criteria[j];
    // Criteria without a usable function are left out: not in use, fewer than two breakpoints, or
    // a different number of utilities. The loop below indexes both lists with the same t and
    // relies on their equal lengths.
    if (!c.Active || c.breakpoints.VarNumber < 2 || c.utilities.VarNumber != c.breakpoints.VarNumber) continue;
    pugi::xml_node entry = list.append_child("criterionFunction");
    AddText(entry, "criterionID", d.Criterion(j));
    pugi::xml_node linear = entry.append_child("functions").append_child("function").append_child("piecewiseLinear");
    // n breakpoints make n - 1 segments. With three breakpoints the middle one is written twice,
    // as the tail of the first segment and the head of the second; ReadFunctions checks that the
    // two agree and keeps one.
    for (int t = 0; t + 1 < c.breakpoints.VarNumber; ++t) {
      pugi::xml_node segment = linear.append_child("segment");
      AddPoint(segment.append_child("head"), c.breakpoints[t], c.utilities[t]);
      AddPoint(segment.append_child("tail"), c.breakpoints[t + 1], c.utilities[t + 1]);
    }
  }
}

// XMCDA 2: the value functions as criteria whose functions list their points.
void WriteModelAsPoints(pugi::xml_node root, Problem& problem, Dialect d) {
  pugi::xml_node list = root.append_child("criteria");
  // In a full export this is a second criteria list beside the one of WriteCriteria. Its entries
  // carry an id but no name, so on import ReadObjects recognises the criteria it already has and
  // ReadPointFunctions picks up their points.
  list.append_attribute("mcdaConcept").set_value(C::kValueFunctions);
  for (int j = 0; j < problem.criterionCount; ++j) {
    Criterion& c = problem.criteria[j];
    if (!c.Active || c.breakpoints.VarNumber < 2 || c.utilities.VarNumber != c.breakpoints.VarNumber) continue;
    pugi::xml_node criterion = list.append_child("criterion");
    criterion.append_attribute("id").set_value(d.Criterion(j).c_str());
    pugi::xml_node points = criterion.append_child("criterionFunction").append_child("points");
    for (int t = 0; t < c.breakpoints.VarNumber; ++t) AddPoint(points.append_child("point"), c.breakpoints[t], c.utilities[t]);
  }
}

// The LP the model was fitted with, as the parameters of the program that
// fitted it: programParameters in XMCDA 3, methodParameters in XMCDA 2.
void WriteFit(pugi::xml_node root, const XmcdaFit& fit, Dialect d) {
  pugi::xml_node list = root.append_child(d.version == 2 ? "methodParameters" : "programParameters");
  list.append_attribute("mcdaConcept").set_value(C::kFittedModel);
  // The id doubles as the parameter's mcdaConcept. ReadFit selects the list by the concept set
  // above and then tells the parameters apart by their id.
  const auto add = [&](const char* id, const char* kind, const std::string& text) {
    pugi::xml_node parameter = list.append_child("parameter");
    parameter.append_attribute("id").set_value(id);
    parameter.append_attribute("mcdaConcept").set_value(id);
    AddValue(parameter, kind, text, d);
  };
  add(C::kFittedThreshold, "real", FloatText(fit.threshold));
  add(C::kIdealInLp, "boolean", fit.ideal ? "true" : "false");
  add(C::kAntiIdealInLp, "boolean", fit.antiIdeal ? "true" : "false");
}

// The encoding of the problem's own files, when it is not UTF-8.
void WriteNameEncoding(pugi::xml_node root, NameEncoding encoding, Dialect d) {
  pugi::xml_node list = root.append_child(d.version == 2 ? "methodParameters" : "programParameters");
  list.append_attribute("mcdaConcept").set_value(C::kNameEncoding);
  pugi::xml_node parameter = list.append_child("parameter");
  parameter.append_attribute("id").set_value(C::kNameEncoding);
  parameter.append_attribute("mcdaConcept").set_value(C::kNameEncoding);
  AddValue(parameter, "label", EncodingName(encoding), d);
}

// pugixml hands the document over in pieces through write, which returns nothing. A short write is
// therefore remembered in failed, which stays set, and SaveDocument asks for it after the save.
// The FILE is borrowed from the AtomicFile and not closed here.
class FileWriter : public pugi::xml_writer {
 public:
  explicit FileWriter(std::FILE* file) : file_(file) {}
  void write(const void* data, size_t size) override {
    if (std::fwrite(data, 1, size, file_) != size) failed = true;
  }
  bool failed = false;

 private:
  std::FILE* file_;
};

// Writes doc to path crash-safely.
Outcome SaveDocument(const pugi::xml_document& doc, const std::string& path) {
  AtomicFile out(path);
  bool ok = out.get() != nullptr;
  if (ok) {
    FileWriter writer(out.get());
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    ok = !writer.failed && out.Commit();
  }
  if (!ok) return WriteFault(out, path);
  return SavedThrough(out);
}

// The root element of a document of the version d writes.
pugi::xml_node AddRoot(pugi::xml_document& doc, Dialect d) {
  pugi::xml_node root = doc.append_child("xmcda:XMCDA");
  // The import reads the version from this namespace, so it must match the layout the Write
  // functions chose. To pugixml it is an ordinary attribute.
  root.append_attribute("xmlns:xmcda").set_value(d.version == 2 ? kXmcda2Namespace : kXmcdaNamespace);
  root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
  root.append_attribute("xsi:schemaLocation").set_value(d.version == 2 ? kXmcda2SchemaLocation : kXmcdaSchemaLocation);
  return root;
}

// ---------------------------------------------------------------- reading

std::string_view LocalName(pugi::xml_node node) {
  // Gives "XMCDA" for both "xmcda:XMCDA" and "XMCDA", so files may use whatever prefix they like.
  // The view points into the document and must not outlive it.
  std::string_view name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsNamed(pugi::xml_node node, std::initializer_list<const char*> names) {
  const std::string_view local = LocalName(node);
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return local == n; });
}

// Gives the first match in document order, or an empty node. pugixml lets an empty node be
// searched and read, giving empty results, so lookups can be chained and tested once at the end,
// as in Child(Child(entry, {"scales"}), {"scale"}).
pugi::xml_node Child(pugi::xml_node parent, std::initializer_list<const char*> names) {
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && IsNamed(child, names)) return child;
  return {};
}

std::vector<pugi::xml_node> Children(pugi::xml_node parent, std::initializer_list<const char*> names) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && IsNamed(child, names)) found.push_back(child);
  return found;
}

std::string Trimmed(const char* text) { return std::string(TrimBlanks(text)); }

// One file of the set, kept with its bytes so that offsets become line numbers.
struct Source {
  std::string path;
  std::string bytes;
  pugi::xml_document doc;
  std::string version;  // of its namespace ("2.2.1"); "" when it names none
};

// An element of some file of the set.
struct Located {
  // Points at a Source owned by the XmcdaReader, so a Located is good only while that reader
  // lives. It travels with the node because the node alone does not tell which file a message
  // should name.
  const Source* source = nullptr;
  pugi::xml_node node;
};

class XmcdaReader {
 public:
  bool Open(const std::vector<std::string>& paths);

  // The top-level elements of every file with one of these names, file by file.
  std::vector<Located> Elements(std::initializer_list<const char*> names) const {
    std::vector<Located> found;
    for (const auto& source : sources_)
      for (pugi::xml_node node : Children(source->doc.document_element(), names)) found.push_back({source.get(), node});
    return found;
  }

  // Keeps "file, line n, <element>: text" as the fault (the first one
  // stands) and returns false.
  bool Fail(const Located& where, const std::string& text) const {
    return Keep(PlaceFault(FaultKind::Malformed, where.source->path, Line(where), where.node.name(), text));
  }
  bool Fail(const Source& source, const std::string& text) const {
    return Keep(PlaceFault(FaultKind::Malformed, source.path, 0, {}, text));
  }
  const Source& First() const { return *sources_.front(); }
  // 2 when the files are XMCDA 2 (none of them of a later version), else 3.
  int Version() const {
    bool two = false;
    for (const auto& source : sources_) {
      if (source->version.rfind("2.", 0) == 0) two = true;
      else if (!source->version.empty()) return 3;
    }
    return two ? 2 : 3;
  }
  // Keeps fault as the fault (the first one stands) and returns false.
  bool Keep(Fault fault) const {
    if (!fault_) fault_ = std::move(fault);
    return false;
  }
  // Why the files were refused.
  Fault TakeFault() const {
    if (fault_) return *fault_;
    return PlaceFault(FaultKind::Malformed, sources_.empty() ? std::string() : First().path, 0, {},
                      "the file cannot be read");
  }

 private:
  mutable std::optional<Fault> fault_;

  static int LineAt(const std::string& bytes, ptrdiff_t offset) {
    if (offset < 0) return 0;
    const auto end = bytes.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(bytes.size()));
    return 1 + static_cast<int>(std::count(bytes.begin(), end, '\n'));
  }
  static int Line(const Located& where) { return LineAt(where.source->bytes, where.node.offset_debug()); }

  std::vector<std::unique_ptr<Source>> sources_;
};

// The version a namespace names ("2.1.0" of ".../2009/XMCDA-2.1.0"), or ""
// when it is no namespace of the XMCDA family.
std::string NamespaceVersion(const std::string& uri) {
  // rfind with position 0 tests how the text begins.
  if (uri.rfind("http://www.decision-deck.org/", 0) != 0) return {};
  const size_t at = uri.find("/XMCDA-");
  if (at == std::string::npos) return {};
  // 7 is the length of "/XMCDA-"; a slash at the end of the namespace is dropped after it.
  std::string version = uri.substr(at + 7);
  while (!version.empty() && version.back() == '/') version.pop_back();
  return version;
}

// XMCDA 2.0.0 to 2.2.x, every 3.x and version 4 are read.
bool IsReadableVersion(const std::string& version) {
  // The dot belongs to each prefix and keeps longer numbers apart: "3.1.1" is accepted, while
  // "30.1" and "2.10.0" are not.
  if (version.rfind("3.", 0) == 0 || version.rfind("4.", 0) == 0) return true;
  return version.rfind("2.0.", 0) == 0 || version.rfind("2.1.", 0) == 0 || version.rfind("2.2.", 0) == 0;
}

// The namespace the root element's prefix is bound to ("" when none is declared).
std::string RootNamespace(pugi::xml_node root) {
  const std::string_view name = root.name();
  const size_t colon = name.find(':');
  // pugixml does not resolve namespaces, so the declaring attribute is looked up by name:
  // xmlns:xmcda for a root called xmcda:XMCDA, plain xmlns for a root without a prefix.
  const std::string attribute =
      colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
  return root.attribute(attribute.c_str()).value();
}

bool XmcdaReader::Open(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    Fault none;
    none.kind = FaultKind::CannotOpen;
    none.message = none.text = "No XMCDA file to read: the folder holds no .xml file";
    return Keep(none);
  }
  for (const std::string& path : paths) {
    auto source = std::make_unique<Source>();
    source->path = path;
    std::string why;
    if (!ReadBoundedFile(path, read_cap::kXmcda, source->bytes, &why)) {
      Fault unread;
      unread.kind = FaultKind::CannotOpen;
      unread.path = path;
      unread.cause = why;
      unread.message = "Can't open the file";
      unread.text = unread.message + "\n" + why;
      return Keep(unread);
    }
    if (TrimBlanks(source->bytes).empty()) return Fail(*source, "the file is empty");
    const ptrdiff_t fault = ScanXmlBeforeParsing(source->bytes);
    if (fault < 0)
      return Fail(*source, "the file holds more elements than this program can read at once");
    if (fault > 0)
      return Keep(PlaceFault(FaultKind::Malformed, path, LineAt(source->bytes, fault), {},
                             "not well-formed XML (&#0; is a character XML does not allow)"));
    // Parsed where it lies: the bytes are not copied a second time.
    const pugi::xml_parse_result parsed =
        source->doc.load_buffer_inplace(source->bytes.data(), source->bytes.size(), pugi::parse_default);
    // A file with no element at all is no XML: of another kind altogether.
    if (parsed.status == pugi::status_no_document_element)
      return Keep(PlaceFault(FaultKind::OtherFormat, path, 0, {}, "not an XMCDA file (it holds no XML element)"));
    if (!parsed)
      return Keep(PlaceFault(FaultKind::Malformed, path, LineAt(source->bytes, parsed.offset), {},
                             FormatMessage("not well-formed XML (%s)", parsed.description())));
    pugi::xml_node root = source->doc.document_element();
    if (!(LocalName(root) == "XMCDA" || LocalName(root) == "xmcda"))
      return Keep(PlaceFault(FaultKind::OtherFormat, path, 0, {},
                             "not an XMCDA file (its root element is <" + ShortenedValue(root.name()) + ">)"));
    const std::string uri = RootNamespace(root);
    const std::string version = NamespaceVersion(uri);
    if (!uri.empty() && version.empty())
      return Fail(*source, FormatMessage("not an XMCDA file (its root element is in the namespace %s)", uri.c_str()));
    if (!version.empty() && !IsReadableVersion(version))
      return Fail(*source, FormatMessage("XMCDA %s cannot be read: this program reads XMCDA 2.0.0 to 2.2.x, 3 and 4",
                                         version.c_str()));
    source->version = version;
    sources_.push_back(std::move(source));
  }
  return true;
}

// How the value of an entry is read: a number inside <real>, <integer> or
// <rational>, held by <value>, itself inside <values> or directly in the entry.
class ValueReader {
 public:
  // Keeps a reference, so the reader must outlive this object.
  explicit ValueReader(const XmcdaReader& reader) : reader_(reader) {}

  // A number held directly by node (<abscissa><real>2</real></abscissa>).
  bool Number(const Source* source, pugi::xml_node node, float& v) const {
    pugi::xml_node kind;
    for (pugi::xml_node child : node.children())
      if (child.type() == pugi::node_element) {
        kind = child;
        break;
      }
    if (!kind) return reader_.Fail({source, node}, "no value");
    if (IsNamed(kind, {"real", "integer"})) {
      if (ParseFloatText(kind.text().get(), v)) return true;
      return reader_.Fail({source, kind}, QuotedValue(Trimmed(kind.text().get())) + " is not a number");
    }
    if (IsNamed(kind, {"rational"})) {
      float numerator = 0, denominator = 0;
      if (ParseFloatText(Child(kind, {"numerator"}).text().get(), numerator) &&
          ParseFloatText(Child(kind, {"denominator"}).text().get(), denominator) && denominator != 0) {
        v = static_cast<float>(static_cast<long double>(numerator) / denominator);
        return true;
      }
      return reader_.Fail({source, kind}, "not a number");
    }
    return reader_.Fail({source, kind}, QuotedValue(Trimmed(kind.text().get())) + " is not a number");
  }

  // The <value> of an entry.
  pugi::xml_node ValueOf(pugi::xml_node entry) const {
    // Version 3 wraps the value in a values element, version 2 does not. Where several values
    // stand side by side the first is taken; without one the result is empty and the callers must
    // test for it.
    pugi::xml_node values = Child(entry, {"values"});
    return Child(values ? values : entry, {"value"});
  }

  bool EntryNumber(const Located& entry, float& v) const {
    pugi::xml_node value = ValueOf(entry.node);
    if (!value) return reader_.Fail(entry, "no value");
    return Number(entry.source, value, v);
  }

  bool EntryWhole(const Located& entry, int& v) const {
    float number = 0;
    if (!EntryNumber(entry, number)) return false;
    // Written as a negation so that NaN, for which both comparisons are false, is refused too. 3.0
    // passes, 2.5 and 40000 do not, and the limit keeps the cast to int in range.
    if (!(number == std::floor(number) && std::fabs(number) <= 32767.0f))
      return reader_.Fail(entry, FormatMessage("%s is not a whole number", FloatText(number).c_str()));
    v = static_cast<int>(number);
    return true;
  }

  bool EntryLabel(const Located& entry, std::string& text) const {
    pugi::xml_node value = ValueOf(entry.node);
    pugi::xml_node label = value ? Child(value, {"label"}) : pugi::xml_node();
    if (!label) return reader_.Fail(entry, "no label");
    // The text is handed on as the file holds it; trimming, decoding and the check for control
    // characters are left to the caller.
    text = label.text().get();
    return true;
  }

 private:
  const XmcdaReader& reader_;
};

// Ids of the alternatives or of the criteria, with the node each comes from.
struct IdTable {
  std::map<std::string, int> index;
  std::vector<Located> nodes;
  std::vector<std::string> ids;
  std::vector<bool> named;    // the file gave the object a name of its own
  std::vector<bool> fictive;  // declared fictive (a category profile, an ideal): no alternative of the problem
};

std::string Folded(const std::string& text) {
  std::string folded = text;
  // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// An alternative declared fictive, by its mcdaConcept or by its <type>.
bool IsFictive(pugi::xml_node item) {
  return Folded(Trimmed(item.attribute("mcdaConcept").value())) == "fictive" ||
         Folded(Trimmed(Child(item, {"type"}).text().get())) == "fictive";
}

// Reads the <alternative> or <criterion> elements of all the lists.
bool ReadObjects(const XmcdaReader& reader, const char* listName, const char* itemName, const char* what,
                 IdTable& table, std::vector<std::string>& names, std::vector<bool>& active) {
  for (const Located& list : reader.Elements({listName})) {
    std::set<std::string> inThisList;
    for (pugi::xml_node item : Children(list.node, {itemName})) {
      const Located here{list.source, item};
      const pugi::xml_attribute id = item.attribute("id");
      if (!id || !*id.value()) return reader.Fail(here, FormatMessage("%s without an id", what));
      if (!inThisList.insert(id.value()).second)
        return reader.Fail(here, "the id " + QuotedValue(id.value()) + " is given twice");
      // A name of the file, cut to what the program keeps; without one the id names the object.
      const pugi::xml_attribute name = item.attribute("name");
      std::string text = DisplayText(name ? name.value() : id.value());
      if (!MakeNameSafe(text))
        return reader.Fail(here, ControlCharacterMessage(std::string("the name of the ") + itemName + " " + QuotedValue(id.value())));
      // Another list (another file of the set, as a value function's) names the same object again.
      if (table.index.count(id.value())) {
        if (name && !table.named[table.index[id.value()]]) names[table.index[id.value()]] = CutToBytes(text, kMaxNameLength);
        continue;
      }
      table.index[id.value()] = static_cast<int>(table.ids.size());
      table.ids.push_back(id.value());
      table.nodes.push_back(here);
      table.named.push_back(static_cast<bool>(name));
      table.fictive.push_back(IsFictive(item));
      names.push_back(CutToBytes(text, kMaxNameLength));
      const std::string flag = Trimmed(Child(item, {"active"}).text().get());
      active.push_back(flag != "false" && flag != "0");
    }
  }
  return true;
}

// A performance table without a list of alternatives (as some tools pass it):
// its alternatives are those its rows name, in their order.
void AlternativesOfThePerformanceTable(const XmcdaReader& reader, IdTable& table, std::vector<std::string>& names,
                                       std::vector<bool>& active) {
  for (const Located& list : reader.Elements({"performanceTable"}))
    for (pugi::xml_node row : Children(list.node, {"alternativePerformances"})) {
      const std::string id = Trimmed(Child(row, {"alternativeID"}).text().get());
      std::string name = DisplayText(id);
      if (id.empty() || table.index.count(id) || !MakeNameSafe(name)) continue;
      table.index[id] = static_cast<int>(table.ids.size());
      table.ids.push_back(id);
      table.nodes.push_back({list.source, row});
      table.named.push_back(false);
      table.fictive.push_back(false);
      names.push_back(CutToBytes(name, kMaxNameLength));
      active.push_back(true);
    }
}

// The index of the id a child element (<criterionID>, <alternativeID>) gives.
bool Reference(const XmcdaReader& reader, const Located& entry, const char* element, const IdTable& table,
               const char* what, int& index) {
  pugi::xml_node ref = Child(entry.node, {element});
  if (!ref) return reader.Fail(entry, FormatMessage("no <%s>", element));
  const std::string id = Trimmed(ref.text().get());
  const auto found = table.index.find(id);
  if (found == table.index.end()) return reader.Fail({entry.source, ref}, std::string("no ") + what + " has the id " + QuotedValue(id));
  index = found->second;
  return true;
}

// The entries of every top-level list named listName (with the given
// mcdaConcept, or any when mcdaConcept is null), whose entries are named entryNames.
std::vector<Located> Entries(const XmcdaReader& reader, std::initializer_list<const char*> listName,
                             std::initializer_list<const char*> entryNames, const char* mcdaConcept) {
  std::vector<Located> entries;
  for (const Located& list : reader.Elements(listName)) {
    // A list without the attribute gives an empty string here, never null, so the comparison is
    // valid for it as well.
    if (mcdaConcept && std::strcmp(list.node.attribute("mcdaConcept").value(), mcdaConcept) != 0) continue;
    for (pugi::xml_node entry : Children(list.node, entryNames)) entries.push_back({list.source, entry});
  }
  return entries;
}

// Per criterion: a direction (1 gain, 0 cost) and the scale's range when given.
struct ScaleRead {
  // -1 stands for a direction no file gave; ReadProblem refuses the criterion then.
  int direction = -1;
  std::optional<float> minimum, maximum;
};

bool ReadScales(const XmcdaReader& reader, const ValueReader& values, const IdTable& criteria,
                std::vector<ScaleRead>& scales) {
  scales.assign(criteria.ids.size(), {});
  std::vector<std::pair<int, Located>> entries;
  for (const Located& entry : Entries(reader, {"criteriaScales"}, {"criterionScale", "criterionScales"}, nullptr)) {
    int j = 0;
    if (!Reference(reader, entry, "criterionID", criteria, "criterion", j)) return false;
    entries.push_back({j, entry});
  }
  // XMCDA 2 keeps the scale inside the criterion.
  for (const Located& list : reader.Elements({"criteria"}))
    for (pugi::xml_node criterion : Children(list.node, {"criterion"})) {
      const auto found = criteria.index.find(criterion.attribute("id").value());
      if (found != criteria.index.end() && Child(criterion, {"scale"})) entries.push_back({found->second, {list.source, criterion}});
    }
  for (const auto& [j, entry] : entries) {
    pugi::xml_node scale = Child(Child(entry.node, {"scales"}), {"scale"});
    if (!scale) scale = Child(entry.node, {"scale"});
    pugi::xml_node kind = scale ? scale.first_child() : pugi::xml_node();
    while (kind && kind.type() != pugi::node_element) kind = kind.next_sibling();
    if (!kind) continue;
    const pugi::xml_node directionNode = Child(kind, {"preferenceDirection"});
    if (directionNode) {
      const std::string direction = Trimmed(directionNode.text().get());
      if (direction != "max" && direction != "min")
        return reader.Fail({entry.source, directionNode},
                           QuotedValue(direction) + " is not a preference direction (max or min)");
      scales[j].direction = direction == "max" ? 1 : 0;
    }
    for (auto [name, bound] : {std::pair{"minimum", &scales[j].minimum}, std::pair{"maximum", &scales[j].maximum}}) {
      const pugi::xml_node node = Child(kind, {name});
      float v = 0;
      if (!node) continue;
      if (!values.Number(entry.source, node, v)) return false;
      *bound = v;
    }
  }
  return true;
}

// The criteria values of one mcdaConcept, each handed to take(j, entry).
bool ReadCriteriaValues(const XmcdaReader& reader, const IdTable& criteria, const char* mcdaConcept,
                        const std::function<bool(int, const Located&)>& take) {
  // take has to show its own message before it returns false, since the loop just stops there.
  for (const Located& entry : Entries(reader, {"criteriaValues"}, {"criterionValue", "criterionValues"}, mcdaConcept)) {
    int j = 0;
    if (!Reference(reader, entry, "criterionID", criteria, "criterion", j) || !take(j, entry)) return false;
  }
  return true;
}

// What the files hold besides the alternatives of the problem: ids declared
// fictive or listed as category profiles, and ids that rows of the
// performance table give but no list of alternatives declares. Their rows,
// ranks and comparisons are left out.
struct LeftOut {
  std::vector<std::string> fictive;     // in the order they were declared
  std::vector<std::string> undeclared;  // in the order their rows come
  std::set<std::string> ids;            // both
  bool Holds(const std::string& id) const { return ids.count(id) > 0; }
  void Undeclared(const std::string& id) {
    if (ids.insert(id).second) undeclared.push_back(id);
  }
};

// The ids a categoriesProfiles list names, in any version's shape.
std::set<std::string> CategoryProfiles(const XmcdaReader& reader) {
  // The versions hold the ids a few levels down; far deeper nesting is no profile's.
  constexpr int kDeepest = 16;
  std::set<std::string> profiles;
  std::function<void(pugi::xml_node, int)> collect = [&](pugi::xml_node node, int depth) {
    if (depth > kDeepest) return;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (IsNamed(child, {"alternativeID"})) profiles.insert(Trimmed(child.text().get()));
      else collect(child, depth + 1);
    }
  };
  for (const Located& list : reader.Elements({"categoriesProfiles"})) collect(list.node, 0);
  return profiles;
}

// The alternatives of the problem: those declared, without the fictive ones
// and the category profiles, which go to leftOut.
void KeepRealAlternatives(const IdTable& declared, const std::vector<std::string>& names, const std::vector<bool>& active,
                          const std::set<std::string>& profiles, IdTable& kept, std::vector<std::string>& keptNames,
                          std::vector<bool>& keptActive, LeftOut& leftOut) {
  for (size_t i = 0; i < declared.ids.size(); ++i) {
    const std::string& id = declared.ids[i];
    if (declared.fictive[i] || profiles.count(id)) {
      if (leftOut.ids.insert(id).second) leftOut.fictive.push_back(id);
      continue;
    }
    kept.index[id] = static_cast<int>(kept.ids.size());
    kept.ids.push_back(id);
    kept.nodes.push_back(declared.nodes[i]);
    kept.named.push_back(declared.named[i]);
    kept.fictive.push_back(false);
    keptNames.push_back(names[i]);
    keptActive.push_back(active[i]);
  }
  // Profiles that no list declares are left out all the same, where their rows come.
  for (const std::string& id : profiles)
    if (leftOut.ids.insert(id).second) leftOut.fictive.push_back(id);
}

// Reads the performance table into loaded's alternatives (which have no
// evaluations yet). Every alternative needs a value on every criterion; the
// evaluations are only allocated once the file has shown them all, so that a
// table of a few lines cannot claim the memory of a huge one. Rows of ids
// that are left out are passed over (and noted in leftOut); a second table
// of the problem's alternatives (a group's, one per decision maker) refuses
// the files.
bool ReadPerformances(const XmcdaReader& reader, const ValueReader& values, const IdTable& alternatives,
                      const IdTable& criteria, Problem& loaded, LeftOut& leftOut) {
  struct Performance {
    int criterion;
    float value;
  };
  std::vector<std::vector<Performance>> rows(alternatives.ids.size());
  std::vector<Located> tables;  // those that hold rows of the problem's alternatives
  for (const Located& table : reader.Elements({"performanceTable"})) {
    bool ofTheProblem = false;
    for (pugi::xml_node rowNode : Children(table.node, {"alternativePerformances"})) {
      const Located row{table.source, rowNode};
      const pugi::xml_node ref = Child(rowNode, {"alternativeID"});
      if (!ref) return reader.Fail(row, "no <alternativeID>");
      const std::string id = Trimmed(ref.text().get());
      const auto found = alternatives.index.find(id);
      if (found == alternatives.index.end()) {
        if (!leftOut.Holds(id)) leftOut.Undeclared(id);
        continue;
      }
      const int i = found->second;
      ofTheProblem = true;
      for (pugi::xml_node performance : Children(rowNode, {"performance", "performances"})) {
        const Located here{row.source, performance};
        int j = 0;
        float v = 0;
        if (!Reference(reader, here, "criterionID", criteria, "criterion", j) || !values.EntryNumber(here, v)) return false;
        rows[i].push_back({j, v});
      }
    }
    if (ofTheProblem) tables.push_back(table);
  }
  if (tables.size() > 1) {
    std::string where;
    for (const Located& table : tables) {
      const std::string name = std::filesystem::path(table.source->path).filename().string();
      if (where.find(name) == std::string::npos) where += (where.empty() ? "" : ", ") + name;
    }
    return reader.Fail(tables[1], FormatMessage("the files hold %zu performance tables of the same alternatives (in %s), "
                                                "as a group decision gives one per decision maker: this program reads one",
                                                tables.size(), where.c_str()));
  }
  const int n = static_cast<int>(criteria.ids.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<int> given;
    for (const Performance& p : rows[i]) given.push_back(p.criterion);
    std::sort(given.begin(), given.end());
    given.erase(std::unique(given.begin(), given.end()), given.end());
    if (static_cast<int>(given.size()) == n) continue;
    int missing = 0;
    while (missing < static_cast<int>(given.size()) && given[missing] == missing) ++missing;
    return reader.Fail(alternatives.nodes[i], FormatMessage("no value of the alternative %s on the criterion %s",
                                                            QuotedValue(alternatives.ids[i]).c_str(),
                                                            QuotedValue(criteria.ids[missing]).c_str()));
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    Alternative& alt = loaded.alternatives[i];
    alt.Value.assign(static_cast<size_t>(n), 0.0f);
    alt.CritNumber = n;
    // A later value of the same pair replaces an earlier one.
    for (const Performance& p : rows[i]) alt.Value[p.criterion] = p.value;
  }
  return true;
}

// The alternativesValues that hold the reference ranks: those this program
// names so, or else the first list another tool wrote without a mcdaConcept of ours.
const char* RankConcept(const XmcdaReader& reader) {
  bool ours = false;
  const char* foreign = nullptr;
  for (const Located& list : reader.Elements({"alternativesValues"})) {
    const char* mcdaConcept = list.node.attribute("mcdaConcept").value();
    if (std::strcmp(mcdaConcept, C::kReferenceRanks) == 0) ours = true;
    const bool other = std::strcmp(mcdaConcept, C::kIntensities) != 0 && std::strcmp(mcdaConcept, C::kUtilities) != 0 &&
                       std::strcmp(mcdaConcept, C::kFinalRanks) != 0;
    // Lists with this program's other concepts can hold intensities, utilities or final ranks, so
    // they must not pass for a reference ranking. Among the rest the first one counts.
    if (other && !foreign) foreign = mcdaConcept;
  }
  // A list with our own concept wins wherever it stands in the set. Null, when there is no
  // candidate, tells ReadRanks that the files hold no ranking; otherwise the text may belong to
  // the document, so it lives as long as the reader.
  return ours ? C::kReferenceRanks : foreign;
}

// The alternative an entry refers to: false after a refusal; -1 for one left
// out of the problem (a profile), whose entry is passed over.
using AlternativeResolver = std::function<bool(const Located& entry, int& alternative)>;

// Reads the reference ranking into data and numbers (alternative positions);
// false after a refusal. No ranks at all leaves data empty.
bool ReadRanks(const XmcdaReader& reader, const ValueReader& values, const AlternativeResolver& resolve,
               RankingFileData& data, std::vector<int>& numbers) {
  const char* mcdaConcept = RankConcept(reader);
  if (!mcdaConcept) return true;
  struct Ranked {
    int alternative;
    int rank;
    float intensity;
  };
  std::vector<Ranked> ranked;
  std::vector<bool> isRanked;
  for (const Located& entry : Entries(reader, {"alternativesValues"}, {"alternativeValue", "alternativeValues"}, mcdaConcept)) {
    int alt = 0, rank = 0;
    if (!resolve(entry, alt)) return false;
    if (alt < 0) continue;
    if (!values.EntryWhole(entry, rank)) return false;
    if (static_cast<size_t>(alt) >= isRanked.size()) isRanked.resize(static_cast<size_t>(alt) + 1, false);
    if (isRanked[alt]) return reader.Fail(entry, "the alternative is ranked twice");
    isRanked[alt] = true;
    ranked.push_back({alt, rank, 0.0f});
  }
  const std::vector<Located> intensities =
      Entries(reader, {"alternativesValues"}, {"alternativeValue", "alternativeValues"}, C::kIntensities);
  std::vector<bool> hasIntensity(ranked.size(), false);
  std::map<int, size_t> position;
  for (size_t k = 0; k < ranked.size(); ++k) position[ranked[k].alternative] = k;
  for (const Located& entry : intensities) {
    int alt = 0;
    float v = 0;
    if (!resolve(entry, alt)) return false;
    if (alt < 0) continue;
    if (!values.EntryNumber(entry, v)) return false;
    const auto found = position.find(alt);
    if (found == position.end()) return reader.Fail(entry, "an intensity for an alternative that is not ranked");
    ranked[found->second].intensity = v;
    hasIntensity[found->second] = true;
  }
  if (!intensities.empty() && std::find(hasIntensity.begin(), hasIntensity.end(), false) != hasIntensity.end())
    return reader.Fail(intensities.front(), "not every ranked alternative has a preference intensity");
  // Rank 1 is the most preferred class; equal ranks are indifferent.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
  data.scale = intensities.empty() ? 0 : 1;
  int flag = 0;
  for (size_t k = 0; k < ranked.size(); ++k) {
    if (k > 0 && ranked[k].rank != ranked[k - 1].rank) flag = 1 - flag;
    data.entries.push_back({"", flag, ranked[k].intensity});
    numbers.push_back(ranked[k].alternative);
  }
  return true;
}

// A function as two parallel lists: x holds the breakpoints, y the utility at each.
struct FunctionRead {
  int criterion = 0;
  std::vector<float> x, y;
};

bool ReadPoint(const ValueReader& values, const XmcdaReader& reader, const Located& point, float& x, float& y) {
  const pugi::xml_node abscissa = Child(point.node, {"abscissa"});
  const pugi::xml_node ordinate = Child(point.node, {"ordinate"});
  if (!abscissa || !ordinate) return reader.Fail(point, "a point needs an <abscissa> and an <ordinate>");
  return values.Number(point.source, abscissa, x) && values.Number(point.source, ordinate, y);
}

// XMCDA 2 keeps a value function inside its criterion, as a list of points.
bool ReadPointFunctions(const XmcdaReader& reader, const ValueReader& values, const IdTable& criteria,
                        std::set<int>& withFunction, std::vector<FunctionRead>& functions) {
  for (const Located& list : reader.Elements({"criteria"}))
    for (pugi::xml_node criterion : Children(list.node, {"criterion"})) {
      const pugi::xml_node function = Child(criterion, {"criterionFunction"});
      if (!function) continue;
      const Located entry{list.source, criterion};
      FunctionRead f;
      // at cannot miss here: ReadObjects has gone through the same criteria lists before and
      // refused entries without an id, so each criterion met here is in the table.
      f.criterion = criteria.index.at(criterion.attribute("id").value());
      const pugi::xml_node points = Child(function, {"points"});
      if (!points) return reader.Fail(entry, "only functions given by their points can be read");
      for (pugi::xml_node point : Children(points, {"point"})) {
        float x = 0, y = 0;
        if (!ReadPoint(values, reader, {list.source, point}, x, y)) return false;
        f.x.push_back(x);
        f.y.push_back(y);
      }
      const int breaks = static_cast<int>(f.x.size());
      if (breaks < 2 || breaks > kMaxBreaks)
        return reader.Fail(entry, FormatMessage("a function needs 2 to %d points", kMaxBreaks));
      // The set is shared with ReadFunctions, so a criterion described by points in one file and
      // by segments in another is refused as well.
      if (!withFunction.insert(f.criterion).second) return reader.Fail(entry, "a second function for the same criterion");
      functions.push_back(std::move(f));
    }
  return true;
}

bool ReadFunctions(const XmcdaReader& reader, const ValueReader& values, const IdTable& criteria,
                   std::vector<FunctionRead>& functions) {
  std::set<int> withFunction;
  if (!ReadPointFunctions(reader, values, criteria, withFunction, functions)) return false;
  for (const Located& entry : Entries(reader, {"criteriaFunctions"}, {"criterionFunction", "criterionFunctions"}, nullptr)) {
    FunctionRead f;
    if (!Reference(reader, entry, "criterionID", criteria, "criterion", f.criterion)) return false;
    pugi::xml_node function = Child(Child(entry.node, {"functions"}), {"function"});
    if (!function) function = Child(entry.node, {"function"});
    const pugi::xml_node linear = Child(function, {"piecewiseLinear"});
    if (!linear) return reader.Fail(entry, "only piecewise-linear functions can be read");
    for (pugi::xml_node segment : Children(linear, {"segment"})) {
      const Located head{entry.source, Child(segment, {"head"})}, tail{entry.source, Child(segment, {"tail"})};
      if (!head.node || !tail.node) return reader.Fail({entry.source, segment}, "a segment needs a <head> and a <tail>");
      float hx = 0, hy = 0, tx = 0, ty = 0;
      if (!ReadPoint(values, reader, head, hx, hy) || !ReadPoint(values, reader, tail, tx, ty)) return false;
      // Joins segments into a list of points: the first gives its head and tail, later ones just
      // their tail. (0, 0)-(5, 0.4) and (5, 0.4)-(10, 1) become three points. The heads are
      // compared exactly, without a tolerance.
      if (f.x.empty()) {
        f.x.push_back(hx);
        f.y.push_back(hy);
      } else if (hx != f.x.back() || hy != f.y.back()) {
        return reader.Fail({entry.source, segment}, "the segment does not start where the one before it ends");
      }
      f.x.push_back(tx);
      f.y.push_back(ty);
    }
    const int breaks = static_cast<int>(f.x.size());
    // k segments give k + 1 points, so the limit on breakpoints allows kMaxBreaks - 1 segments. A
    // function without segments has no points and is refused here too.
    if (breaks < 2 || breaks > kMaxBreaks)
      return reader.Fail(entry, FormatMessage("a function needs 1 to %d segments", kMaxBreaks - 1));
    if (!withFunction.insert(f.criterion).second) return reader.Fail(entry, "a second function for the same criterion");
    functions.push_back(std::move(f));
  }
  return true;
}

// Puts the functions into the criteria: the criteria with a function are the
// ones in use, their breakpoints run from the worst value to the best.
int ApplyFunctions(Problem& loaded, std::vector<FunctionRead>& functions) {
  // Overrides the active flags read from the files: once there are functions, they alone decide
  // which criteria are in use.
  for (Criterion& c : loaded.criteria) c.Active = 0;
  for (FunctionRead& f : functions) {
    Criterion& c = loaded.criteria[f.criterion];
    const bool ascending = f.x.front() < f.x.back();
    // For a cost criterion whose x runs from 0 to 10, ascending is true but CrKind is not 1, so
    // the points are reversed to run from 10 to 0, the worst value first. Both lists turn together
    // to keep the pairs. Equal ends show no direction and are left alone.
    if (ascending != (c.CrKind == 1) && f.x.front() != f.x.back()) {
      std::reverse(f.x.begin(), f.x.end());
      std::reverse(f.y.begin(), f.y.end());
    }
    const int breaks = static_cast<int>(f.x.size());
    c.Active = 1;
    c.Breaks = breaks;
    if (!c.breakpoints.Produce(breaks) || !c.utilities.Produce(breaks)) return 0;
    for (int t = 0; t < breaks; ++t) {
      c.breakpoints[t] = f.x[t];
      c.utilities[t] = f.y[t];
    }
  }
  return 1;
}

// A threshold of a ranking row's LP: above 0 and at most 1.
bool IsThreshold(float v) { return std::isfinite(v) && v > 0.0f && v <= 1.0f; }

// What the files keep of the LP the model was fitted with; fit stays empty
// when they keep no threshold. Parameters of other programs are passed over.
bool ReadFit(const XmcdaReader& reader, const ValueReader& values, std::optional<XmcdaFit>& fit) {
  std::optional<float> threshold;
  XmcdaFit read;
  for (const Located& entry : Entries(reader, {"programParameters", "methodParameters"}, {"parameter"}, C::kFittedModel)) {
    const std::string id = entry.node.attribute("id").value();
    if (id == C::kFittedThreshold) {
      float v = 0;
      if (!values.EntryNumber(entry, v)) return false;
      if (!IsThreshold(v))
        return reader.Fail(entry, FormatMessage("%s is not a threshold (above 0, at most 1)", FloatText(v).c_str()));
      threshold = v;
    } else if (id == C::kIdealInLp || id == C::kAntiIdealInLp) {
      const pugi::xml_node value = values.ValueOf(entry.node);
      const std::string flag = Trimmed(Child(value, {"boolean"}).text().get());
      if (flag != "true" && flag != "false" && flag != "1" && flag != "0")
        return reader.Fail(entry, QuotedValue(flag) + " is not a boolean (true or false)");
      (id == C::kIdealInLp ? read.ideal : read.antiIdeal) = flag == "true" || flag == "1";
    }
  }
  if (threshold) {
    read.threshold = *threshold;
    fit = read;
  }
  return true;
}

// Everything a set of files says about a problem, read into loaded.
// A list of ids for a notice: quoted, the first few, then how many more.
std::string IdList(const std::vector<std::string>& ids) {
  constexpr size_t kShown = 8;
  std::string list;
  for (size_t k = 0; k < ids.size() && k < kShown; ++k) list += (k == 0 ? "" : ", ") + QuotedValue(ids[k]);
  if (ids.size() > kShown) list += FormatMessage(" and %zu more", ids.size() - kShown);
  return list;
}

// How a notice names the files read: the folder that holds them, or the one file.
std::string FilesNamed(const std::vector<std::string>& paths) {
  if (paths.size() == 1) return paths.front();
  return std::filesystem::path(paths.front()).parent_path().string();
}

// A preference direction given as a criterion's value, as the robust ordinal
// regression programs write it: 0 for a gain (more is better), 1 for a cost;
// or "max" and "min" (also "gain" and "cost"). 1 gain, 0 cost, -1 after a refusal.
int DirectionValue(const XmcdaReader& reader, const ValueReader& values, const Located& entry) {
  const pugi::xml_node value = values.ValueOf(entry.node);
  pugi::xml_node kind;
  for (pugi::xml_node child : value.children())
    if (child.type() == pugi::node_element) {
      kind = child;
      break;
    }
  if (!kind) {
    reader.Fail(entry, "no value");
    return -1;
  }
  const std::string given = Trimmed(kind.text().get());
  const std::string text = Folded(given);
  float v = -1;
  if (IsNamed(kind, {"label", "string"}) && (text == "max" || text == "gain")) return 1;
  if (IsNamed(kind, {"label", "string"}) && (text == "min" || text == "cost")) return 0;
  if (IsNamed(kind, {"integer", "real"}) && ParseFloatText(given, v) && (v == 0 || v == 1)) return v == 0 ? 1 : 0;
  reader.Fail({entry.source, kind}, QuotedValue(given) + " is not a preference direction (0 for a gain, 1 for a cost, "
                                                         "max or min)");
  return -1;
}

// The comparisons of alternatives (XMCDA 2's alternativesComparisons) as a
// reference ranking, when they form a weak order: indifferences make classes,
// preferences order them, one class after the other. Comparisons that form
// none leave data empty, and why goes to reason. The lists this program
// writes as results are no ranking.
bool ReadComparisons(const XmcdaReader& reader, const AlternativeResolver& resolve, RankingFileData& data,
                     std::vector<int>& numbers, std::string& reason) {
  struct Pair {
    int better, worse;
    bool indifferent;
  };
  std::vector<Pair> pairs;
  for (const Located& list : reader.Elements({"alternativesComparisons"})) {
    const std::string listConcept = Folded(list.node.attribute("mcdaConcept").value());
    if (listConcept == Folded(kNecessaryPreferences) || listConcept == Folded(kPossiblePreferences)) continue;
    for (pugi::xml_node pair : Children(Child(list.node, {"pairs"}), {"pair"})) {
      const std::string own = Folded(pair.attribute("mcdaConcept").value());
      const std::string& kind = own.empty() ? listConcept : own;
      const bool indifferent = kind.find("indif") != std::string::npos || kind.find("equi") != std::string::npos;
      int first = 0, second = 0;
      const Located initial{list.source, Child(pair, {"initial"})}, terminal{list.source, Child(pair, {"terminal"})};
      if (!initial.node || !terminal.node) return reader.Fail({list.source, pair}, "a pair needs an <initial> and a <terminal>");
      if (!resolve(initial, first) || !resolve(terminal, second)) return false;
      if (first < 0 || second < 0) continue;
      pairs.push_back({first, second, indifferent});
    }
  }
  if (pairs.empty()) return true;
  // Classes of indifference.
  std::map<int, int> parent;
  const std::function<int(int)> root = [&](int a) {
    if (!parent.count(a)) parent[a] = a;
    return parent[a] == a ? a : parent[a] = root(parent[a]);
  };
  for (const Pair& p : pairs)
    if (p.indifferent) parent[root(p.better)] = root(p.worse);
    else root(p.better), root(p.worse);
  std::map<int, std::set<int>> below;  // class -> the classes it is preferred to
  std::map<int, int> above;            // class -> how many classes are preferred to it
  for (const auto& [a, unused] : parent) above[root(a)];
  for (const Pair& p : pairs) {
    if (p.indifferent) continue;
    const int better = root(p.better), worse = root(p.worse);
    if (better == worse) {
      reason = "an alternative is preferred to one the comparisons make indifferent to it";
      return true;
    }
    if (below[better].insert(worse).second) ++above[worse];
  }
  // One class after the other: each step must leave exactly one class that nothing is preferred to.
  std::vector<int> order;
  std::map<int, int> waiting = above;
  for (;;) {
    std::vector<int> free;
    for (const auto& [c, count] : waiting)
      if (count == 0) free.push_back(c);
    if (free.empty()) break;
    if (free.size() > 1) {
      reason = "they leave some alternatives unordered";
      return true;
    }
    order.push_back(free.front());
    waiting.erase(free.front());
    for (int worse : below[free.front()]) --waiting[worse];
  }
  if (!waiting.empty()) {
    reason = "the preferences go round in a circle";
    return true;
  }
  int flag = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    if (k > 0) flag = 1 - flag;
    for (const auto& [a, unused] : parent)
      if (root(a) == order[k]) {
        data.entries.push_back({"", flag, 0.0f});
        numbers.push_back(a);
      }
  }
  return true;
}

// The encoding the problem's own files take, when the files keep one of this
// program's and every name and unit fits its field in it; else UTF-8.
void ReadNameEncoding(const XmcdaReader& reader, const ValueReader& values, Problem& loaded) {
  for (const Located& entry : Entries(reader, {"programParameters", "methodParameters"}, {"parameter"}, C::kNameEncoding)) {
    const pugi::xml_node label = Child(values.ValueOf(entry.node), {"label"});
    if (Trimmed(label.text().get()) != EncodingName(NameEncoding::kWindows1252)) continue;
    loaded.nameEncoding = NameEncoding::kWindows1252;
    if (UnstorableText(loaded)) loaded.nameEncoding = NameEncoding::kUtf8;
  }
}

// Everything a set of files says about a problem, read into loaded; what the
// user should know of how it was read goes to notices.
bool ReadProblem(const XmcdaReader& reader, const std::vector<std::string>& paths, Problem& loaded, XmcdaFound& found,
                 std::vector<std::string>& notices) {
  const ValueReader values(reader);
  IdTable declared, criteria;
  std::vector<std::string> declaredNames, critNames;
  std::vector<bool> declaredActive, critActive;
  if (!ReadObjects(reader, "alternatives", "alternative", "an alternative", declared, declaredNames, declaredActive) ||
      !ReadObjects(reader, "criteria", "criterion", "a criterion", criteria, critNames, critActive))
    return false;
  if (reader.Elements({"alternatives"}).empty())
    AlternativesOfThePerformanceTable(reader, declared, declaredNames, declaredActive);
  // Category profiles and fictive alternatives are no alternatives of the problem.
  IdTable alternatives;
  std::vector<std::string> altNames;
  std::vector<bool> altActive;
  LeftOut leftOut;
  KeepRealAlternatives(declared, declaredNames, declaredActive, CategoryProfiles(reader), alternatives, altNames, altActive,
                       leftOut);
  if (criteria.ids.empty()) return reader.Fail(reader.First(), "no criteria");
  const int n = static_cast<int>(criteria.ids.size());
  const int m = static_cast<int>(alternatives.ids.size());
  if (n > 32767 || m > 32767) return reader.Fail(reader.First(), "more than 32767 criteria or alternatives");
  loaded.criteria = std::vector<Criterion>(static_cast<size_t>(n));
  loaded.criterionCount = n;
  for (int j = 0; j < n; ++j) {
    loaded.criteria[j].CritName = critNames[j];
    loaded.criteria[j].Active = critActive[j] ? 1 : 0;
  }
  loaded.alternatives = std::vector<Alternative>(static_cast<size_t>(m));
  loaded.alternativeCount = m;
  for (int i = 0; i < m; ++i) {
    loaded.alternatives[i].SetName(altNames[i]);
    loaded.alternatives[i].IsUsed = altActive[i] ? 1 : 0;
  }

  std::vector<ScaleRead> scales;
  if (!ReadScales(reader, values, criteria, scales)) return false;
  // The direction as a criterion's value; where a scale gives one too, both must agree.
  if (!ReadCriteriaValues(reader, criteria, C::kPreferenceDirection, [&](int j, const Located& entry) {
        const int direction = DirectionValue(reader, values, entry);
        if (direction < 0) return false;
        if (scales[j].direction >= 0 && scales[j].direction != direction)
          return reader.Fail(entry, "the criterion " + QuotedValue(criteria.ids[j]) + " is a " +
                                        (direction == 1 ? "gain" : "cost") + " here and a " +
                                        (direction == 1 ? "cost" : "gain") + " by its scale");
        scales[j].direction = direction;
        return true;
      }))
    return false;
  std::vector<std::string> withoutDirection;
  for (int j = 0; j < n; ++j) {
    if (scales[j].direction < 0) withoutDirection.push_back(criteria.ids[j]);
    // Without a direction a criterion is a gain, as the community's programs take it.
    loaded.criteria[j].CrKind = scales[j].direction < 0 ? 1 : scales[j].direction;
  }
  if (!withoutDirection.empty())
    notices.push_back(FilesNamed(paths) + ": " + (withoutDirection.size() == 1 ? "the criterion " : "the criteria ") +
                      IdList(withoutDirection) + (withoutDirection.size() == 1 ? " has" : " have") +
                      " no preference direction: read as " + (withoutDirection.size() == 1 ? "a gain" : "gains") +
                      " (more is better)");
  // The characteristic points of a function, as those programs give them: a
  // criterion takes 2 to 9, the nearest when they ask for others.
  std::vector<std::string> pointsOutside;
  if (!ReadCriteriaValues(reader, criteria, C::kCharacteristicPoints, [&](int j, const Located& entry) {
        int points = 0;
        if (!values.EntryWhole(entry, points)) return false;
        const int breaks = std::clamp(points, 2, kMaxBreaks);
        if (breaks != points)
          pointsOutside.push_back(QuotedValue(criteria.ids[j]) + FormatMessage(" (%d, read as %d)", points, breaks));
        loaded.criteria[j].Breaks = breaks;
        return true;
      }))
    return false;
  if (!pointsOutside.empty()) {
    std::string list;
    for (size_t k = 0; k < pointsOutside.size(); ++k) list += (k == 0 ? "" : ", ") + pointsOutside[k];
    notices.push_back(FilesNamed(paths) + ": characteristic points outside 2 to 9, which a criterion takes, are read " +
                      "as the nearest: " + list);
  }
  const bool extras =
      ReadCriteriaValues(reader, criteria, C::kBreakpoints, [&](int j, const Located& entry) {
        int breaks = 0;
        if (!values.EntryWhole(entry, breaks)) return false;
        if (breaks < 2 || breaks > kMaxBreaks)
          return reader.Fail(entry, FormatMessage("%d breakpoints (a criterion has 2 to %d)", breaks, kMaxBreaks));
        loaded.criteria[j].Breaks = breaks;
        return true;
      }) &&
      ReadCriteriaValues(reader, criteria, C::kDecimals, [&](int j, const Located& entry) {
        int digits = 0;
        if (!values.EntryWhole(entry, digits)) return false;
        if (digits < 0) return reader.Fail(entry, "a negative number of decimals");
        loaded.criteria[j].decimals = digits;
        return true;
      }) &&
      ReadCriteriaValues(reader, criteria, C::kUnit, [&](int j, const Located& entry) {
        std::string unit;
        if (!values.EntryLabel(entry, unit)) return false;
        std::string text = DisplayText(Trimmed(unit.c_str()));
        if (!MakeNameSafe(text)) return reader.Fail(entry, ControlCharacterMessage("the unit"));
        loaded.criteria[j].CritUnit = CutToBytes(text, kMaxUnitLength);
        return true;
      });
  if (!extras || !ReadPerformances(reader, values, alternatives, criteria, loaded, leftOut)) return false;
  if (!leftOut.fictive.empty() || !leftOut.undeclared.empty()) {
    std::string what;
    if (!leftOut.fictive.empty()) what = IdList(leftOut.fictive) + " (fictive alternatives or category profiles)";
    if (!leftOut.undeclared.empty())
      what += (what.empty() ? "" : "; ") + std::string("the performances of ") + IdList(leftOut.undeclared) +
              " (no alternative has the id)";
    notices.push_back(FilesNamed(paths) + ": left out of the problem: " + what);
  }

  // A scale narrower than the values found keeps the program's use bounds.
  if (m > 0) {
    loaded.FindValueRanges();
    for (int j = 0; j < n; ++j) {
      Criterion& c = loaded.criteria[j];
      if (scales[j].minimum && *scales[j].minimum > c.MinValue) c.SetMinInUse(*scales[j].minimum);
      if (scales[j].maximum && *scales[j].maximum < c.MaxValue) c.SetMaxInUse(*scales[j].maximum);
    }
  }

  RankingFileData ranking;
  std::vector<int> ranked;
  const AlternativeResolver byId = [&](const Located& entry, int& alt) {
    const std::string id = Trimmed(Child(entry.node, {"alternativeID"}).text().get());
    if (leftOut.Holds(id)) {
      alt = -1;
      return true;
    }
    return Reference(reader, entry, "alternativeID", alternatives, "alternative", alt);
  };
  if (!ReadRanks(reader, values, byId, ranking, ranked)) return false;
  if (ranked.empty()) {
    std::string reason;
    if (!ReadComparisons(reader, byId, ranking, ranked, reason)) return false;
    if (!reason.empty())
      notices.push_back(FilesNamed(paths) + ": the comparisons of alternatives form no ranking (" + reason +
                        "): no reference ranking is read from them");
  }
  std::vector<FunctionRead> functions;
  if (!ReadFunctions(reader, values, criteria, functions)) return false;
  ReadNameEncoding(reader, values, loaded);
  if (Outcome replaced = ReplaceRanking(loaded, ranking, ranked); !replaced)
    return reader.Keep(AboutFile(replaced, reader.First().path).error());
  found.ranking = !ranked.empty();
  found.version = reader.Version();
  for (size_t i = 0; i < alternatives.ids.size(); ++i) found.alternatives.emplace_back(altNames[i], alternatives.ids[i]);
  for (size_t j = 0; j < criteria.ids.size(); ++j) found.criteria.emplace_back(critNames[j], criteria.ids[j]);
  found.model = !functions.empty();
  if (found.model && !ReadFit(reader, values, found.fit)) return false;
  if (!found.model || ApplyFunctions(loaded, functions)) return true;
  Fault fault;
  fault.kind = FaultKind::NoMemory;
  fault.path = reader.First().path;
  fault.message = fault.text = kNoMemoryForData;
  return reader.Keep(fault);
}

}  // namespace

XmcdaParts AvailableXmcdaParts(Problem& problem) {
  XmcdaParts parts;
  // The same minimum of two entries as RankingFileWriter applies; the model and the final ranking
  // both depend on an accepted model.
  parts.ranking = SavableRankEntries(problem) >= 2;
  parts.model = problem.modelAccepted == 1;
  parts.finalRanking = problem.modelAccepted == 1;
  return parts;
}

Outcome SaveXmcda(Problem& problem, const std::string& path, const XmcdaParts& parts) {
  if (std::optional<Fault> unsavable = UnsavableProblem(problem, path)) return *unsavable;
  const Dialect d{parts.version == 2 ? 2 : 3};
  pugi::xml_document doc;
  pugi::xml_node root = AddRoot(doc, d);
  // The elements in the order the schema lists them.
  WriteAlternatives(root, problem, d);
  WriteCriteria(root, problem, d);
  WritePerformanceTable(root, problem, d);
  if (parts.ranking) WriteRanking(root, problem, d);
  if (parts.finalRanking) WriteFinalRanking(root, problem, d);
  if (parts.model) WriteModel(root, problem, d);
  if (d.version != 2) WriteScales(root, problem, d);
  WriteCriteriaValues(root, problem, C::kBreakpoints, "integer", [](const Criterion& c) { return std::to_string(c.Breaks); }, d);
  WriteCriteriaValues(root, problem, C::kUnit, "label", [](const Criterion& c) { return c.CritUnit; }, d);
  WriteCriteriaValues(root, problem, C::kDecimals, "integer", [](const Criterion& c) { return std::to_string(c.decimals); }, d);
  if (parts.model && parts.fit && IsThreshold(parts.fit->threshold)) WriteFit(root, *parts.fit, d);
  if (problem.nameEncoding != NameEncoding::kUtf8) WriteNameEncoding(root, problem.nameEncoding, d);

  return SaveDocument(doc, path);
}

Outcome ImportXmcda(Problem& problem, const std::vector<std::string>& paths, XmcdaFound* found) {
  XmcdaReader reader;
  if (!reader.Open(paths)) return reader.TakeFault();
  // The version is known once the files are open, also when their data are refused.
  if (found) found->version = reader.Version();
  Problem loaded;
  XmcdaFound parts;
  std::vector<std::string> notices;
  if (!ReadProblem(reader, paths, loaded, parts, notices)) return reader.TakeFault();
  problem.AdoptContents(loaded);
  problem.ranking.Swap(loaded.ranking);
  problem.useIntensities = loaded.useIntensities;
  problem.modelAccepted = 0;
  if (parts.model) {
    // As after loading a function file: the criteria in use first, the model
    // accepted, unless no criterion with a function can discriminate.
    problem.criteriaInUse = problem.BringCriteriaInUseForward();
    problem.MarkUsableAlternatives();
    parts.model = problem.criteriaInUse > 0;
    problem.modelAccepted = parts.model ? 1 : 0;
  }
  if (!parts.model) parts.fit.reset();
  if (found) *found = parts;
  return Done{notices};
}

std::optional<XmcdaFit> XmcdaFitOf(const FittedModel& model) {
  // A model loaded from a function file knows no threshold of its own unless one was given.
  const bool known = model.hasThreshold || (model.status != ModelStatus::Loaded && model.status != ModelStatus::None);
  // Applies the range test of ReadFit, so a fit returned here can be written and read back.
  // Without a usable threshold there is nothing to store, whatever the ideal flags say.
  if (!known || !IsThreshold(model.threshold)) return std::nullopt;
  return XmcdaFit{model.threshold, model.ideal, model.antiIdeal};
}

FittedModel ImportedModel(Problem& problem, const XmcdaFound& found, const SolveOptions& options) {
  FittedModel model = ModelOfProblem(problem, options, ModelStatus::Loaded);
  if (!found.fit) return model;
  model.threshold = found.fit->threshold;
  model.hasThreshold = true;
  // The flags exist in the model and again in its options; the chained assignment keeps the two in
  // step.
  model.ideal = model.options.ideal = found.fit->ideal;
  model.antiIdeal = model.options.antiIdeal = found.fit->antiIdeal;
  return model;
}

Outcome LoadXmcdaRanking(Problem& problem, const std::vector<std::string>& paths) {
  XmcdaReader reader;
  if (!reader.Open(paths)) return reader.TakeFault();
  const ValueReader values(reader);
  // The names the files give their ids, if they list their alternatives.
  IdTable alternatives;
  std::vector<std::string> names;
  std::vector<bool> active;
  if (!ReadObjects(reader, "alternatives", "alternative", "an alternative", alternatives, names, active))
    return reader.TakeFault();
  // The first alternative of each name, letter case ignored: looked up once per rank, not searched.
  std::unordered_map<std::string, int> byFoldedName;
  for (int i = 0; i < problem.alternativeCount; ++i) byFoldedName.emplace(Folded(problem.alternatives[i].Name), i);
  const AlternativeResolver byName = [&](const Located& entry, int& alt) {
    pugi::xml_node ref = Child(entry.node, {"alternativeID"});
    if (!ref) return reader.Fail(entry, "no <alternativeID>");
    const std::string id = Trimmed(ref.text().get());
    const auto listed = alternatives.index.find(id);
    const std::string name = listed == alternatives.index.end() ? id : names[listed->second];
    const auto found = byFoldedName.find(Folded(name));
    if (found != byFoldedName.end()) {
      alt = found->second;
      return true;
    }
    return reader.Fail({entry.source, ref}, "no alternative of the problem is named " + QuotedValue(name));
  };
  RankingFileData ranking;
  std::vector<int> ranked;
  if (!ReadRanks(reader, values, byName, ranking, ranked)) return reader.TakeFault();
  std::string reason;
  if (ranked.empty() && !ReadComparisons(reader, byName, ranking, ranked, reason)) return reader.TakeFault();
  if (ranked.empty()) {
    reader.Fail(reader.First(), reason.empty() ? "no ranks of alternatives"
                                               : "the comparisons of alternatives form no ranking (" + reason + ")");
    return reader.TakeFault();
  }
  Outcome replaced = ReplaceRanking(problem, ranking, ranked);
  if (!replaced) return AboutFile(replaced, reader.First().path);
  problem.modelAccepted = 0;
  return Done{};
}

std::vector<std::string> XmcdaFilesOf(const std::string& path) {
  std::error_code error;
  // A path that does not exist or cannot be examined is returned as it stands, so that Open
  // reports it by name.
  if (!std::filesystem::is_directory(path, error)) return {path};
  std::vector<std::string> files;
  // The error_code forms report trouble without throwing. If the walk fails midway, the loop ends
  // and the files found so far are returned.
  for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::string extension = it->path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".xml" && it->is_regular_file(error)) files.push_back(it->path().string());
  }
  // A directory is listed in no particular order. Sorting fixes it, and the order counts: it
  // decides which mention of an object comes first and so the positions on import.
  std::sort(files.begin(), files.end());
  return files;
}

XmcdaIds IdsOf(const Problem& problem, const XmcdaFound& found) {
  // Each name takes the first id of that name not taken yet.
  const auto match = [](const std::vector<std::pair<std::string, std::string>>& named, const std::vector<std::string>& names) {
    std::unordered_map<std::string, std::deque<size_t>> untaken;
    for (size_t k = 0; k < named.size(); ++k) untaken[named[k].first].push_back(k);
    std::vector<std::string> ids;
    for (const std::string& name : names) {
      std::string id;
      const auto found = untaken.find(name);
      // An id is never empty, but the search skipped empty ones: so does this.
      while (found != untaken.end() && !found->second.empty() && id.empty()) {
        id = named[found->second.front()].second;
        found->second.pop_front();
      }
      ids.push_back(id);
    }
    return ids;
  };
  std::vector<std::string> alternatives, criteria;
  for (int i = 0; i < problem.alternativeCount; ++i) alternatives.push_back(problem.alternatives[i].Name);
  for (int j = 0; j < problem.criterionCount; ++j) criteria.push_back(problem.criteria[j].CritName);
  XmcdaIds ids{match(found.alternatives, alternatives), match(found.criteria, criteria)};
  // An object the files did not name keeps the id this program gives it.
  for (size_t i = 0; i < ids.alternatives.size(); ++i)
    if (ids.alternatives[i].empty()) ids.alternatives[i] = "a" + std::to_string(i + 1);
  for (size_t j = 0; j < ids.criteria.size(); ++j)
    if (ids.criteria[j].empty()) ids.criteria[j] = "g" + std::to_string(j + 1);
  return ids;
}

Outcome SaveXmcdaResult(Problem& problem, const std::string& path, XmcdaResult result, const XmcdaIds& ids, int version) {
  const Dialect d{version == 2 ? 2 : 3, &ids};
  pugi::xml_document doc;
  pugi::xml_node root = AddRoot(doc, d);
  std::vector<std::pair<int, std::string>> values;
  switch (result) {
    case XmcdaResult::kValueFunctions: WriteModel(root, problem, d); break;
    case XmcdaResult::kUtilities:
      for (const FinalRankingLine& line : ComputeFinalRanking(problem)) values.emplace_back(line.alternative, FloatText(line.utility));
      WriteAlternativesValues(root, C::kUtilities, "real", values, d);
      break;
    case XmcdaResult::kRanks:
      for (const FinalRankingLine& line : ComputeFinalRanking(problem)) values.emplace_back(line.alternative, std::to_string(line.rank));
      WriteAlternativesValues(root, C::kFinalRanks, "integer", values, d);
      break;
  }
  return SaveDocument(doc, path);
}

Outcome SaveXmcdaCriteriaIntervals(Problem&, const std::string& path, const char* mcdaConcept,
                               const std::vector<XmcdaInterval>& ranges, const XmcdaIds& ids, int version) {
  const Dialect d{version == 2 ? 2 : 3, &ids};
  pugi::xml_document doc;
  pugi::xml_node list = AddRoot(doc, d).append_child("criteriaValues");
  list.append_attribute("mcdaConcept").set_value(mcdaConcept);
  for (const XmcdaInterval& range : ranges) {
    pugi::xml_node entry = list.append_child("criterionValue");
    AddText(entry, "criterionID", d.Criterion(range.criterion));
    pugi::xml_node interval = (d.version == 2 ? entry : entry.append_child("values")).append_child("value").append_child("interval");
    AddText(interval.append_child("lowerBound"), "real", FloatText(static_cast<float>(range.lower)));
    AddText(interval.append_child("upperBound"), "real", FloatText(static_cast<float>(range.upper)));
  }
  return SaveDocument(doc, path);
}

Outcome SaveXmcdaAlternativePairs(Problem&, const std::string& path, const char* mcdaConcept,
                              const std::vector<std::pair<int, int>>& pairs, const XmcdaIds& ids, int version) {
  const Dialect d{version == 2 ? 2 : 3, &ids};
  pugi::xml_document doc;
  pugi::xml_node root = AddRoot(doc, d);
  if (d.version == 2) {
    pugi::xml_node list = root.append_child("alternativesComparisons");
    list.append_attribute("mcdaConcept").set_value(mcdaConcept);
    pugi::xml_node listed = list.append_child("pairs");
    for (const auto& [a, b] : pairs) {
      pugi::xml_node pair = listed.append_child("pair");
      AddText(pair.append_child("initial"), "alternativeID", d.Alternative(a));
      AddText(pair.append_child("terminal"), "alternativeID", d.Alternative(b));
    }
    return SaveDocument(doc, path);
  }
  pugi::xml_node matrix = root.append_child("alternativesMatrix");
  matrix.append_attribute("mcdaConcept").set_value(mcdaConcept);
  // One row per alternative that is at least as good as some other, 1 for each such other.
  for (size_t k = 0; k < pairs.size();) {
    const int a = pairs[k].first;
    pugi::xml_node row = matrix.append_child("row");
    AddText(row, "alternativeID", d.Alternative(a));
    for (; k < pairs.size() && pairs[k].first == a; ++k) {
      pugi::xml_node column = row.append_child("column");
      AddText(column, "alternativeID", d.Alternative(pairs[k].second));
      AddValue(column, "integer", "1", d);
    }
  }
  return SaveDocument(doc, path);
}

Outcome SaveXmcdaMessages(const std::string& path, const std::string& status, const std::vector<XmcdaMessage>& messages,
                      int version) {
  const Dialect d{version == 2 ? 2 : 3};
  pugi::xml_document doc;
  pugi::xml_node root = AddRoot(doc, d);
  if (d.version == 2) {
    // XMCDA 2 has no status of its own: an error message says the step failed.
    pugi::xml_node list = root.append_child("methodMessages");
    AddText(list.append_child("logMessage"), "text", "status: " + status);
    for (const XmcdaMessage& m : messages) AddText(list.append_child(m.error ? "errorMessage" : "logMessage"), "text", m.text);
    return SaveDocument(doc, path);
  }
  pugi::xml_node result = root.append_child("programExecutionResult");
  AddText(result, "status", status);
  pugi::xml_node list = result.append_child("messages");
  for (const XmcdaMessage& m : messages) {
    pugi::xml_node message = list.append_child("message");
    message.append_attribute("level").set_value(m.error ? "error" : "info");
    AddText(message, "text", m.text);
  }
  return SaveDocument(doc, path);
}

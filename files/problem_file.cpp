#include "files/problem_file.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_fault.h"
#include "files/file_text.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {

constexpr const char* kCannotOpen = "Can't open the file";
constexpr const char* kEndsInside = "the file ends inside the record";
constexpr const char* kNotAProblemFile = "not a KOR+ problem file";

// 0, with why a record could not be read in *why (when given).
int Tell(std::string* why, const std::string& text) {
  if (why) *why = text;
  return 0;
}

int ReadTag(std::FILE* file, const char* tag) {
  std::string text;
  int length = 0;
  return ReadText(file, text, &length) && length > 0 && text == tag ? 1 : 0;
}

// A name is kept only when the file gives it 1 to limit bytes; it stays as
// those bytes until the file's encoding is known (see DecodeNames).
void KeepIfFits(const std::string& bytes, int length, int limit, std::string& target) {
  if (length >= 1 && length <= limit) target = bytes;
}

// How a message names an alternative or a criterion: by its name, or by its
// number when it has none.
std::string Named(const std::string& name, int index) {
  return name.empty() ? FormatMessage("number %d", index + 1) : name;
}

// Every alternative needs a number for every criterion: what is wrong with
// the first one that lacks one, or "" when every alternative has them all.
std::string UnusableEvaluations(const Problem& loaded) {
  for (int i = 0; i < loaded.alternativeCount; ++i) {
    const Alternative& a = loaded.alternatives[i];
    if (a.CritNumber < loaded.criterionCount)
      return FormatMessage("Alternative %s has fewer values than there are criteria", Named(a.Name, i).c_str());
    for (int j = 0; j < a.CritNumber; ++j) {
      if (std::isfinite(a.Value[j])) continue;
      const std::string criterion = j < loaded.criterionCount ? Named(loaded.criteria[j].CritName, j) : Named("", j);
      return FormatMessage("The value of alternative %s on criterion %s is not a number", Named(a.Name, i).c_str(),
                           criterion.c_str());
    }
  }
  return {};
}

// Makes the names and units of loaded, still the bytes of the file, into
// UTF-8 in the file's encoding, which loaded keeps for its next save. The
// first that holds a control character is refused: the message names it, or
// "" comes back when every text is safe to show (tabs become blanks).
std::string DecodeNames(Problem& loaded) {
  std::vector<std::string*> texts;
  std::vector<std::string> fields;
  for (int j = 0; j < loaded.criterionCount; ++j) {
    texts.push_back(&loaded.criteria[j].CritName);
    fields.push_back(FormatMessage("The name of criterion %d", j + 1));
    texts.push_back(&loaded.criteria[j].CritUnit);
    fields.push_back(FormatMessage("The unit of criterion %d", j + 1));
  }
  for (int i = 0; i < loaded.alternativeCount; ++i) {
    texts.push_back(&loaded.alternatives[i].Name);
    fields.push_back(FormatMessage("The name of alternative %d", i + 1));
  }
  size_t unsafe = 0;
  const std::optional<NameEncoding> encoding = DecodeFileTexts(texts, &unsafe);
  if (!encoding) return ControlCharacterMessage(fields[unsafe]);
  loaded.nameEncoding = *encoding;
  return {};
}

}  // namespace

int WriteCriterion(std::FILE* file, const Criterion& c, NameEncoding encoding) {
  return WriteText(file, EncodeText(c.CritName, encoding).value_or(c.CritName)) &&
         WriteText(file, EncodeText(c.CritUnit, encoding).value_or(c.CritUnit)) && WriteAsByte(file, c.Breaks) &&
         WriteAsByte(file, c.CrKind);
}

int ReadCriterion(std::FILE* file, Criterion& c, std::string* why) {
  c.Defined = 0;
  std::string name, unit;
  int nameLength = 0, unitLength = 0;
  if (!ReadText(file, name, &nameLength) || !ReadText(file, unit, &unitLength)) return Tell(why, kEndsInside);
  c.CritName.clear();
  c.CritUnit.clear();
  KeepIfFits(name, nameLength, kMaxNameLength, c.CritName);
  KeepIfFits(unit, unitLength, kMaxUnitLength, c.CritUnit);
  int breaks = 0, kind = 0;
  if (!ReadFromByte(file, &breaks)) return Tell(why, kEndsInside);
  c.Breaks = breaks;
  // A function needs at least two breakpoints, and a file holds at most nine.
  if (breaks > kMaxBreaks || breaks < 2)
    return Tell(why, FormatMessage("%d breakpoints, where a criterion has 2 to %d", breaks, kMaxBreaks));
  if (!ReadFromByte(file, &kind)) return Tell(why, kEndsInside);
  if (kind != 0 && kind != 1) return Tell(why, FormatMessage("the direction %d, where 1 is a gain and 0 a cost", kind));
  c.CrKind = kind;
  return 1;
}

int WriteAlternative(std::FILE* file, const Alternative& a, NameEncoding encoding) {
  if (!WriteText(file, EncodeText(a.Name, encoding).value_or(a.Name)) || !WriteAsInt(file, a.CritNumber)) return 0;
  if (a.CritNumber <= 0) return 1;
  if (static_cast<int>(a.Value.size()) < a.CritNumber) return 0;
  return WriteFloats(file, a.Value.data(), a.CritNumber);
}

int ReadAlternative(std::FILE* file, Alternative& a, std::string* why) {
  std::string name;
  int nameLength = 0;
  if (!ReadText(file, name, &nameLength)) return Tell(why, kEndsInside);
  KeepIfFits(name, nameLength, kMaxNameLength, a.Name);
  int k = 0;
  if (!ReadFromInt(file, &k)) return Tell(why, kEndsInside);
  a.Value.clear();
  a.CritNumber = 0;
  if (k <= 0) return Tell(why, FormatMessage("%d values, where an alternative has at least one", k));
  std::vector<float> values(static_cast<size_t>(k));
  if (!ReadFloats(file, values.data(), k)) return Tell(why, kEndsInside);
  a.Value = std::move(values);
  a.CritNumber = k;
  return 1;
}

Outcome SaveProblem(const Problem& problem, const std::string& path) {
  if (std::optional<Fault> unsavable = UnsavableProblem(problem, path)) return *unsavable;
  // A name is never cut: one the file cannot hold is refused, quoted.
  if (std::optional<std::string> unstorable = UnstorableText(problem)) return WriteFault(path, *unstorable);
  AtomicFile out(path);
  std::FILE* file = out.get();
  if (!file) {
    if (!IsFolder(path)) return WriteFault(out, path);
    Fault fault = WriteFault(out, path);
    fault.message = kCannotOpen;
    fault.text = FolderMessage(kCannotOpen, path);
    return fault;
  }
  int ok = WriteText(file, kProblemVersionTag) && WriteText(file, kCriteriaTag) && WriteAsInt(file, problem.criterionCount);
  for (int j = 0; ok && j < problem.criterionCount; ++j) ok = WriteCriterion(file, problem.criteria[j], problem.nameEncoding);
  ok = ok && WriteText(file, kAlternativesTag) && WriteAsInt(file, problem.alternativeCount);
  for (int i = 0; ok && i < problem.alternativeCount; ++i) ok = WriteAlternative(file, problem.alternatives[i], problem.nameEncoding);
  ok = ok && WriteText(file, kEndTag);
  // The previous file, if any, is kept as it was when the save fails.
  if (ok && out.Commit()) return SavedThrough(out);
  return WriteFault(out, path);
}

namespace {

constexpr const char* kBadCriteria = "Can't read the criteria of the file";
constexpr const char* kBadAlternatives = "Can't read the alternatives of the file";

// A refused problem file says what failed, names the file and the record, and says why.
Fault Refused(FaultKind kind, const std::string& what, const std::string& path, const std::string& element = {},
              const std::string& cause = {}) {
  Fault fault = NamedFault(kind, what, path, element.empty() || cause.empty() ? cause : element + ": " + cause);
  fault.element = element;
  return fault;
}

Fault NoMemoryFor(const char* what, const std::string& path) {
  Fault fault;
  fault.kind = FaultKind::NoMemory;
  fault.path = path;
  fault.message = fault.text = what;
  return fault;
}

}  // namespace

Outcome LoadProblem(Problem& problem, const std::string& path) {
  std::string why;
  InputFile file = OpenForReading(path, read_cap::kProblem, &why);
  if (!file) return OpenFault(kCannotOpen, path, read_cap::kProblem, why);
  if (std::fgetc(file.get()) == EOF) return Refused(FaultKind::Malformed, kCannotOpen, path, {}, "the file is empty");
  std::rewind(file.get());
  if (!ReadTag(file.get(), kProblemVersionTag))
    return Refused(FaultKind::OtherFormat, kCannotOpen, path, {}, std::string(kNotAProblemFile) + " (it does not begin with " + kProblemVersionTag + ")");
  int n = 0;
  if (!ReadTag(file.get(), kCriteriaTag)) return Refused(FaultKind::Malformed, kCannotOpen, path, {}, "no table of criteria after the version");
  if (!ReadFromInt(file.get(), &n))
    return Refused(FaultKind::Malformed, kCannotOpen, path, {}, "the file ends before it counts its criteria");
  if (n <= 0) return Refused(FaultKind::Malformed, kCannotOpen, path, {}, FormatMessage("the file counts %d criteria", n));
  // Everything is read into a fresh problem: a file that fails half way leaves
  // the user's problem as it was.
  Problem loaded;
  try {
    loaded.criteria = std::vector<Criterion>(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return NoMemoryFor("No memory for criteria", path);
  }
  loaded.criterionCount = n;
  for (int j = 0; j < n; ++j)
    if (!ReadCriterion(file.get(), loaded.criteria[j], &why))
      return Refused(FaultKind::Malformed, kBadCriteria, path, FormatMessage("criterion %d", j + 1), why);
  int m = 0;
  if (!ReadTag(file.get(), kAlternativesTag) || !ReadFromInt(file.get(), &m))
    return Refused(FaultKind::Malformed, kBadAlternatives, path, {}, FormatMessage("no table of alternatives after the %d criteria", n));
  if (m > 0) {
    try {
      loaded.alternatives = std::vector<Alternative>(static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
      return NoMemoryFor("Not enough memory for alternatives", path);
    }
    loaded.alternativeCount = m;
    for (int i = 0; i < m; ++i)
      if (!ReadAlternative(file.get(), loaded.alternatives[i], &why))
        return Refused(FaultKind::Malformed, kBadAlternatives, path, FormatMessage("alternative %d", i + 1), why);
    if (!ReadTag(file.get(), kEndTag))
      return Refused(FaultKind::Malformed, kBadAlternatives, path, {}, FormatMessage("no end tag after the %d alternatives", m));
  }
  const std::string unsafe = DecodeNames(loaded);
  if (!unsafe.empty()) return Refused(FaultKind::Malformed, unsafe, path);
  const std::string unusable = UnusableEvaluations(loaded);
  if (!unusable.empty()) return Refused(FaultKind::Malformed, unusable, path);
  problem.AdoptContents(loaded);
  problem.ranking.Destroy();
  problem.modelAccepted = 0;
  return Done{};
}

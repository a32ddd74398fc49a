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

int ReadTag(std::FILE* file, const char* tag) {
  std::string text;
  int length = 0;
  return ReadText(file, text, &length) && length > 0 && text == tag ? 1 : 0;
}

// A name is kept only when the file gives it 1 to limit bytes. Read as
// Windows-1252 it may grow in UTF-8: it is then cut on a character boundary, so
// that the next save stores it again instead of a name too long to be kept.
void KeepIfFits(const std::string& bytes, int length, int limit, std::string& target) {
  if (length >= 1 && length <= limit) target = CutToBytes(DecodeFileText(bytes), static_cast<size_t>(limit));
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

// The first name or unit that holds a control character, as the message names
// it, or "" when every text is safe to show (tabs become blanks).
std::string UnsafeName(Problem& loaded) {
  for (int j = 0; j < loaded.criterionCount; ++j) {
    Criterion& c = loaded.criteria[j];
    if (!MakeNameSafe(c.CritName)) return ControlCharacterMessage(FormatMessage("The name of criterion %d", j + 1));
    if (!MakeNameSafe(c.CritUnit)) return ControlCharacterMessage(FormatMessage("The unit of criterion %d", j + 1));
  }
  for (int i = 0; i < loaded.alternativeCount; ++i)
    if (!MakeNameSafe(loaded.alternatives[i].Name))
      return ControlCharacterMessage(FormatMessage("The name of alternative %d", i + 1));
  return {};
}

}  // namespace

int WriteCriterion(std::FILE* file, const Criterion& c) {
  return WriteText(file, c.CritName) && WriteText(file, c.CritUnit) && WriteAsByte(file, c.Breaks) &&
         WriteAsByte(file, c.CrKind);
}

int ReadCriterion(std::FILE* file, Criterion& c) {
  c.Defined = 0;
  std::string name, unit;
  int nameLength = 0, unitLength = 0;
  if (!ReadText(file, name, &nameLength) || !ReadText(file, unit, &unitLength)) return 0;
  c.CritName.clear();
  c.CritUnit.clear();
  KeepIfFits(name, nameLength, kMaxNameLength, c.CritName);
  KeepIfFits(unit, unitLength, kMaxUnitLength, c.CritUnit);
  int breaks = 0, kind = 0;
  if (!ReadFromByte(file, &breaks)) return 0;
  c.Breaks = breaks;
  // A function needs at least two breakpoints, and a file holds at most nine.
  if (breaks > kMaxBreaks || breaks < 2) return 0;
  if (!ReadFromByte(file, &kind) || (kind != 0 && kind != 1)) return 0;
  c.CrKind = kind;
  return 1;
}

int WriteAlternative(std::FILE* file, const Alternative& a) {
  if (!WriteText(file, a.Name) || !WriteAsInt(file, a.CritNumber)) return 0;
  if (a.CritNumber <= 0) return 1;
  if (static_cast<int>(a.Value.size()) < a.CritNumber) return 0;
  return WriteFloats(file, a.Value.data(), a.CritNumber);
}

int ReadAlternative(std::FILE* file, Alternative& a) {
  std::string name;
  int nameLength = 0;
  if (!ReadText(file, name, &nameLength)) return 0;
  KeepIfFits(name, nameLength, kMaxNameLength, a.Name);
  int k = 0;
  if (!ReadFromInt(file, &k)) return 0;
  a.Value.clear();
  a.CritNumber = 0;
  if (k <= 0) return 0;
  std::vector<float> values(static_cast<size_t>(k));
  if (!ReadFloats(file, values.data(), k)) return 0;
  a.Value = std::move(values);
  a.CritNumber = k;
  return 1;
}

Outcome SaveProblem(const Problem& problem, const std::string& path) {
  if (std::optional<Fault> unsavable = UnsavableProblem(problem, path)) return *unsavable;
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
  for (int j = 0; ok && j < problem.criterionCount; ++j) ok = WriteCriterion(file, problem.criteria[j]);
  ok = ok && WriteText(file, kAlternativesTag) && WriteAsInt(file, problem.alternativeCount);
  for (int i = 0; ok && i < problem.alternativeCount; ++i) ok = WriteAlternative(file, problem.alternatives[i]);
  ok = ok && WriteText(file, kEndTag);
  // The previous file, if any, is kept as it was when the save fails.
  if (ok && out.Commit()) return SavedThrough(out);
  return WriteFault(out, path);
}

namespace {

constexpr const char* kBadCriteria = "Can't read the criteria of the file";
constexpr const char* kBadAlternatives = "Can't read the alternatives of the file";

// A refused problem file says what failed and names the file (without its folders).
Fault Refused(FaultKind kind, const std::string& what, const std::string& path, const std::string& element = {}) {
  Fault fault = NamedFault(kind, what, path);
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
  if (!ReadTag(file.get(), kProblemVersionTag)) return Refused(FaultKind::OtherFormat, kCannotOpen, path);
  int n = 0;
  if (!ReadTag(file.get(), kCriteriaTag) || !ReadFromInt(file.get(), &n) || n <= 0)
    return Refused(FaultKind::Malformed, kCannotOpen, path);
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
    if (!ReadCriterion(file.get(), loaded.criteria[j]))
      return Refused(FaultKind::Malformed, kBadCriteria, path, FormatMessage("criterion %d", j + 1));
  int m = 0;
  if (!ReadTag(file.get(), kAlternativesTag) || !ReadFromInt(file.get(), &m))
    return Refused(FaultKind::Malformed, kBadAlternatives, path);
  if (m > 0) {
    try {
      loaded.alternatives = std::vector<Alternative>(static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
      return NoMemoryFor("Not enough memory for alternatives", path);
    }
    loaded.alternativeCount = m;
    for (int i = 0; i < m; ++i)
      if (!ReadAlternative(file.get(), loaded.alternatives[i]))
        return Refused(FaultKind::Malformed, kBadAlternatives, path, FormatMessage("alternative %d", i + 1));
    if (!ReadTag(file.get(), kEndTag)) return Refused(FaultKind::Malformed, kBadAlternatives, path);
    const std::string unusable = UnusableEvaluations(loaded);
    if (!unusable.empty()) return Refused(FaultKind::Malformed, unusable, path);
  }
  const std::string unsafe = UnsafeName(loaded);
  if (!unsafe.empty()) return Refused(FaultKind::Malformed, unsafe, path);
  problem.AdoptContents(loaded);
  problem.ranking.Destroy();
  problem.modelAccepted = 0;
  return Done{};
}

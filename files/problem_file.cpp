#include "files/problem_file.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_text.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

constexpr const char* kCannotOpen = "Can't open the file";
constexpr const char* kCannotWrite = "Can't write the file";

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
std::string UnusableEvaluations(const MAIN& loaded) {
  for (int i = 0; i < loaded.AlNumber; ++i) {
    const ALT& a = loaded.Alt[i];
    if (a.CritNumber < loaded.CrNumber)
      return FormatMessage("Alternative %s has fewer values than there are criteria", Named(a.Name, i).c_str());
    for (int j = 0; j < a.CritNumber; ++j) {
      if (std::isfinite(a.Value[j])) continue;
      const std::string criterion = j < loaded.CrNumber ? Named(loaded.Crit[j].CritName, j) : Named("", j);
      return FormatMessage("The value of alternative %s on criterion %s is not a number", Named(a.Name, i).c_str(),
                           criterion.c_str());
    }
  }
  return {};
}

}  // namespace

int CRIT::Write(std::FILE* file) const {
  return WriteText(file, CritName) && WriteText(file, CritUnit) && WriteAsByte(file, Breaks) &&
         WriteAsByte(file, CrKind);
}

int CRIT::Read(std::FILE* file) {
  Defined = 0;
  std::string name, unit;
  int nameLength = 0, unitLength = 0;
  if (!ReadText(file, name, &nameLength) || !ReadText(file, unit, &unitLength)) return 0;
  CritName.clear();
  CritUnit.clear();
  KeepIfFits(name, nameLength, kMaxNameLength, CritName);
  KeepIfFits(unit, unitLength, kMaxUnitLength, CritUnit);
  int breaks = 0, kind = 0;
  if (!ReadFromByte(file, &breaks)) return 0;
  Breaks = breaks;
  // A function needs at least two breakpoints, and a file holds at most nine.
  if (breaks > kMaxBreaks || breaks < 2) return 0;
  if (!ReadFromByte(file, &kind) || (kind != 0 && kind != 1)) return 0;
  CrKind = kind;
  return 1;
}

int ALT::Write(std::FILE* file) const {
  if (!WriteText(file, Name) || !WriteAsInt(file, CritNumber)) return 0;
  if (CritNumber <= 0) return 1;
  if (static_cast<int>(Value.size()) < CritNumber) return 0;
  return WriteFloats(file, Value.data(), CritNumber);
}

int ALT::Read(std::FILE* file) {
  std::string name;
  int nameLength = 0;
  if (!ReadText(file, name, &nameLength)) return 0;
  KeepIfFits(name, nameLength, kMaxNameLength, Name);
  int k = 0;
  if (!ReadFromInt(file, &k)) return 0;
  Value.clear();
  CritNumber = 0;
  if (k <= 0) return 0;
  std::vector<float> values(static_cast<size_t>(k));
  if (!ReadFloats(file, values.data(), k)) return 0;
  Value = std::move(values);
  CritNumber = k;
  return 1;
}

int MAIN::SwapProblem(const std::string& path) {
  if (CrNumber == 0) {
    ErroR("No criteria defined");
    return 0;
  }
  AtomicFile out(path);
  std::FILE* file = out.get();
  if (!file) {
    ErroR(IsFolder(path) ? FolderMessage(kCannotOpen, path) : kCannotOpen);
    return 0;
  }
  int ok = WriteText(file, kProblemVersionTag) && WriteText(file, kCriteriaTag) && WriteAsInt(file, CrNumber);
  for (int j = 0; ok && j < CrNumber; ++j) ok = Crit[j].Write(file);
  ok = ok && WriteText(file, kAlternativesTag) && WriteAsInt(file, AlNumber);
  for (int i = 0; ok && i < AlNumber; ++i) ok = Alt[i].Write(file);
  ok = ok && WriteText(file, kEndTag);
  if (ok && out.Commit()) return 1;
  // The previous file, if any, is kept as it was.
  ErroR(kCannotWrite);
  return 0;
}

namespace {

// A refused problem file says what failed and names the file (without its folders).
int RefuseProblemFile(const char* what, const std::string& path) {
  ErroR(std::string(what) + "\n" + std::filesystem::path(path).filename().string());
  return 0;
}

constexpr const char* kBadCriteria = "Can't read the criteria of the file";
constexpr const char* kBadAlternatives = "Can't read the alternatives of the file";

}  // namespace

int MAIN::TakeProblem(const std::string& path) {
  InputFile file = OpenForReading(path);
  if (!file) {
    if (IsFolder(path)) {
      ErroR(FolderMessage(kCannotOpen, path));
      return 0;
    }
    return RefuseProblemFile(kCannotOpen, path);
  }
  int n = 0;
  if (!ReadTag(file.get(), kProblemVersionTag) || !ReadTag(file.get(), kCriteriaTag) ||
      !ReadFromInt(file.get(), &n) || n <= 0)
    return RefuseProblemFile(kCannotOpen, path);
  // Everything is read into a fresh problem: a file that fails half way leaves
  // the user's problem as it was.
  MAIN loaded;
  try {
    loaded.Crit = std::vector<CRIT>(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    ErroR("No memory for criteria");
    return 0;
  }
  loaded.CrNumber = n;
  for (int j = 0; j < n; ++j)
    if (!loaded.Crit[j].Read(file.get())) return RefuseProblemFile(kBadCriteria, path);
  int m = 0;
  if (!ReadTag(file.get(), kAlternativesTag) || !ReadFromInt(file.get(), &m))
    return RefuseProblemFile(kBadAlternatives, path);
  if (m > 0) {
    try {
      loaded.Alt = std::vector<ALT>(static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
      ErroR("Not enough memory for alternatives");
      return 0;
    }
    loaded.AlNumber = m;
    for (int i = 0; i < m; ++i)
      if (!loaded.Alt[i].Read(file.get())) return RefuseProblemFile(kBadAlternatives, path);
    if (!ReadTag(file.get(), kEndTag)) return RefuseProblemFile(kBadAlternatives, path);
    const std::string unusable = UnusableEvaluations(loaded);
    if (!unusable.empty()) return RefuseProblemFile(unusable.c_str(), path);
  }
  AdoptContents(loaded);
  KOROrd.Destroy();
  FuncOK = 0;
  return 1;
}

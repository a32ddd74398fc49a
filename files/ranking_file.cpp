#include "files/ranking_file.h"

#include <algorithm>
#include <unordered_map>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_fault.h"
#include "files/file_text.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {

// Entries of the ideal and anti-ideal alternatives, and entries left behind by
// an alternative that no longer exists, are never stored.
bool IsSavable(const Problem& problem, int realIndex) { return realIndex >= 0 && realIndex < problem.alternativeCount; }

constexpr const char* kCannotOpenRanking = "Unable to open a file";
constexpr const char* kDifferentAlternatives = "Different alternatives!";
constexpr const char* kNoRanking = "No ranking";
constexpr const char* kRankingNotWritten = "Error opening file";
constexpr const char* kNotARankingFile = "not a ranking file";

// A save of the ranking that failed: the program's words, the file on the next line, and why.
Fault RankingSaveFault(FaultKind kind, const char* message, const std::string& path, const std::string& cause) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.cause = cause;
  fault.message = message;
  // Nothing to save concerns no file: the words alone.
  fault.text = message;
  if (kind != FaultKind::NothingToSave) fault.text += "\n" + path;
  if (!cause.empty()) fault.text += "\n" + cause;
  return fault;
}

int ReadEntry(std::FILE* file, int scale, RankingFileEntry& entry) {
  // The intensity is in the file only when scale is not 0. Reading it regardless would swallow the
  // start of the next entry's name; with scale 0 it keeps its initial 0.
  if (!ReadFileText(file, entry.name) || !ReadFromInt(file, &entry.classFlag)) return 0;
  return scale == 0 || ReadFloats(file, &entry.intensity, 1);
}

}  // namespace

RankingPartRead ReadRankingPart(std::FILE* file, RankingFileData& data, bool decode) {
  data = {};
  if (!ReadTagIgnoringCase(file, kRankingTag)) return RankingPartRead::kNotRanking;
  int count = 0;
  if (!ReadFromInt(file, &count) || !ReadFromInt(file, &data.scale)) return RankingPartRead::kCutShort;
  if (count < 0) return RankingPartRead::kBadCount;
  // Every entry takes at least three bytes of the file, so a count read from a
  // short file fails on reading rather than on reserving.
  for (int k = 0; k < count; ++k) {
    RankingFileEntry entry;
    if (!ReadEntry(file, data.scale, entry)) return RankingPartRead::kCutShort;
    if (entry.classFlag != 0 && entry.classFlag != 1) return RankingPartRead::kBadFlag;
    // Checked on its own here, and again with the other names of the file.
    std::string alone = entry.name;
    if (!MakeNameSafe(alone, IsValidUtf8(alone) ? NameEncoding::kUtf8 : NameEncoding::kWindows1252))
      return RankingPartRead::kUnsafeName;
    data.entries.push_back(std::move(entry));
  }
  if (decode && !DecodeRankingNames(data)) return RankingPartRead::kUnsafeName;
  return RankingPartRead::kOk;
}

std::vector<std::string*> RankingNames(RankingFileData& data) {
  std::vector<std::string*> names;
  for (RankingFileEntry& entry : data.entries) names.push_back(&entry.name);
  return names;
}

bool DecodeRankingNames(RankingFileData& data) { return DecodeFileTexts(RankingNames(data)).has_value(); }

int SavableRankEntries(Problem& problem) {
  int count = 0;
  // The bool adds 1 or 0. An entry whose index is -1, or alternativeCount and above, does not
  // count.
  for (int k = 0; k < problem.ranking.entryCount; ++k) count += IsSavable(problem, problem.ranking.alternativeIndex[k]);
  return count;
}

int WriteRankingPart(std::FILE* file, Problem& problem) {
  ReferenceRanking& ranking = problem.ranking;
  const int scale = problem.useIntensities;
  if (!WriteText(file, kRankingTag) || !WriteAsInt(file, SavableRankEntries(problem)) || !WriteAsInt(file, scale))
    return 0;
  for (int k = 0; k < ranking.entryCount; ++k) {
    const int alt = ranking.alternativeIndex[k];
    if (!IsSavable(problem, alt)) continue;
    if (!WriteText(file, StoredText(problem, problem.alternatives[alt].Name)) || !WriteAsInt(file, ranking.classFlag[k]))
      return 0;
    if (scale != 0 && !WriteFloats(file, &ranking.intensity[k], 1)) return 0;
  }
  return 1;
}

int FindAlternativeByName(const Problem& problem, const std::string& name, int* index) {
  for (int k = 0; k < problem.alternativeCount && k < static_cast<int>(problem.alternatives.size()); ++k) {
    if (SameIgnoringCase(problem.alternatives[k].Name, name)) {
      *index = k;
      return 1;
    }
  }
  return 0;
}

bool MatchRankingNames(const Problem& problem, const RankingFileData& data, std::vector<int>& numbers) {
  numbers.clear();
  // The first alternative of each name, letter case ignored as FindAlternativeByName ignores it:
  // looked up once per entry, not searched.
  const auto lowered = [](std::string name) {
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
  };
  std::unordered_map<std::string, int> first;
  const int count = std::min(problem.alternativeCount, static_cast<int>(problem.alternatives.size()));
  for (int k = 0; k < count; ++k) first.emplace(lowered(problem.alternatives[k].Name), k);
  for (const RankingFileEntry& entry : data.entries) {
    const auto found = first.find(lowered(entry.name));
    if (found == first.end()) return false;
    numbers.push_back(found->second);
  }
  return true;
}

Fault RankingPartFault(RankingPartRead read, const std::string& path) {
  switch (read) {
    case RankingPartRead::kNotRanking: return NamedFault(FaultKind::OtherFormat, kRankingBadFormat, path, kNotARankingFile);
    case RankingPartRead::kBadCount: return NamedFault(FaultKind::Malformed, kDifferentAlternatives, path, "the file counts fewer than no entries");
    case RankingPartRead::kBadFlag: return NamedFault(FaultKind::Malformed, kDifferentAlternatives, path, "a class flag other than 0 or 1");
    case RankingPartRead::kCutShort: return NamedFault(FaultKind::Malformed, kDifferentAlternatives, path, "the file ends inside its entries");
    case RankingPartRead::kUnsafeName:
      return NamedFault(FaultKind::Malformed, kDifferentAlternatives, path, ControlCharacterMessage("the name of an entry"));
    case RankingPartRead::kOk: break;
  }
  return NamedFault(FaultKind::Malformed, kDifferentAlternatives, path);
}

std::string MissingAlternative(const Problem& problem, const RankingFileData& data) {
  for (const RankingFileEntry& entry : data.entries) {
    int k = 0;
    if (!FindAlternativeByName(problem, entry.name, &k))
      return "no alternative of the problem is named " + QuotedValue(entry.name);
  }
  return {};
}

Outcome ReplaceRanking(Problem& problem, const RankingFileData& data, const std::vector<int>& numbers) {
  ReferenceRanking& ranking = problem.ranking;
  const int count = static_cast<int>(numbers.size());
  if (count == 0) {
    ranking.Destroy();
  } else {
    // Allocate empties the ranking only once the new one has its memory.
    if (!ranking.Allocate(count)) {
      Fault fault;
      fault.kind = FaultKind::NoMemory;
      fault.message = fault.text = kNoMemoryForData;
      return fault;
    }
    for (int k = 0; k < count; ++k) {
      ranking.classFlag[k] = data.entries[k].classFlag;
      ranking.alternativeIndex[k] = numbers[k];
      if (data.scale != 0) ranking.intensity[k] = data.entries[k].intensity;
    }
  }
  // Any S other than 0 means that every entry carries an intensity.
  problem.useIntensities = data.scale != 0 ? 1 : 0;
  return Done{};
}

Outcome SaveRankingFile(Problem& problem, const std::string& path) {
  // A single ranked alternative says nothing about preferences.
  const int entries = SavableRankEntries(problem);
  if (entries < 2) return RankingSaveFault(FaultKind::NothingToSave, kNoRanking, path, {});
  // N is stored in 16 bits: a longer ranking would be written with a count that wraps.
  if (entries > kMaxFileCount)
    return RankingSaveFault(FaultKind::TooLarge, kRankingNotWritten, path,
                            FormatMessage("%d ranked alternatives, more than the %d a file can hold", entries, kMaxFileCount));
  AtomicFile out(path);
  if (out.get() && WriteRankingPart(out.get(), problem) && out.Commit()) return SavedThrough(out);
  return RankingSaveFault(FaultKind::CannotWrite, kRankingNotWritten, path, out.Cause());
}

Outcome LoadRankingFile(Problem& problem, const std::string& path) {
  std::string why;
  InputFile file = OpenForReading(path, read_cap::kRanking, &why);
  if (!file) return OpenFault(kCannotOpenRanking, path, read_cap::kRanking, why);
  RankingFileData data;
  const RankingPartRead read = ReadRankingPart(file.get(), data);
  if (read != RankingPartRead::kOk) return RankingPartFault(read, path);
  // A file never holds fewer than two entries; one without any loads nothing.
  if (data.entries.empty()) return NamedFault(FaultKind::Malformed, kDifferentAlternatives, path, "the file ranks no alternative");
  std::vector<int> numbers;
  if (!MatchRankingNames(problem, data, numbers))
    return NamedFault(FaultKind::UnknownAlternative, kDifferentAlternatives, path, MissingAlternative(problem, data));
  Outcome replaced = ReplaceRanking(problem, data, numbers);
  if (!replaced) return AboutFile(replaced, path);
  problem.modelAccepted = 0;
  return Done{};
}

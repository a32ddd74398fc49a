#include "files/ranking_file.h"

#include "files/atomic_file.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include "files/binary_io.h"
#include "files/file_text.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

// Entries of the ideal and anti-ideal alternatives, and entries left behind by
// an alternative that no longer exists, are never stored.
bool IsSavable(const Problem& problem, int realIndex) { return realIndex >= 0 && realIndex < problem.alternativeCount; }

int ReadEntry(std::FILE* file, int scale, RankingFileEntry& entry) {
  if (!ReadFileText(file, entry.name) || !ReadFromInt(file, &entry.classFlag)) return 0;
  return scale == 0 || ReadFloats(file, &entry.intensity, 1);
}

}  // namespace

RankingPartRead ReadRankingPart(std::FILE* file, RankingFileData& data) {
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
    if (!MakeNameSafe(entry.name)) return RankingPartRead::kUnsafeName;
    data.entries.push_back(std::move(entry));
  }
  return RankingPartRead::kOk;
}

int SavableRankEntries(Problem& problem) {
  int count = 0;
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
    if (!WriteText(file, problem.alternatives[alt].Name) || !WriteAsInt(file, ranking.classFlag[k])) return 0;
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

int ReplaceRanking(Problem& problem, const RankingFileData& data, const std::vector<int>& numbers) {
  ReferenceRanking& ranking = problem.ranking;
  const int count = static_cast<int>(numbers.size());
  if (count == 0) {
    ranking.Destroy();
  } else {
    if (!ranking.Allocate(count)) {
      ShowError(kNoMemoryForData);
      return 0;
    }
    for (int k = 0; k < count; ++k) {
      ranking.classFlag[k] = data.entries[k].classFlag;
      ranking.alternativeIndex[k] = numbers[k];
      if (data.scale != 0) ranking.intensity[k] = data.entries[k].intensity;
    }
  }
  // Any S other than 0 means that every entry carries an intensity.
  problem.useIntensities = data.scale != 0 ? 1 : 0;
  return 1;
}

RankingFileWriter::RankingFileWriter(Problem* problem, const std::string& path, RankSave* status) {
  *status = RankSave::kFailed;
  // A single ranked alternative says nothing about preferences.
  if (SavableRankEntries(*problem) < 2) {
    *status = RankSave::kNothingToSave;
    return;
  }
  // N is stored in 16 bits: a longer ranking would be written with a count that wraps.
  if (SavableRankEntries(*problem) > kMaxFileCount) return;
  AtomicFile out(path);
  if (!out.get()) return;
  if (WriteRankingPart(out.get(), *problem) && out.Commit()) *status = RankSave::kSaved;
}

RankingFileReader::RankingFileReader(Problem* problem, const std::string& path, RankLoad* status) {
  *status = RankLoad::kDifferentAlternatives;
  InputFile file = OpenForReading(path, read_cap::kRanking);
  if (!file) {
    *status = RankLoad::kCannotOpen;
    return;
  }
  RankingFileData data;
  const RankingPartRead read = ReadRankingPart(file.get(), data);
  if (read == RankingPartRead::kNotRanking) {
    *status = RankLoad::kBadFormat;
    return;
  }
  std::vector<int> numbers;
  if (read != RankingPartRead::kOk || data.entries.empty() || !MatchRankingNames(*problem, data, numbers)) return;
  if (!ReplaceRanking(*problem, data, numbers)) return;
  problem->modelAccepted = 0;
  *status = RankLoad::kLoaded;
}

int RankingFileReader::AltPresent(Problem* problem, const std::string& name, int* index) {
  return FindAlternativeByName(*problem, name, index);
}

const char* RankLoadMessage(RankLoad status) {
  switch (status) {
    case RankLoad::kLoaded: return "Ranking loaded";
    case RankLoad::kDifferentAlternatives: return "Different alternatives!";
    case RankLoad::kBadFormat: return "Bad file format";
    default: return "Unable to open a file";
  }
}

std::string RankLoadReport(RankLoad status, const std::string& path) {
  if (status == RankLoad::kCannotOpen) return CannotOpenMessage(RankLoadMessage(status), path, read_cap::kRanking);
  return std::string(RankLoadMessage(status)) + "\n" + std::filesystem::path(path).filename().string();
}

const char* RankSaveMessage(RankSave status) {
  switch (status) {
    case RankSave::kSaved: return "User ranking saved";
    case RankSave::kNothingToSave: return "No ranking";
    default: return "Error opening file";
  }
}

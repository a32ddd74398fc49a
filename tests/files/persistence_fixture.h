#pragma once
// Helpers for the tests of the ranking, function, final-ranking, calibration
// and PC files: file bytes built field by field, small
// problems, and a way to make writes fail part way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "model/problem.h"

namespace fixture {

// Encodings of the binary files, one field at a time.
inline std::string Text(const std::string& s) {
  std::string out(1, static_cast<char>(s.size()));
  if (!s.empty()) out += s + std::string(1, '\0');
  return out;
}
inline std::string Int(int v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string Float(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return std::string{static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                     static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// While alive, no file of this process grows beyond limit bytes: writes past it fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
};

struct AltRow {
  std::string name;
  std::vector<float> values;
};

// A problem with named criteria (gain, 2 breakpoints) and alternatives.
inline void MakeProblem(Problem& p, const std::vector<std::string>& criteria, const std::vector<AltRow>& alts) {
  p.Destroy();
  for (const auto& c : criteria) p.AppendCriterion(c);
  for (const auto& a : alts) {
    p.AppendAlternative(a.name);
    for (size_t j = 0; j < a.values.size(); ++j) p.alternatives[p.alternativeCount - 1][static_cast<int>(j)] = a.values[j];
  }
}

struct Entry {
  int alt;
  int flag;
  float scale = 0;
};
inline void SetRanking(Problem& p, const std::vector<Entry>& entries) {
  p.ranking.Allocate(static_cast<int>(entries.size()));
  for (size_t k = 0; k < entries.size(); ++k) {
    p.ranking.alternativeIndex[static_cast<int>(k)] = entries[k].alt;
    p.ranking.classFlag[static_cast<int>(k)] = entries[k].flag;
    p.ranking.intensity[static_cast<int>(k)] = entries[k].scale;
  }
}
inline std::vector<Entry> RankingOf(Problem& p) {
  std::vector<Entry> out;
  for (int k = 0; k < p.ranking.entryCount; ++k)
    out.push_back({p.ranking.alternativeIndex[k], p.ranking.classFlag[k], p.ranking.intensity[k]});
  return out;
}
inline bool operator==(const Entry& a, const Entry& b) {
  return a.alt == b.alt && a.flag == b.flag && a.scale == b.scale;
}
inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "{" << e.alt << "," << e.flag << "," << e.scale << "}";
}

}  // namespace fixture

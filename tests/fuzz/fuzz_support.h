#pragma once
// What the harnesses share: a scratch folder of their own, the input written
// to a file there, oracle checks that abort, and a snapshot of a problem that
// tells whether a refused file changed it.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "files/binary_io.h"
#include "model/problem.h"
#include "port/fault.h"

namespace fuzz {

// A broken oracle stops the run where libFuzzer (or the replay) sees it.
[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: oracle broken: %s\n", file, line, what);
  std::abort();
}
#define FUZZ_CHECK(condition, what) \
  do {                              \
    if (!(condition)) ::fuzz::Broken(what, __FILE__, __LINE__); \
  } while (0)

// One folder per harness and process, removed when the process ends normally.
class Scratch {
 public:
  explicit Scratch(const std::string& harness)
      : folder_(std::filesystem::temp_directory_path() /
                ("korplus_fuzz_" + harness + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~Scratch() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  const std::filesystem::path& Folder() const { return folder_; }
  // Writes the input to name and returns its path.
  std::string Write(const std::string& name, const uint8_t* data, size_t size) const {
    const std::string path = File(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr, "the scratch file cannot be written");
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
  }

 private:
  std::filesystem::path folder_;
};

inline std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t Bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

// Everything of a problem a reader may change, as text: equal snapshots mean
// equal problems (floats compared by their bits).
inline std::string Snapshot(const Problem& p) {
  std::ostringstream s;
  s << "C" << p.criterionCount << " A" << p.alternativeCount << " S" << p.useIntensities << " F" << p.modelAccepted
    << " E" << static_cast<int>(p.nameEncoding) << "\n";
  for (int j = 0; j < p.criterionCount; ++j) {
    const Criterion& c = p.criteria[j];
    s << "[" << c.CritName << "|" << c.CritUnit << "] " << c.Breaks << " " << c.CrKind << " a" << c.Active << " d"
      << c.decimals << " u" << c.MinInUse << c.MaxInUse << " " << Bits(c.MinValue) << " " << Bits(c.MaxValue) << " "
      << Bits(c.MinUseVal) << " " << Bits(c.MaxUseVal) << " :";
    for (int k = 0; k < c.breakpoints.VarNumber; ++k) s << " " << Bits(c.breakpoints.Row[k]);
    s << " :";
    for (int k = 0; k < c.utilities.VarNumber; ++k) s << " " << Bits(c.utilities.Row[k]);
    s << "\n";
  }
  for (int i = 0; i < p.alternativeCount; ++i) {
    const Alternative& a = p.alternatives[i];
    s << "[" << a.Name << "] " << a.CritNumber << " :";
    for (const float v : a.Value) s << " " << Bits(v);
    s << "\n";
  }
  s << "R" << p.ranking.entryCount << ":";
  for (int k = 0; k < p.ranking.entryCount; ++k)
    s << " " << p.ranking.alternativeIndex.Row[k] << "/" << p.ranking.classFlag.Row[k] << "/" << Bits(p.ranking.intensity.Row[k]);
  s << "\n";
  return s.str();
}

// What every refusal of the file at path is: a fault that names the file and
// tells the user something.
inline void CheckRefusal(const Fault& fault, const std::string& path) {
  FUZZ_CHECK(fault.path == path, "a refusal that does not name its file");
  FUZZ_CHECK(!fault.text.empty(), "a refusal that tells nothing");
}

// Whether load (an Outcome) took the file at path into the problem; a file it
// refuses must leave the problem as it was, with a fault that names the file.
template <class Load>
bool LoadedOrUntouched(Problem& problem, const std::string& path, Load load) {
  const std::string before = Snapshot(problem);
  const Outcome loaded = load();
  if (loaded) return true;
  FUZZ_CHECK(Snapshot(problem) == before, "a refused file changed the problem");
  CheckRefusal(loaded.error(), path);
  return false;
}

// Names and units as every reader must leave them: whole UTF-8 in memory,
// and within their byte limits in the encoding the problem's files take.
inline bool FitsField(const std::string& text, size_t limit, NameEncoding encoding) {
  const std::optional<std::string> stored = EncodeText(text, encoding);
  return IsValidUtf8(text) && stored && stored->size() <= limit;
}

}  // namespace fuzz

#pragma once
// Import of problems written in the plain-text ".pc" format of an older
// decision tool: criterion names ended by "NB.MOR.LINEAIRES", the numbers of
// linear pieces (their sign gives the direction), lines of maxima and minima
// (skipped), and one line per alternative with a 16-character name field.
#include <cstdio>
#include <string>
#include <vector>

#include "model/problem.h"
#include "port/fault.h"
#include "port/message_text.h"

inline constexpr const char* kPcEndOfCriteria = "NB.MOR.LINEAIRES";
inline constexpr const char* kPcMaxima = "MAX";
inline constexpr const char* kPcMinima = "MIN";
// A word is read in parts of at most this many characters, as a formatted
// read of a string into a buffer of 100 does.
inline constexpr int kPcMaxWordLength = 99;
inline constexpr int kPcNameField = 16;
// Counts are 16-bit in the problem file, so a larger problem could not be saved.
inline constexpr int kPcMaxCount = 32767;
// The most evaluations an import makes room for (a 256 MB table): a problem
// beyond it is refused before anything is allocated.
inline constexpr long long kPcMaxEvaluations = 64LL * 1024 * 1024;

inline constexpr const char* kPcCannotOpen = "Unable to open the file";
inline constexpr const char* kPcCannotRead = "Can't read the file";
inline constexpr const char* kPcNoMemory = kNoMemoryForData;

// Imports the ".pc" problem at path into problem: its criteria and
// alternatives replace problem's, its ranking and model are forgotten, also
// when the import fails (the fault says why; the criteria and alternatives are
// then left as they were). The program tells its faults as information.
[[nodiscard]] Outcome ImportPcProblem(Problem& problem, const std::string& path);

// Reads the file twice: a counting pass, then a filling pass into a problem
// made with the counted sizes. The problem takes the imported criteria and
// alternatives only when both passes succeeded.
class PcImporter {
 public:
  PcImporter(Problem* problem, const std::string& path);
  ~PcImporter();
  PcImporter(const PcImporter&) = delete;
  PcImporter& operator=(const PcImporter&) = delete;

  // The two passes; done, or the fault that refused the file.
  Outcome ReadFile();
  int ReadFilePC();
  int TakeCritsPC();
  int TakeBreaksPC();
  int ForceMinMaxPC();
  int TakeAlt();
  // 0 at the end of the file; otherwise one word, or its next part of
  // kPcMaxWordLength characters.
  int TakeText(std::string& buffer);
  // 1 with v when a number could be read; 0 otherwise (the fault is recorded).
  int TakeFloat(float& v);
  int TakeAltName(std::string& buffer);
  static void CutLastSpaces(const std::string& source, std::string& target);

 private:
  // One character as a text stream gives it: CR LF reads as a single LF.
  int NextChar();
  // Skips white space; true when a character other than white space follows.
  bool SkipWhiteSpace();
  bool Open();
  void Close();
  // Records the first fault of the pass with the line it lies on.
  void NoteFault(const std::string& what);
  // The refusal of a pass, with its first fault, if any.
  Fault CannotRead(const std::string& note = {}) const;

  Problem* Data;
  int CrN = 0;
  int AlN = 0;
  std::string FileName;
  std::FILE* f = nullptr;
  int Analyse = 1;
  // What the counting pass found; the filling pass never writes beyond it.
  int countedCrN_ = 0;
  int countedAlN_ = 0;
  Problem filled_;
  std::vector<std::string> critNames_;  // of the counting pass, for the messages
  std::string fault_;
};

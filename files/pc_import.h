#pragma once
// Import of problems written in the plain-text ".pc" format of an older
// decision tool: criterion names ended by "NB.MOR.LINEAIRES", the numbers of
// linear pieces (their sign gives the direction), lines of maxima and minima
// (skipped), and one line per alternative with a 16-character name field.
#include <cstdio>
#include <string>

class MAIN;

inline constexpr const char* kPcEndOfCriteria = "NB.MOR.LINEAIRES";
inline constexpr const char* kPcMaxima = "MAX";
inline constexpr const char* kPcMinima = "MIN";
// A longer word makes the file unreadable.
inline constexpr int kPcMaxWordLength = 99;
inline constexpr int kPcNameField = 16;
// Counts are 16-bit in the problem file, so a larger problem could not be saved.
inline constexpr int kPcMaxCount = 32767;

// Reads the file twice: a counting pass, then (after MAIN::Produce) a filling
// pass. status: 1 imported, 0 not (the messages are shown through Info).
class ReadPC {
 public:
  ReadPC(MAIN* problem, const std::string& path, int* status);
  ~ReadPC();
  ReadPC(const ReadPC&) = delete;
  ReadPC& operator=(const ReadPC&) = delete;

  int ReadFile();
  int ReadFilePC();
  int TakeCritsPC();
  int TakeBreaksPC();
  int ForceMinMaxPC();
  int TakeAlt();
  // 0 at the end of the file, or when the word is longer than kPcMaxWordLength.
  int TakeText(std::string& buffer);
  float TakeFloat();
  int TakeAltName(std::string& buffer);
  static void CutLastSpaces(const std::string& source, std::string& target);

 private:
  // One character as a text stream gives it: CR LF reads as a single LF.
  int NextChar();
  // Skips white space; true when a character other than white space follows.
  bool SkipWhiteSpace();
  bool Open();
  void Close();

  MAIN* Data;
  int CrN = 0;
  int AlN = 0;
  std::string FileName;
  std::FILE* f = nullptr;
  int Analyse = 1;
  // What the counting pass found; the filling pass never writes beyond it.
  int countedCrN_ = 0;
  int countedAlN_ = 0;
};

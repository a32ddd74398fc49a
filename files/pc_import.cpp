#include "files/pc_import.h"

#include <cctype>

#include "files/binary_io.h"
#include "model/problem.h"

namespace {

// Older files hold Windows-1252; a name is kept within what the problem file stores.
std::string ImportedName(const std::string& bytes) { return CutToBytes(DecodeFileText(bytes), kMaxNameLength); }

bool IsWhiteSpace(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)); }

}  // namespace

ReadPC::ReadPC(MAIN* problem, const std::string& path, int* status) : Data(problem), FileName(path) {
  CrN = AlN = 0;
  *status = ReadFile();
}

ReadPC::~ReadPC() { Close(); }

bool ReadPC::Open() {
  Close();
  f = std::fopen(FileName.c_str(), "rb");
  return f != nullptr;
}

void ReadPC::Close() {
  if (f) std::fclose(f);
  f = nullptr;
}

int ReadPC::ReadFile() {
  if (!Open()) {
    Info("Unable to open the file");
    return 0;
  }
  Analyse = 1;
  if (!ReadFilePC()) {
    Close();
    Info("Can't read the file");
    return 0;
  }
  countedCrN_ = CrN;
  countedAlN_ = AlN;
  if (!Data->Produce(CrN, AlN)) {
    Close();
    Info("Not enough memory for data");
    return 0;
  }
  Analyse = 0;
  CrN = AlN = 0;
  if (!Open()) {
    Info("Unable to open the file");
    return 0;
  }
  // A file that changed between the passes no longer matches the problem made for it.
  const int result = ReadFilePC() && CrN == countedCrN_ && AlN == countedAlN_;
  Close();
  return result;
}

int ReadPC::ReadFilePC() {
  if (!TakeCritsPC() || !TakeBreaksPC() || !ForceMinMaxPC()) return 0;
  while (TakeAlt()) {
    ++AlN;
    if (AlN > (Analyse ? kPcMaxCount : countedAlN_)) return 0;
  }
  return 1;
}

int ReadPC::TakeCritsPC() {
  std::string word;
  if (!TakeText(word)) return 0;
  for (;;) {
    if (!TakeText(word)) return 0;
    if (word == kPcEndOfCriteria) return 1;
    if (CrN >= (Analyse ? kPcMaxCount : countedCrN_)) return 0;
    if (!Analyse) Data->Crit[CrN].DefCrit(ImportedName(word));
    ++CrN;
  }
}

int ReadPC::TakeBreaksPC() {
  for (int i = 0; i < CrN; ++i) {
    if (!SkipWhiteSpace()) return 0;
    const float v = TakeFloat();
    // A criterion holds at most kMaxBreaks breakpoints; more could not be saved.
    if (v >= kMaxBreaks) return 0;
    if (!Analyse) {
      // The count of pieces is truncated toward zero; a cost criterion's negative
      // count leaves it with the two breakpoints it has.
      Data->Crit[i].SetBreaks(v > 0 ? static_cast<int>(v) + 1 : 1);
      Data->Crit[i].SetUtType(v >= 0 ? 1 : 0);
    }
  }
  return 1;
}

int ReadPC::ForceMinMaxPC() {
  std::string word;
  if (!TakeText(word) || word != kPcMaxima) return 0;
  for (int i = 0; i <= CrN; ++i)
    if (!TakeText(word)) return 0;
  if (word != kPcMinima) return 0;
  for (int i = 0; i < CrN; ++i)
    if (!TakeText(word)) return 0;
  return 1;
}

int ReadPC::TakeAlt() {
  if (std::feof(f)) return 0;
  std::string name;
  if (!TakeAltName(name)) return 0;
  // An alternative the counting pass did not see is read but not stored.
  const bool store = !Analyse && AlN < countedAlN_;
  if (store) Data->Alt[AlN].SetName(ImportedName(name));
  for (int j = 0; j < CrN; ++j) {
    const float v = TakeFloat();
    if (store) Data->Alt[AlN][j] = v;
  }
  return 1;
}

int ReadPC::NextChar() {
  const int c = std::fgetc(f);
  if (c != '\r') return c;
  const int next = std::fgetc(f);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, f);
  return c;
}

bool ReadPC::SkipWhiteSpace() {
  int c = NextChar();
  while (IsWhiteSpace(c)) c = NextChar();
  if (c == EOF) return false;
  std::ungetc(c, f);
  return true;
}

int ReadPC::TakeText(std::string& buffer) {
  if (!SkipWhiteSpace()) return 0;
  buffer.clear();
  int c = NextChar();
  for (; c != EOF && !IsWhiteSpace(c); c = NextChar()) {
    if (static_cast<int>(buffer.size()) == kPcMaxWordLength) return 0;
    buffer += static_cast<char>(c);
  }
  // The blank that ends a word stays in the file: it may end the line before a name field.
  if (c != EOF) std::ungetc(c, f);
  return 1;
}

float ReadPC::TakeFloat() {
  float v = 0;
  if (std::fscanf(f, "%f", &v) != 1) return 0;
  return v;
}

int ReadPC::TakeAltName(std::string& buffer) {
  int c = NextChar();
  while (c == ' ') c = NextChar();
  // The first character that is not a blank normally ends the previous line.
  if (c == EOF) return 0;
  std::string field;
  for (int i = 0; i < kPcNameField; ++i) {
    c = NextChar();
    if (c == EOF) return 0;
    if (c == 0) break;
    field += static_cast<char>(c);
  }
  CutLastSpaces(field, buffer);
  return 1;
}

void ReadPC::CutLastSpaces(const std::string& source, std::string& target) {
  target = source;
  if (source.size() >= 21) return;
  const size_t last = source.find_last_not_of(' ');
  // Short names keep their blanks; a field of blanks only is kept as it is.
  if (last == std::string::npos || last < 3) return;
  target = source.substr(0, last + 1);
}

int MAIN::TakeProblemPC(const std::string& path) {
  int status = 0;
  {
    ReadPC reader(this, path, &status);
  }
  KOROrd.Destroy();
  FuncOK = 0;
  return status;
}

#include "files/pc_import.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "files/binary_io.h"
#include "files/file_fault.h"
#include "files/file_text.h"

namespace {

// A name is kept as the file's bytes, within what the problem file stores,
// until the whole file is read: then all names are decoded together.
std::string ImportedName(const std::string& bytes) { return CutToBytes(bytes, kMaxNameLength); }

// A word checked for control characters on its own, before its file's encoding is known.
bool SafeAlone(std::string& word) {
  return MakeNameSafe(word, IsValidUtf8(word) ? NameEncoding::kUtf8 : NameEncoding::kWindows1252);
}

bool IsWhiteSpace(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)); }

// A piece count gives one breakpoint more than its magnitude, within what a
// criterion holds: 2 to kMaxBreaks.
int BreaksForPieces(float pieces) {
  const float magnitude = std::fabs(pieces);
  if (magnitude >= kMaxBreaks - 1) return kMaxBreaks;
  const int breaks = static_cast<int>(magnitude) + 1;
  return breaks < 2 ? 2 : breaks;
}

// The number (from 1) and the text of the line of path that holds offset, the
// text cut to a length a message can show.
constexpr size_t kShownLine = 160;
std::string LineAt(const std::string& path, long offset) {
  InputFile file = OpenForReading(path, read_cap::kPc);
  if (!file || offset < 0) return {};
  int number = 1;
  std::string line;
  for (long at = 0; at < offset; ++at) {
    const int c = std::fgetc(file.get());
    if (c == EOF) break;
    if (c == '\n') {
      ++number;
      line.clear();
    } else if (c != '\r' && line.size() < kShownLine) {
      line += static_cast<char>(c);
    }
  }
  for (int c = std::fgetc(file.get()); c != EOF && c != '\n' && c != '\r' && line.size() < kShownLine;
       c = std::fgetc(file.get()))
    line += static_cast<char>(c);
  return FormatMessage("line %d: %s", number, ShortenedValue(DisplayText(line)).c_str());
}

}  // namespace

PcImporter::PcImporter(Problem* problem, const std::string& path) : Data(problem), FileName(path) {}

PcImporter::~PcImporter() { Close(); }

bool PcImporter::Open() {
  Close();
  f = OpenForReading(FileName, read_cap::kPc).release();
  return f != nullptr;
}

void PcImporter::Close() {
  if (f) std::fclose(f);
  f = nullptr;
}

Outcome PcImporter::ReadFile() {
  CrN = AlN = 0;
  if (!Open()) return OpenFault(kPcCannotOpen, FileName, read_cap::kPc);
  Analyse = 1;
  if (!ReadFilePC()) {
    Close();
    return CannotRead();
  }
  countedCrN_ = CrN;
  countedAlN_ = AlN;
  if (static_cast<long long>(CrN) * AlN > kPcMaxEvaluations || !filled_.Produce(CrN, AlN)) {
    Close();
    Fault fault;
    fault.kind = FaultKind::NoMemory;
    fault.path = FileName;
    fault.message = kPcNoMemory;
    fault.text = std::string(kPcNoMemory) + "\n" + FileName;
    return fault;
  }
  Analyse = 0;
  CrN = AlN = 0;
  if (!Open()) {
    Fault fault = OpenFault(kPcCannotOpen, FileName, read_cap::kPc);
    fault.cause = "The file could not be opened again for its second reading.";
    fault.text = std::string(kPcCannotOpen) + "\n" + FileName + "\n" + fault.cause;
    return fault;
  }
  // A file that changed between the passes no longer matches the problem made for it.
  const int result = ReadFilePC() && CrN == countedCrN_ && AlN == countedAlN_;
  Close();
  if (!result) return CannotRead("The file changed between its two readings.");
  std::vector<std::string*> names;
  for (int j = 0; j < filled_.criterionCount; ++j) names.push_back(&filled_.criteria[j].CritName);
  for (int i = 0; i < filled_.alternativeCount; ++i) names.push_back(&filled_.alternatives[i].Name);
  const std::optional<NameEncoding> encoding = DecodeFileTexts(names);
  if (!encoding) return CannotRead(ControlCharacterMessage("A name of the file"));
  filled_.nameEncoding = *encoding;
  Data->AdoptContents(filled_);
  return Done{};
}

int PcImporter::ReadFilePC() {
  if (!TakeCritsPC() || !TakeBreaksPC() || !ForceMinMaxPC()) return 0;
  for (;;) {
    const int taken = TakeAlt();
    if (taken <= 0) return taken == 0;
    ++AlN;
    if (AlN > (Analyse ? kPcMaxCount : countedAlN_)) return 0;
  }
}

int PcImporter::TakeCritsPC() {
  std::string word;
  if (!TakeText(word)) {
    NoteFault("the file is empty");
    return 0;
  }
  for (;;) {
    if (!TakeText(word)) {
      NoteFault(FormatMessage("not a PC problem file: no %s ends the names of the criteria", kPcEndOfCriteria));
      return 0;
    }
    if (word == kPcEndOfCriteria) return 1;
    if (CrN >= (Analyse ? kPcMaxCount : countedCrN_)) return 0;
    if (word.find('\0') != std::string::npos) {
      fault_ = "not a PC problem file (it holds NUL bytes, which no text holds)";
      return 0;
    }
    if (!SafeAlone(word)) {
      fault_ = ControlCharacterMessage(FormatMessage("The name of criterion %d", CrN + 1));
      return 0;
    }
    if (Analyse) critNames_.push_back(word);
    else filled_.criteria[CrN].Define(ImportedName(word));
    ++CrN;
  }
}

int PcImporter::TakeBreaksPC() {
  for (int i = 0; i < CrN; ++i) {
    if (!SkipWhiteSpace()) {
      NoteFault("the file ends before the piece count of every criterion");
      return 0;
    }
    float v = 0;
    if (!TakeFloat(v)) return 0;
    if (!std::isfinite(v)) {
      NoteFault("the piece count of criterion " + QuotedValue(DisplayText(critNames_[i])) + " is not a number");
      return 0;
    }
    if (!Analyse) {
      filled_.criteria[i].SetBreaks(BreaksForPieces(v));
      filled_.criteria[i].SetDirection(v >= 0 ? 1 : 0);
    }
  }
  return 1;
}

int PcImporter::ForceMinMaxPC() {
  std::string word;
  if (!TakeText(word) || word != kPcMaxima) {
    NoteFault(FormatMessage("%s does not follow the piece counts", kPcMaxima));
    return 0;
  }
  for (int i = 0; i <= CrN; ++i)
    if (!TakeText(word)) {
      NoteFault("the file ends inside the maxima");
      return 0;
    }
  if (word != kPcMinima) {
    NoteFault(FormatMessage("%s does not follow the %d maxima", kPcMinima, CrN));
    return 0;
  }
  for (int i = 0; i < CrN; ++i)
    if (!TakeText(word)) {
      NoteFault("the file ends inside the minima");
      return 0;
    }
  return 1;
}

// 1 for an alternative read, 0 at the end of the records, -1 for a record
// that cannot be read (the file is refused).
int PcImporter::TakeAlt() {
  if (std::feof(f)) return 0;
  std::string name;
  if (!TakeAltName(name)) return 0;
  if (!SafeAlone(name)) {
    fault_ = ControlCharacterMessage(FormatMessage("The name of alternative %d", AlN + 1));
    return -1;
  }
  // An alternative the counting pass did not see is read but not stored.
  const bool store = !Analyse && AlN < countedAlN_;
  if (store) filled_.alternatives[AlN].SetName(ImportedName(name));
  for (int j = 0; j < CrN; ++j) {
    float v = 0;
    if (!TakeFloat(v)) return -1;
    if (!std::isfinite(v)) {
      NoteFault("a value of alternative " + QuotedValue(DisplayText(name)) + " is not a number");
      return -1;
    }
    if (store) filled_.alternatives[AlN][j] = v;
  }
  return 1;
}

int PcImporter::NextChar() {
  const int c = std::fgetc(f);
  if (c != '\r') return c;
  const int next = std::fgetc(f);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, f);
  return c;
}

bool PcImporter::SkipWhiteSpace() {
  int c = NextChar();
  while (IsWhiteSpace(c)) c = NextChar();
  if (c == EOF) return false;
  std::ungetc(c, f);
  return true;
}

int PcImporter::TakeText(std::string& buffer) {
  if (!SkipWhiteSpace()) return 0;
  buffer.clear();
  int c = NextChar();
  for (; c != EOF && !IsWhiteSpace(c); c = NextChar()) {
    buffer += static_cast<char>(c);
    if (static_cast<int>(buffer.size()) == kPcMaxWordLength) return 1;
  }
  // The blank that ends a word stays in the file: it may end the line before a name field.
  if (c != EOF) std::ungetc(c, f);
  return 1;
}

int PcImporter::TakeFloat(float& v) {
  const long at = std::ftell(f);
  if (std::fscanf(f, "%f", &v) == 1) return 1;
  NoteFault("a number is missing or cannot be read");
  // The fault lies after the blanks the read skipped.
  if (std::feof(f)) return 0;
  long offset = at;
  std::fseek(f, at, SEEK_SET);
  for (int c = std::fgetc(f); IsWhiteSpace(c); c = std::fgetc(f)) ++offset;
  fault_ += "\n" + LineAt(FileName, offset);
  return 0;
}

void PcImporter::NoteFault(const std::string& what) {
  if (fault_.empty()) fault_ = what;
}

Fault PcImporter::CannotRead(const std::string& note) const {
  Fault fault;
  fault.kind = FaultKind::Malformed;
  fault.path = FileName;
  fault.cause = note.empty() ? fault_ : note;
  fault.message = kPcCannotRead;
  // The words, the file, then why.
  fault.text = std::string(kPcCannotRead) + "\n" + FileName;
  if (!fault.cause.empty()) fault.text += "\n" + fault.cause;
  return fault;
}

int PcImporter::TakeAltName(std::string& buffer) {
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

void PcImporter::CutLastSpaces(const std::string& source, std::string& target) {
  target = source;
  if (source.size() >= 21) return;
  const size_t last = source.find_last_not_of(' ');
  // Short names keep their blanks; a field of blanks only is kept as it is.
  if (last == std::string::npos || last < 3) return;
  target = source.substr(0, last + 1);
}

Outcome ImportPcProblem(Problem& problem, const std::string& path) {
  Outcome imported = PcImporter(&problem, path).ReadFile();
  problem.ranking.Destroy();
  problem.modelAccepted = 0;
  return imported;
}

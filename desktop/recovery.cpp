/*
 * Keeps unsaved work as sibling files that share one base name: the work, a text note and a lock.
 * RecoveryCopy::Write takes the lock on first use, then writes the work and after it the note; the
 * lock stays held until Remove or destruction. LeftRecoveries goes the other way: it groups the
 * files of a folder by base name, skips those whose lock is held and returns those whose note
 * parses. The note is key=value text, which NoteText writes and ReadNote checks key by key.
 */
#include "desktop/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "files/atomic_file.h"
#include "solver/fitted_model.h"

namespace {

constexpr const char* kWorkSuffix = ".xml";
constexpr const char* kNoteSuffix = ".info";
constexpr const char* kLockSuffix = ".lock";
// ReadNote compares the first line with this tag exactly. Changing it makes the notes already on
// disk unreadable, and LeftRecoveries deletes a copy whose note it cannot read.
constexpr const char* kNoteTag = "korplus recovery 1";
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The state folder of the XDG base directories; the tests' own in test mode.
QString StateHome() {
  const QString set = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative value is ignored, since it would make the folder depend on the working directory.
  if (!set.isEmpty() && QDir::isAbsolutePath(set)) return set;
  if (QStandardPaths::isTestModeEnabled()) return QDir::homePath() + QStringLiteral("/.qttest/state");
  return QDir::homePath() + QStringLiteral("/.local/state");
}

// The folder, made when it is missing, open to its owner alone.
bool MakePrivateFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  // Runs for a folder that already existed too, so wider permissions are narrowed again.
  return ::chmod(Local(folder).c_str(), kPrivateFolder) == 0;
}

// The file exists, created with the owner's read and write alone when it did
// not: the crash-safe writer keeps the mode a target already has.
bool MakePrivateFile(const QString& path) {
  // O_EXCL with the mode creates the file private from its first moment. A file already there
  // gives EEXIST, which counts as success and leaves its mode alone.
  const int fd = ::open(Local(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  return errno == EEXIST;
}

bool WriteText(const QString& path, const std::string& text) {
  AtomicFile out(Local(path));
  if (!out.get()) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
  // Commit is reached only when every byte was accepted; a short write returns false without it.
  return written && out.Commit();
}

bool ReadText(const QString& path, std::string& text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A note is a few lines; anything much larger is not one.
  constexpr qint64 kMaxNote = 64 * 1024;
  if (file.size() > kMaxNote) return false;
  text = file.readAll().toStdString();
  return true;
}

// Whether a running program holds the lock of the copy.
bool LockHeld(const QString& lockFile) {
  const int fd = ::open(Local(lockFile).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // Only EWOULDBLOCK means that another open holds the lock; a missing lock file or any other
  // error counts as not held. When the lock is free, this test takes it for a moment and the close
  // gives it back.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void RemoveCopyFiles(const QString& base) {
  for (const char* suffix : {kWorkSuffix, kNoteSuffix, kLockSuffix}) QFile::remove(base + QString::fromLatin1(suffix));
}

// Paths go into the note percent-encoded: a name may hold any byte but "/".
std::string Encoded(const std::string& text) {
  // Line breaks and "=" are encoded too, so a path cannot break the note's line format: "a b=1"
  // becomes "a%20b%3D1".
  return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}
std::string Decoded(const std::string& text) {
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

// A float by its bits, so that it reads back exactly.
std::string Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // For example, 0.5f has the bits 0x3F000000 and is written as 1056964608.
  return std::to_string(bits);
}
bool FromBits(const std::string& text, float& value) {
  char* end = nullptr;
  const unsigned long bits = std::strtoul(text.c_str(), &end, 10);
  // The whole text must be a number: "" stops at its start and "12x" leaves a rest, so both fail
  // and value stays untouched.
  if (end == text.c_str() || *end) return false;
  const auto narrow = static_cast<std::uint32_t>(bits);
  std::memcpy(&value, &narrow, sizeof value);
  return true;
}

// The prefix keeps the two option sets apart, as in "fit.mode" and "solve.mode", and GetOptions
// must look up the same keys. Enums are stored as numbers, so reordering their enumerators changes
// what existing notes mean.
void PutOptions(std::ostringstream& out, const char* prefix, const SolveOptions& o) {
  out << prefix << "concave=" << o.concave << '\n'
      << prefix << "ideal=" << o.ideal << '\n'
      << prefix << "antiIdeal=" << o.antiIdeal << '\n'
      << prefix << "sound=" << o.sound << '\n'
      << prefix << "mode=" << static_cast<int>(o.mode) << '\n'
      << prefix << "threshold=" << Bits(o.threshold) << '\n'
      << prefix << "engine=" << static_cast<int>(o.engine) << '\n'
      << prefix << "compensation=" << o.compensation << '\n';
}

bool Number(const std::map<std::string, std::string>& values, const std::string& key, long long& number) {
  const auto it = values.find(key);
  if (it == values.end()) return false;
  char* end = nullptr;
  number = std::strtoll(it->second.c_str(), &end, 10);
  // Negative numbers pass here, so callers check the range themselves.
  return end != it->second.c_str() && !*end;
}

bool Flag(const std::map<std::string, std::string>& values, const std::string& key, bool& flag) {
  long long number = 0;
  if (!Number(values, key, number) || (number != 0 && number != 1)) return false;
  flag = number != 0;
  return true;
}

bool GetOptions(const std::map<std::string, std::string>& values, const std::string& prefix, SolveOptions& o) {
  long long mode = 0, engine = 0;
  const auto threshold = values.find(prefix + "threshold");
  // The chain stops at the first failure, so o may be left half filled; ReadNote therefore passes
  // a local note. The test against end() must come before threshold is dereferenced.
  const bool read = Flag(values, prefix + "concave", o.concave) && Flag(values, prefix + "ideal", o.ideal) &&
                    Flag(values, prefix + "antiIdeal", o.antiIdeal) && Flag(values, prefix + "sound", o.sound) &&
                    Flag(values, prefix + "compensation", o.compensation) && Number(values, prefix + "mode", mode) &&
                    Number(values, prefix + "engine", engine) && threshold != values.end() &&
                    FromBits(threshold->second, o.threshold);
  // The casts below need numbers within the enums. An enumerator added after Intensities or
  // Library is refused until its bound here moves.
  if (!read || mode < 0 || mode > static_cast<int>(ThresholdMode::Intensities) || engine < 0 ||
      engine > static_cast<int>(EngineKind::Library))
    return false;
  o.mode = static_cast<ThresholdMode>(mode);
  o.engine = static_cast<EngineKind>(engine);
  return true;
}

}  // namespace

QString RecoveryFolder() { return StateHome() + QStringLiteral("/korplus/recovery"); }

std::string NoteText(const RecoveryNote& note) {
  std::ostringstream out;
  out << kNoteTag << '\n'
      << "problem=" << Encoded(note.problemFile) << '\n'
      << "ranking=" << Encoded(note.rankingFile) << '\n'
      << "model=" << Encoded(note.modelFile) << '\n'
      << "format=" << static_cast<int>(note.format) << '\n'
      << "status=" << static_cast<int>(note.status) << '\n';
  PutOptions(out, "fit.", note.fitOptions);
  PutOptions(out, "solve.", note.solveOptions);
  out << "saved.problem=" << note.saved.problem << '\n'
      << "saved.ranking=" << note.saved.ranking << '\n'
      << "saved.model=" << note.saved.model << '\n';
  return out.str();
}

bool ReadNote(const std::string& text, RecoveryNote& note) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kNoteTag) return false;
  std::map<std::string, std::string> values;
  while (std::getline(in, line)) {
    // Splits at the first "="; a line without one, even a blank one, rejects the whole note.
    // Through the map, line order does not matter, a repeated key keeps its last value and unknown
    // keys are ignored.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  // Filled on the side and copied at the end, so a failure leaves the caller's note unchanged.
  RecoveryNote read;
  for (const auto& [key, field] : {std::pair{"problem", &read.problemFile}, std::pair{"ranking", &read.rankingFile},
                                   std::pair{"model", &read.modelFile}}) {
    const auto it = values.find(key);
    // An empty path still needs its key: "problem=" reads back as "", but a missing line fails.
    if (it == values.end()) return false;
    *field = Decoded(it->second);
  }
  long long format = 0, status = 0;
  if (!Number(values, "format", format) || format < 0 || format > static_cast<int>(WorkFormat::kImported)) return false;
  if (!Number(values, "status", status) || status < 0 || status > static_cast<int>(ModelStatus::Loaded)) return false;
  read.format = static_cast<WorkFormat>(format);
  read.status = static_cast<ModelStatus>(status);
  if (!GetOptions(values, "fit.", read.fitOptions) || !GetOptions(values, "solve.", read.solveOptions)) return false;
  for (const auto& [key, digest] : {std::pair{"saved.problem", &read.saved.problem},
                                    std::pair{"saved.ranking", &read.saved.ranking},
                                    std::pair{"saved.model", &read.saved.model}}) {
    const auto it = values.find(key);
    if (it == values.end()) return false;
    // Parsed as unsigned, because Number would clamp anything above the signed 64-bit maximum.
    char* end = nullptr;
    *digest = std::strtoull(it->second.c_str(), &end, 10);
    if (end == it->second.c_str() || *end) return false;
  }
  note = read;
  return true;
}

RecoveryCopy::RecoveryCopy(const QString& folder) : folder_(folder) {}

RecoveryCopy::~RecoveryCopy() {
  // The files stay: a copy of unsaved work outlives the program that wrote it
  // until the work is saved or dropped (Remove).
  if (lock_ >= 0) ::close(lock_);
}

bool RecoveryCopy::Open() {
  // Later writes keep the same name and lock, and so replace the same files.
  if (lock_ >= 0) return true;
  if (!MakePrivateFolder(folder_)) return false;
  // One name per document and run: the process and the moment it first wrote.
  const QString name = QStringLiteral("work-%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QDateTime::currentMSecsSinceEpoch());
  const QString base = QDir(folder_).filePath(name);
  const int fd = ::open(Local(base + QString::fromLatin1(kLockSuffix)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC,
                        kPrivateFile);
  if (fd < 0) return false;
  // Two documents that start in the same millisecond get the same name. The second fails here, as
  // flock treats each open separately, and its next Write tries a new name.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  // Set together and only once the lock is held, so lock_ >= 0 implies a valid base_.
  lock_ = fd;
  base_ = base;
  return true;
}

bool RecoveryCopy::Write(Problem& problem, const FittedModel& fit, const RecoveryNote& note) {
  if (!Open()) return false;
  const QString work = base_ + QString::fromLatin1(kWorkSuffix);
  const QString noteFile = base_ + QString::fromLatin1(kNoteSuffix);
  // Both files exist with private permissions before any content is written to them.
  if (!MakePrivateFile(work) || !MakePrivateFile(noteFile)) return false;
  // The work goes first: a first write cut short here leaves an empty note, which ReadNote
  // refuses.
  if (!WriteRecoveryCopy(problem, Local(work), fit)) return false;
  work_ = work;
  return WriteText(noteFile, NoteText(note));
}

void RecoveryCopy::Remove() {
  // Without the lock base_ is empty and there is nothing to delete.
  if (lock_ < 0) return;
  // Deleted while the lock is still held, so LeftRecoveries in another program does not take the
  // copy for an abandoned one. A later Write starts afresh under a new name.
  RemoveCopyFiles(base_);
  ::close(lock_);
  lock_ = -1;
  base_.clear();
  work_.clear();
}

std::vector<LeftRecovery> LeftRecoveries(const QString& folder) {
  std::vector<LeftRecovery> left;
  const QDir dir(folder);
  QStringList bases;
  for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("work-*")}, QDir::Files)) {
    // Drops the last extension, so work-12-345.xml, work-12-345.info and work-12-345.lock give one
    // base.
    const QString base = dir.filePath(file.completeBaseName());
    if (!bases.contains(base)) bases << base;
  }
  for (const QString& base : bases) {
    // Must come before the checks below, which would delete the files of a running program caught
    // between its two writes.
    if (LockHeld(base + QString::fromLatin1(kLockSuffix))) continue;
    const QFileInfo work(base + QString::fromLatin1(kWorkSuffix));
    std::string text;
    LeftRecovery copy;
    if (!work.isFile() || !ReadText(base + QString::fromLatin1(kNoteSuffix), text) || !ReadNote(text, copy.note)) {
      // Half a copy: its program was killed between the two files.
      RemoveCopyFiles(base);
      continue;
    }
    copy.base = base;
    copy.workFile = work.filePath();
    copy.written = work.lastModified();
    left.push_back(copy);
  }
  // Compares the work files' modification times; the order of equal times is unspecified.
  std::sort(left.begin(), left.end(), [](const LeftRecovery& a, const LeftRecovery& b) { return a.written > b.written; });
  return left;
}

void ForgetRecovery(const LeftRecovery& copy) { RemoveCopyFiles(copy.base); }

QString RestoreQuestion(const LeftRecovery& copy) {
  const QString file = copy.note.problemFile.empty()
                           ? QStringLiteral("a new problem")
                           : QFileInfo(QString::fromStdString(copy.note.problemFile)).fileName();
  const bool today = copy.written.date() == QDate::currentDate();
  const QString when = copy.written.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("d MMM yyyy, HH:mm"));
  // Both arguments go in at once, so a "%2" inside the file name is not replaced by the time.
  return QStringLiteral("KOR+ closed without saving %1. Restore the work of %2?").arg(file, when);
}

#pragma once
// Recovery copies of unsaved work. While a document holds changes that are not
// saved, it keeps a copy of the whole work (one XMCDA file) in the recovery
// folder, $XDG_STATE_HOME/korplus/recovery (by default
// ~/.local/state/korplus/recovery), readable by the user alone. A note beside
// it says which files the work belongs to; a lock held while the program runs
// tells a copy whose program is gone from one that is still being written.
// The next start offers every copy left behind.
#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

#include "desktop/document_files.h"
#include "desktop/work_digest.h"
#include "model/model_status.h"
#include "solver/solve_options.h"

class Problem;
struct FittedModel;

// The folder of the recovery copies.
QString RecoveryFolder();

// What a copy says about the work it holds.
struct RecoveryNote {
  std::string problemFile;  // the files the work was read from or saved to ("" for none)
  std::string rankingFile;
  std::string modelFile;
  WorkFormat format = WorkFormat::kKor;
  // How the model came about and the options it was fitted with: an XMCDA
  // file keeps the functions and the threshold, not these.
  ModelStatus status = ModelStatus::None;
  SolveOptions fitOptions;
  SolveOptions solveOptions;  // the options the next solve starts from
  // What was last read or saved of each part, so that a restored work is
  // unsaved exactly where it was.
  WorkDigest saved;
  bool operator==(const RecoveryNote&) const = default;
};

// The copy of one running document. It is written on request and removed
// when the work is saved or dropped; a crash leaves it for the next start.
class RecoveryCopy {
 public:
  explicit RecoveryCopy(const QString& folder = RecoveryFolder());
  ~RecoveryCopy();
  RecoveryCopy(const RecoveryCopy&) = delete;
  RecoveryCopy& operator=(const RecoveryCopy&) = delete;

  // Writes the work and its note; false when it could not (nothing is said).
  bool Write(Problem& problem, const FittedModel& fit, const RecoveryNote& note);
  // Removes the copy, its note and its lock.
  void Remove();
  // The XMCDA file of the copy ("" before the first write).
  const QString& WorkFile() const { return work_; }

 private:
  bool Open();

  QString folder_;
  QString base_;  // the folder and the copy's name, without extension
  QString work_;
  int lock_ = -1;
};

// A copy that a program which is no longer running left behind.
struct LeftRecovery {
  QString base;
  QString workFile;
  RecoveryNote note;
  QDateTime written;  // when the copy was last written
};

// The copies left behind, the newest first. Copies without a note (a crash
// between the two files) are removed on the way.
std::vector<LeftRecovery> LeftRecoveries(const QString& folder = RecoveryFolder());
// Removes a copy left behind, once restored or declined.
void ForgetRecovery(const LeftRecovery& copy);

// The question the next start asks about it:
// "KOR+ closed without saving flat.kor. Restore the work of 14:32?"
QString RestoreQuestion(const LeftRecovery& copy);

// The note as the file keeps it, and back; false for a note that cannot be read.
std::string NoteText(const RecoveryNote& note);
bool ReadNote(const std::string& text, RecoveryNote& note);

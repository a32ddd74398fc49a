/*
 * Runs an edit between two snapshots of the work and pushes both onto the undo stack when they
 * differ. Record, RecordModel and AcceptModel end in Push, which also settles the stale flag;
 * edits of the functions alone end in PushFunctions with a smaller snapshot. Both go on to
 * AfterChange, which compares the work with the digest in saved_, sends the signals and arms the
 * recovery timer. Loading and saving move saved_ part by part through MarkSaved, while Replace
 * starts over with a cleared stack.
 */
#include "desktop/problem_document.h"

#include <QFileInfo>
#include <QStringList>
#include <filesystem>

#include "desktop/recovery.h"
#include "desktop/undo_step.h"

namespace {

// A recovery copy follows the last change within this time.
constexpr int kRecoveryDelayMs = 5000;

QString NameOf(const std::string& path) { return QString::fromStdString(std::filesystem::path(path).filename().string()); }

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& items) {
  if (items.size() <= 1) return items.join(QString());
  return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// Equal names need no look at the disk; otherwise equivalent recognises two spellings of one file.
// When it fails, as for an empty path, it gives false and the files count as different.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

bool IsXmcdaName(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0;
}

}  // namespace

ProblemDocument::State ProblemDocument::State::Of(const ProblemDocument& document) {
  return {ProblemSnapshot::Of(document.problem_), document.problem_.useIntensities, document.fit_, document.stale_};
}

// SetStale comes last, so a listener to modelStaleChanged already sees the restored problem and
// fit.
void ProblemDocument::State::RestoreInto(ProblemDocument& document) const {
  problem.RestoreInto(document.problem_);
  document.problem_.useIntensities = useIntensities;
  document.fit_ = fit;
  document.SetStale(stale);
}

// Touches neither fit_ nor stale_: undoing a reshaped function leaves how the model was fitted as
// it is.
void ProblemDocument::FunctionsOf::RestoreInto(ProblemDocument& document) const {
  functions.RestoreInto(document.problem_);
}

ProblemDocument::ProblemDocument(QObject* parent) : QObject(parent), recovery_(std::make_unique<RecoveryCopy>()) {
  setObjectName(QStringLiteral("problemDocument"));
  stack_.setObjectName(QStringLiteral("undoStack"));
  recoveryTimer_.setSingleShot(true);
  recoveryTimer_.setInterval(kRecoveryDelayMs);
  connect(&recoveryTimer_, &QTimer::timeout, this, &ProblemDocument::WriteRecovery);
  // The baseline is the digest of the still empty problem, so a new document does not count as
  // modified.
  saved_ = DigestOf(problem_);
}

ProblemDocument::~ProblemDocument() {
  // A document that goes away in order leaves nothing to recover: only a
  // crash keeps the copy for the next start.
  recovery_->Remove();
}

QString ProblemDocument::ShownName() const { return fileName_.empty() ? QString() : NameOf(fileName_); }

FittedModel ProblemDocument::CurrentModel() {
  if (!HasModel()) return {};
  return ModelWithFunctionsOf(fit_, problem_);
}

QString ProblemDocument::UnsavedText() const {
  QStringList parts;
  if (unsaved_.problem) parts << tr("the problem");
  if (unsaved_.ranking) parts << tr("the ranking");
  if (unsaved_.model) parts << tr("the model");
  if (parts.isEmpty()) return {};
  QString text = Listed(parts);
  if (!fileName_.empty()) text += QStringLiteral(" of ") + ShownName();
  text += parts.size() == 1 ? tr(" is not saved.") : tr(" are not saved.");
  text[0] = text[0].toUpper();
  return text;
}

// The state and digest must be taken before change runs, since Push finds out what happened by
// comparing them with the work afterwards.
bool ProblemDocument::Record(const QString& text, const std::function<void()>& change) {
  State before = State::Of(*this);
  const WorkDigest digest = DigestOf(problem_);
  const bool hadModel = HasModel();
  change();
  return Push(text, std::move(before), digest, hadModel);
}

bool ProblemDocument::RecordModel(const QString& text, const std::function<void(FittedModel& fit)>& change) {
  State before = State::Of(*this);
  const WorkDigest digest = DigestOf(problem_);
  const bool hadModel = HasModel();
  change(fit_);
  return Push(text, std::move(before), digest, hadModel);
}

bool ProblemDocument::AcceptModel(const FittedModel& model, const std::optional<std::vector<float>>& intensities) {
  return RecordModel(tr("Accept model"), [&](FittedModel& fit) {
    if (intensities) {
      ReferenceRanking& ranking = problem_.ranking;
      // The shorter of the two lengths bounds the copy: with 4 entries and 3 intensities, the
      // fourth entry keeps the value it had.
      const int n = std::min(ranking.entryCount, static_cast<int>(intensities->size()));
      for (int k = 0; k < n; ++k) ranking.intensity[k] = (*intensities)[static_cast<size_t>(k)];
      ranking.intensitiesOn = 1;
    }
    // The ranking files keep whether the ranking is solved from its intensities.
    problem_.useIntensities = model.options.mode == ThresholdMode::Intensities ? 1 : 0;
    AdoptModel(problem_, model);
    fit = model;
  });
}

bool ProblemDocument::Push(const QString& text, State before, const WorkDigest& digestBefore, bool hadModel) {
  // An edit that takes the accepted model away leaves it in sight as out of
  // date; one that brings a model ends that.
  const bool previousStale = stale_;
  if (HasModel())
    stale_ = false;
  else if (hadModel)
    stale_ = true;
  // Taken after stale_ is settled, so that the flag is part of the step and a redo brings it back
  // too.
  State after = State::Of(*this);
  if (after == before) {
    stale_ = previousStale;
    return false;
  }
  const WorkDigest digest = DigestOf(problem_);
  // The digests tell which parts the edit touched. The fit is compared as well, so a model fitted
  // in another way counts as a model change even if its digest is the same.
  const bool data = digest.problem != digestBefore.problem || digest.ranking != digestBefore.ranking;
  const bool model = digest.model != digestBefore.model || !(after.fit == before.fit);
  // The stack owns the step. Its callback asks for all the signals, because a whole state is put
  // back, while the direct call below names the parts this edit changed.
  stack_.push(new StateStep<State, ProblemDocument>(text, kNoMerge, *this, std::move(before), std::move(after), [this] {
    AfterChange(true, true, true);
  }));
  if (stale_ != previousStale) emit modelStaleChanged(stale_);
  // A change that shows in neither the digests nor the fit, such as one of useIntensities alone
  // might be, is reported as data, so at least one of edited and modelChanged goes out.
  AfterChange(data || !model, model, false);
  return true;
}

bool ProblemDocument::RecordFunctions(const QString& text, const std::function<void()>& change, int mergeKey) {
  FunctionSnapshot before = FunctionSnapshot::Of(problem_);
  change();
  return PushFunctions(text, std::move(before), mergeKey);
}

bool ProblemDocument::RecordFunctionsMade(const QString& text, FunctionSnapshot before, int mergeKey) {
  return PushFunctions(text, std::move(before), mergeKey);
}

// Compares function snapshots only, so change must leave the rest of the problem alone: anything
// else it altered would not come back on undo. The signals leave out edited for the same reason.
bool ProblemDocument::PushFunctions(const QString& text, FunctionSnapshot before, int mergeKey) {
  FunctionSnapshot after = FunctionSnapshot::Of(problem_);
  if (after == before) return false;
  stack_.push(new StateStep<FunctionsOf, ProblemDocument>(text, mergeKey, *this, {std::move(before)},
                                                          {std::move(after)}, [this] { AfterChange(false, true, true); }));
  AfterChange(false, true, false);
  return true;
}

void ProblemDocument::AfterChange(bool data, bool model, bool restoredState) {
  // Comes before the signals so that listeners reading Unsaved() or Modified() get the new answer;
  // ScheduleRecovery at the end relies on it as well.
  UpdateUnsaved();
  if (data) emit edited();
  if (model) emit modelChanged();
  if (restoredState) emit restored();
  emit changed();
  ScheduleRecovery();
}

void ProblemDocument::SetStale(bool stale) {
  if (stale_ == stale) return;
  stale_ = stale;
  emit modelStaleChanged(stale);
}

void ProblemDocument::SetFileName(const std::string& path) {
  if (fileName_ == path) return;
  fileName_ = path;
  emit fileNameChanged(QString::fromStdString(path));
}

void ProblemDocument::UpdateUnsaved() {
  const WorkDigest now = DigestOf(problem_);
  const WorkParts unsaved{now.problem != saved_.problem, now.ranking != saved_.ranking, now.model != saved_.model};
  if (unsaved == unsaved_) return;
  const bool was = unsaved_.Any();
  unsaved_ = unsaved;
  // Signals only when the overall answer flips: if the ranking is unsaved and the model becomes so
  // too, unsaved_ changes but modifiedChanged stays silent.
  if (was != unsaved_.Any()) emit modifiedChanged(unsaved_.Any());
}

// Moves the baseline of the named parts to what the work holds now; the others keep theirs and
// stay unsaved if they differ. The stack is marked clean only when no part is left unsaved.
void ProblemDocument::MarkSaved(bool problem, bool ranking, bool model) {
  const WorkDigest now = DigestOf(problem_);
  if (problem) saved_.problem = now.problem;
  if (ranking) saved_.ranking = now.ranking;
  if (model) saved_.model = now.model;
  UpdateUnsaved();
  if (!Modified()) stack_.setClean();
  ScheduleRecovery();
}

void ProblemDocument::Replace(Problem& read, const WorkFiles& files, const FittedModel& fit) {
  ProblemSnapshot::Of(read).RestoreInto(problem_);
  problem_.useIntensities = read.useIntensities;
  // A fit is kept only with an accepted model, whatever the caller passed.
  fit_ = problem_.modelAccepted ? fit : FittedModel{};
  // The old steps hold states of the previous work, and undoing one would bring that work back.
  stack_.clear();
  format_ = files.format;
  rankingFile_ = files.ranking;
  modelFile_ = files.model;
  FollowIntensities();
  SetStale(false);
  SetFileName(files.problem);
  // The new baseline has to be in place before UpdateUnsaved, which would otherwise compare the
  // new work with the old files.
  saved_ = DigestOf(problem_);
  UpdateUnsaved();
  stack_.setClean();
  emit replaced();
  emit changed();
  ScheduleRecovery();
}

// Changes the mode only where it contradicts the problem: with useIntensities at 0, Intensities
// becomes Automatic, but another mode the user chose is kept.
void ProblemDocument::FollowIntensities() {
  if (problem_.useIntensities)
    options_.mode = ThresholdMode::Intensities;
  else if (options_.mode == ThresholdMode::Intensities)
    options_.mode = ThresholdMode::Automatic;
}

// Leaves saved_ alone, so what counted as unsaved still does. With no file name, SavesInPlace() is
// false and Save needs a target.
void ProblemDocument::ForgetFiles() {
  format_ = WorkFormat::kKor;
  rankingFile_.clear();
  modelFile_.clear();
  SetFileName({});
  emit changed();
}

Outcome ProblemDocument::LoadRanking(const std::string& path) {
  Outcome outcome = Done{};
  Record(tr("Load ranking"), [&] { outcome = ReadRankingFile(problem_, path); });
  // The step was recorded inside Record; a failed read returns here, before the file is taken as
  // the ranking's own or the baseline moves.
  if (!outcome) return outcome;
  rankingFile_ = path;
  FollowIntensities();
  MarkSaved(false, true, false);
  return outcome;
}

Outcome ProblemDocument::LoadFunctions(const std::string& path) {
  Outcome outcome = Done{};
  RecordModel(tr("Load function"), [&](FittedModel& fit) {
    outcome = ReadFunctionFile(problem_, path);
    // A loaded model keeps the options the user gives the next solve.
    if (outcome) fit = ModelOfProblem(problem_, options_, ModelStatus::Loaded);
  });
  if (!outcome) return outcome;
  // Only the model gets this file and counts as saved. The ranking keeps its own file and is
  // unsaved if it now differs from its baseline.
  modelFile_ = path;
  FollowIntensities();
  // The file brings the model and the ranking it was fitted to.
  MarkSaved(false, false, true);
  return outcome;
}

void ProblemDocument::RankingSavedAs(const std::string& path) {
  rankingFile_ = path;
  MarkSaved(false, true, false);
}

void ProblemDocument::ModelSavedAs(const std::string& path) {
  modelFile_ = path;
  MarkSaved(false, false, true);
}

WorkParts ProblemDocument::SaveAsProblemFile(const std::string& path, QStringList& written) {
  // The problem file goes first; if it fails, no part is saved and no file beside it is written.
  if (!WriteProblemFile(problem_, path)) return {};
  written << NameOf(path);
  const WorkParts held = PartsHeldBy(problem_);
  // The ranking and the model go beside the problem, under the names they
  // came from or the first free ones. A part the work does not hold is saved
  // by writing none: a file left from before is older than the problem then.
  const bool samePlace = SameFile(path, fileName_);
  // With a model but no ranking held this starts as {true, true, false}, and writing the model
  // decides the last value.
  WorkParts saved{true, !held.ranking, !held.model};
  if (held.ranking) {
    const std::string ranking = samePlace && !rankingFile_.empty() ? rankingFile_ : FreeNameBeside(path, 'r');
    saved.ranking = WriteRankingFileTold(problem_, ranking);
    if (saved.ranking) {
      rankingFile_ = ranking;
      written << NameOf(ranking);
    }
  }
  if (held.model) {
    const std::string model = samePlace && !modelFile_.empty() ? modelFile_ : FreeNameBeside(path, 'f');
    saved.model = WriteFunctionFile(problem_, model);
    if (saved.model) {
      modelFile_ = model;
      written << NameOf(model);
    }
  }
  // In a new place, the old name of a part the work does not hold would point beside the former
  // problem file, so it is dropped.
  if (!samePlace) {
    if (!held.ranking) rankingFile_.clear();
    if (!held.model) modelFile_.clear();
  }
  return saved;
}

std::optional<QString> ProblemDocument::Save(const std::string& target) {
  // Work without a file, or imported from another format, cannot be saved without a target.
  if (target.empty() && !SavesInPlace()) return std::nullopt;
  const std::string path = target.empty() ? fileName_ : target;
  // Saving in place keeps the format whatever the name says; for a target the suffix decides, in
  // any case of letters: plan.XML gives kXmcda, plan.kor gives kKor.
  const WorkFormat format = target.empty() ? format_ : IsXmcdaName(target) ? WorkFormat::kXmcda : WorkFormat::kKor;
  QStringList written;
  WorkParts saved;
  if (format == WorkFormat::kXmcda) {
    if (WriteXmcdaWork(problem_, path, fit_)) {
      saved = {true, true, true};
      written << NameOf(path);
      // The one XMCDA file now carries the ranking and the model, so the separate files are no
      // longer theirs.
      rankingFile_.clear();
      modelFile_.clear();
    }
  } else {
    saved = SaveAsProblemFile(path, written);
  }
  if (!saved.problem) return std::nullopt;
  format_ = format;
  SetFileName(path);
  // What was written is saved; a part whose file failed stays unsaved.
  MarkSaved(saved.problem, saved.ranking, saved.model);
  emit changed();
  // An empty result can also mean a partial save: the problem is written and its name taken over,
  // while a part that failed remains unsaved.
  if (!(saved == WorkParts{true, true, true})) return std::nullopt;
  return tr("Saved %1").arg(Listed(written));
}

QString ProblemDocument::RecoveryFile() const { return recovery_->WorkFile(); }

void ProblemDocument::ScheduleRecovery() {
  if (Modified()) {
    // A running timer is not restarted, so steady editing cannot put the copy off: changes at 0
    // and 4 seconds are both written at 5.
    if (!recoveryTimer_.isActive()) recoveryTimer_.start();
  } else {
    recoveryTimer_.stop();
    recovery_->Remove();
  }
}

bool ProblemDocument::WriteRecovery() {
  // A direct call also takes the place of the pending one, so the same change is not written
  // twice.
  recoveryTimer_.stop();
  if (!Modified()) return false;
  RecoveryNote note;
  note.problemFile = fileName_;
  note.rankingFile = rankingFile_;
  note.modelFile = modelFile_;
  note.format = format_;
  note.status = fit_.status;
  note.fitOptions = fit_.options;
  note.solveOptions = options_;
  note.saved = saved_;
  return recovery_->Write(problem_, fit_, note);
}

bool ProblemDocument::Restore(const LeftRecovery& copy) {
  Problem read;
  XmcdaFound found;
  // Reads into a local problem, so a copy that cannot be read leaves the current work untouched.
  if (!ReadRecoveryCopy(read, copy.workFile.toStdString(), found)) return false;
  FittedModel fit;
  if (found.model) {
    fit = ImportedModel(read, found, copy.note.fitOptions);
    fit.status = copy.note.status;
  }
  Replace(read, {copy.note.problemFile, copy.note.format, copy.note.rankingFile, copy.note.modelFile}, fit);
  // The options and the baseline must follow Replace, which may alter the solve mode and sets
  // saved_ to the work just taken in, as if it were all saved.
  options_ = copy.note.solveOptions;
  saved_ = copy.note.saved;
  UpdateUnsaved();
  // Replace marked the empty stack clean; without this it would report clean although the restored
  // work is unsaved.
  if (Modified()) stack_.resetClean();
  ScheduleRecovery();
  emit changed();
  return true;
}

#pragma once
// The one piece of work of a desktop session and everything that belongs to
// it: the problem, its reference ranking, the accepted model with how it was
// fitted and how it came about, the options of the next solve, and the file
// each of them was read from or is saved to. Every change is a step on one
// undo stack; the document knows which of its three parts differ from what was
// last read or saved, keeps a recovery copy of unsaved work, and tells every
// window that shows it (the main window and its table, the final ranking, the
// function workspace, the Analysis window) to read it afresh.
//
// Windows never keep their own copy of the model: they read it from here
// whenever changed() (or one of the finer signals) arrives.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/document_files.h"
#include "desktop/work_digest.h"
#include "model/problem.h"
#include "model/problem_snapshot.h"
#include "solver/fitted_model.h"
#include "solver/solve_options.h"

class RecoveryCopy;
struct LeftRecovery;

// The files a piece of work belongs to: its problem file (empty for a new
// problem) in its format, and beside a problem file its ranking and model.
struct WorkFiles {
  std::string problem;
  WorkFormat format = WorkFormat::kKor;
  std::string ranking;
  std::string model;
};

class ProblemDocument : public QObject {
  Q_OBJECT
 public:
  explicit ProblemDocument(QObject* parent = nullptr);
  ~ProblemDocument() override;

  Problem& problem() { return problem_; }
  const Problem& problem() const { return problem_; }

  // --- the model
  bool HasModel() const { return problem_.modelAccepted != 0; }
  // How the model the problem holds was fitted (its LP, options and threshold)
  // and how it came about (Status); empty while there is no model.
  const FittedModel& Fit() const { return fit_; }
  ModelStatus Status() const { return fit_.status; }
  // The model as it stands now: the fit with the functions the problem holds,
  // as the workspace may have reshaped them.
  FittedModel CurrentModel();
  // Whether a model was accepted and an edit has since made it invalid. The
  // table keeps showing the old utilities as out of date; solving again, or
  // undoing the edit, ends it.
  bool ModelStale() const { return stale_; }
  // Solve is offered: the reference ranking holds two alternatives or more.
  bool CanSolve() const { return problem_.ranking.entryCount > 1; }

  // --- the options of the next solve, as the options dialog last left them
  const SolveOptions& Options() const { return options_; }
  void SetOptions(const SolveOptions& options) { options_ = options; }

  // --- the files
  // The problem's file; empty for a problem entered by hand and never saved.
  const std::string& FileName() const { return fileName_; }
  WorkFormat Format() const { return format_; }
  // Save writes the work into its files without asking where.
  bool SavesInPlace() const { return !fileName_.empty() && format_ != WorkFormat::kImported; }
  // The ranking and function files beside a problem file; empty until one was
  // read or written.
  const std::string& RankingFile() const { return rankingFile_; }
  const std::string& ModelFile() const { return modelFile_; }
  // The file's name without its folder, or an empty text.
  QString ShownName() const;

  // --- unsaved work
  // The parts that differ from what was last read or saved.
  WorkParts Unsaved() const { return unsaved_; }
  bool Modified() const { return unsaved_.Any(); }
  // "The ranking and the model of flat.kor are not saved."; empty when all is saved.
  QString UnsavedText() const;

  QUndoStack& Stack() { return stack_; }

  // --- the steps of the user's work, each undoable
  // Runs change on the problem and records the state before and after it. A
  // change that leaves everything as it was records nothing and signals
  // nothing. true when something changed.
  bool Record(const QString& text, const std::function<void()>& change);
  // The same for a change that also sets how the model was fitted.
  bool RecordModel(const QString& text, const std::function<void(FittedModel& fit)>& change);
  // The model a solve found, accepted: one step (Undo brings back the model
  // before it). intensities: the preference intensities the solve used, from
  // the best entry, when it used them.
  bool AcceptModel(const FittedModel& model, const std::optional<std::vector<float>>& intensities = std::nullopt);
  // A change of the functions alone (the workspace), as one step; steps of the
  // same merge key that follow one another are one step.
  bool RecordFunctions(const QString& text, const std::function<void()>& change, int mergeKey);
  // A change of the functions already made (a drag), from its start state.
  bool RecordFunctionsMade(const QString& text, FunctionSnapshot before, int mergeKey);

  // --- the work read or written as a whole
  // The work becomes read, as it came from files; fit, how its model was
  // fitted when it brought one. The history starts anew and nothing is unsaved.
  void Replace(Problem& read, const WorkFiles& files, const FittedModel& fit = {});
  // The work keeps what it holds but no longer belongs to any file.
  void ForgetFiles();
  // Reads a ranking or a function file into the work, as one step; the file
  // becomes the part's own and what it holds counts as saved.
  // The outcome is the caller's to tell.
  Outcome LoadRanking(const std::string& path);
  Outcome LoadFunctions(const std::string& path);
  // Saves the work: in place when it has a file of its own, else (or with
  // target) as target, whose name says the format (".xml": one XMCDA file,
  // else a problem file with its ranking and model beside it). Messages of a
  // failed write are shown; on success what was written, by name
  // ("Saved flat.kor, flat.r01 and flat.f01").
  std::optional<QString> Save(const std::string& target = {});
  // The ranking or the model alone was written to path: it is now its file.
  void RankingSavedAs(const std::string& path);
  void ModelSavedAs(const std::string& path);

  // --- recovery
  // Writes the recovery copy now (the timer does it within seconds of a change).
  bool WriteRecovery();
  // The recovery copy's XMCDA file; empty while none is written.
  QString RecoveryFile() const;
  // Takes in the work a crashed session left: the problem, ranking and model
  // exactly, under their own files, unsaved where they were unsaved.
  bool Restore(const LeftRecovery& copy);

 signals:
  // The work was replaced as a whole.
  void replaced();
  // The data changed by an edit, an undo or a redo.
  void edited();
  // The accepted model (the functions, their validity, how they were fitted) changed.
  void modelChanged();
  // An undo or a redo put a state back (after edited or modelChanged).
  void restored();
  // Any of replaced, edited, modelChanged: whatever shows the work reads it afresh.
  void changed();
  // An edit made the accepted model stale (true) or a model is current again (false).
  void modelStaleChanged(bool stale);
  void fileNameChanged(const QString& path);
  void modifiedChanged(bool modified);

 private:
  // Everything a step puts back.
  struct State {
    ProblemSnapshot problem;
    int useIntensities = 0;
    FittedModel fit;
    bool stale = false;
    bool operator==(const State&) const = default;
    static State Of(const ProblemDocument& document);
    void RestoreInto(ProblemDocument& document) const;
  };
  struct FunctionsOf {
    FunctionSnapshot functions;
    bool operator==(const FunctionsOf&) const = default;
    void RestoreInto(ProblemDocument& document) const;
  };

  bool Push(const QString& text, State before, const WorkDigest& digestBefore, bool hadModel);
  bool PushFunctions(const QString& text, FunctionSnapshot before, int mergeKey);
  // After a step, an undo or a redo: the signals, the unsaved parts.
  void AfterChange(bool data, bool model, bool restoredState);
  void SetStale(bool stale);
  void SetFileName(const std::string& path);
  // The next solve starts from the intensities when the ranking is solved from them.
  void FollowIntensities();
  void MarkSaved(bool problem, bool ranking, bool model);
  void UpdateUnsaved();
  void ScheduleRecovery();
  // Writes the problem file and its ranking and model beside it: the parts saved.
  WorkParts SaveAsProblemFile(const std::string& path, QStringList& written);

  Problem problem_;
  FittedModel fit_;
  SolveOptions options_;
  QUndoStack stack_;
  std::string fileName_;
  WorkFormat format_ = WorkFormat::kKor;
  std::string rankingFile_;
  std::string modelFile_;
  WorkDigest saved_;
  WorkParts unsaved_;
  bool stale_ = false;
  QTimer recoveryTimer_;
  std::unique_ptr<RecoveryCopy> recovery_;
};

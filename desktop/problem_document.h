#pragma once
// The one decision problem of a desktop session and everything that belongs to
// it: the problem itself, the file it came from, whether it has unsaved
// changes, the undo stack of the user's edits, and signals that tell every
// window showing it (the main window and its table, the final ranking, the
// function workspace, the Analysis window, the exports) to read it afresh.
//
// Windows never keep their own copy of the current model: they read it from
// problem() whenever changed() (or one of the finer signals) arrives.
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <string>

#include "model/problem.h"

class ProblemDocument : public QObject {
  Q_OBJECT
 public:
  explicit ProblemDocument(QObject* parent = nullptr);
  ~ProblemDocument() override;

  Problem& problem() { return problem_; }
  const Problem& problem() const { return problem_; }

  // The problem's file; empty for a problem entered by hand and never saved.
  const std::string& FileName() const { return fileName_; }
  // The file's name without its folder, or an empty text.
  QString ShownName() const;

  QUndoStack& Stack() { return stack_; }
  // Unsaved changes: the undo stack is away from the state last loaded or saved.
  bool Modified() const { return !stack_.isClean(); }

  // Whether a model was accepted and an edit has since made it invalid. The
  // table keeps showing the old utilities as out of date; solving again, or
  // undoing the edit, ends it.
  bool ModelStale() const { return stale_; }

  // A step of the user's work, undoable: runs change on the problem and
  // records the state before and after it. A change that leaves the problem as
  // it was records nothing and signals nothing. true when something changed.
  bool Record(const QString& text, const std::function<void()>& change);

  // The problem was replaced as a whole (loaded, imported, cleared): the undo
  // history starts anew, clean. path: its file, or empty.
  void Replaced(const std::string& path);
  // The problem was written to path: the current state is the saved one.
  void Saved(const std::string& path);
  // The model changed without an edit of the data (a solve accepted or
  // discarded, a function file loaded, functions reshaped in the workspace).
  void ModelChanged();

 signals:
  // The problem was replaced as a whole.
  void replaced();
  // The data changed by an edit, an undo or a redo.
  void edited();
  // The accepted model (the utility functions, their validity) changed.
  void modelChanged();
  // Any of the three above: whatever shows the problem reads it afresh.
  void changed();
  // An edit made the accepted model stale (true) or a model is current again (false).
  void modelStaleChanged(bool stale);
  void fileNameChanged(const QString& path);
  void modifiedChanged(bool modified);

 private:
  void AfterEdit();
  void SetStale(bool stale);

  Problem problem_;
  QUndoStack stack_;
  std::string fileName_;
  bool stale_ = false;
  // Whether a model was accepted when the problem last changed: an edit, undo
  // or redo that takes it away makes it stale.
  bool hadModel_ = false;
};

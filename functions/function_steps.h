#pragma once
// The undo steps of the function workspace: the functions before and after an
// edit. Steps that carry the same merge key and follow one another become one
// step, so that many small moves of one breakpoint undo at once.
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <utility>

#include "model/problem_snapshot.h"

class Problem;

// A step that merges with nothing.
inline constexpr int kNoMerge = -1;

class FunctionStep : public QUndoCommand {
 public:
  FunctionStep(const QString& text, int mergeKey, Problem& problem, FunctionSnapshot before, FunctionSnapshot after,
               std::function<void()> restored)
      : QUndoCommand(text),
        mergeKey_(mergeKey),
        problem_(problem),
        before_(std::move(before)),
        after_(std::move(after)),
        restored_(std::move(restored)) {}

  int id() const override { return mergeKey_; }
  void undo() override { Put(before_); }
  // The first redo is the edit itself, already made when the step is pushed.
  void redo() override {
    if (pushed_) {
      pushed_ = false;
      return;
    }
    Put(after_);
  }
  bool mergeWith(const QUndoCommand* other) override {
    if (other->id() != mergeKey_ || mergeKey_ == kNoMerge) return false;
    after_ = static_cast<const FunctionStep*>(other)->after_;
    // Steps that came back to where they started leave nothing to undo.
    setObsolete(after_ == before_);
    return true;
  }

 private:
  void Put(const FunctionSnapshot& state) {
    state.RestoreInto(problem_);
    restored_();
  }

  int mergeKey_;
  Problem& problem_;
  FunctionSnapshot before_;
  FunctionSnapshot after_;
  std::function<void()> restored_;
  bool pushed_ = true;
};

#pragma once
// The undo steps of the desktop: an edit recorded as the problem's state
// before and after it, so that undo and redo put back exactly what was there.
// Snapshot is ProblemSnapshot or FunctionSnapshot (model/problem_snapshot.h).
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <utility>

class Problem;

template <class Snapshot>
class SnapshotStep : public QUndoCommand {
 public:
  SnapshotStep(const QString& text, Problem& problem, Snapshot before, Snapshot after, std::function<void()> changed)
      : QUndoCommand(text),
        problem_(problem),
        before_(std::move(before)),
        after_(std::move(after)),
        changed_(std::move(changed)) {}

  void undo() override { Put(before_); }
  // The first redo is the edit itself, already made when the step is pushed.
  void redo() override {
    if (pushed_) {
      pushed_ = false;
      return;
    }
    Put(after_);
  }

 private:
  void Put(const Snapshot& state) {
    state.RestoreInto(problem_);
    changed_();
  }

  Problem& problem_;
  Snapshot before_;
  Snapshot after_;
  std::function<void()> changed_;
  bool pushed_ = true;
};

// Runs change on problem as one step of stack named text; changed runs after
// every undo and redo. A change that leaves the state as it was keeps no step.
// true when something changed.
template <class Snapshot>
bool RecordStep(QUndoStack& stack, const QString& text, Problem& problem, const std::function<void()>& change,
                std::function<void()> changed) {
  Snapshot before = Snapshot::Of(problem);
  change();
  Snapshot after = Snapshot::Of(problem);
  if (after == before) return false;
  stack.push(new SnapshotStep<Snapshot>(text, problem, std::move(before), std::move(after), std::move(changed)));
  return true;
}

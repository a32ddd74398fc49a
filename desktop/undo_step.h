#pragma once
// The undo steps of the desktop: an edit recorded as the state before and
// after it, so that undo and redo put back exactly what was there. A State
// has RestoreInto(Target&) and ==; steps that carry the same merge key and
// follow one another become one step (the many small moves of one breakpoint
// undo at once).
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <utility>

// A step that merges with nothing.
inline constexpr int kNoMerge = -1;

template <class State, class Target>
class StateStep : public QUndoCommand {
 public:
  StateStep(const QString& text, int mergeKey, Target& target, State before, State after,
            std::function<void()> restored)
      : QUndoCommand(text),
        mergeKey_(mergeKey),
        target_(target),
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
    if (mergeKey_ == kNoMerge || other->id() != mergeKey_) return false;
    after_ = static_cast<const StateStep*>(other)->after_;
    // Steps that came back to where they started leave nothing to undo.
    setObsolete(after_ == before_);
    return true;
  }

 private:
  void Put(const State& state) {
    state.RestoreInto(target_);
    restored_();
  }

  int mergeKey_;
  Target& target_;
  State before_;
  State after_;
  std::function<void()> restored_;
  bool pushed_ = true;
};

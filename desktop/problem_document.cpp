/*
 * Keeps the problem's undo stack, file name and stale flag in step and tells the windows by
 * signal. Edits enter through Record, whose step calls AfterEdit again on undo and redo. Loads,
 * saves and model changes have their own entries, which set the flags before the closing signals
 * go out.
 */
#include "desktop/problem_document.h"

#include <filesystem>

#include "desktop/undo_step.h"
#include "model/problem_snapshot.h"

ProblemDocument::ProblemDocument(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("problemDocument"));
  stack_.setObjectName(QStringLiteral("undoStack"));
  connect(&stack_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

ProblemDocument::~ProblemDocument() = default;

QString ProblemDocument::ShownName() const {
  if (fileName_.empty()) return {};
  return QString::fromStdString(std::filesystem::path(fileName_).filename().string());
}

bool ProblemDocument::Record(const QString& text, const std::function<void()>& change) {
  hadModel_ = problem_.modelAccepted != 0;
  // Undo and redo come back through the same path as the edit itself.
  if (!RecordStep<ProblemSnapshot>(stack_, text, problem_, change, [this] { AfterEdit(); })) return false;
  AfterEdit();
  return true;
}

// Only the loss of a model sets the flag: the first edit that clears it marks it stale, a second
// finds hadModel_ false and leaves the flag standing, and undoing both clears it.
void ProblemDocument::AfterEdit() {
  const bool hasModel = problem_.modelAccepted != 0;
  if (hasModel) {
    SetStale(false);
  } else if (hadModel_) {
    SetStale(true);
  }
  hadModel_ = hasModel;
  emit edited();
  emit changed();
}

void ProblemDocument::SetStale(bool stale) {
  if (stale_ == stale) return;
  stale_ = stale;
  emit modelStaleChanged(stale);
}

void ProblemDocument::Replaced(const std::string& path) {
  stack_.clear();
  stack_.setClean();
  hadModel_ = problem_.modelAccepted != 0;
  SetStale(false);
  if (fileName_ != path) {
    fileName_ = path;
    emit fileNameChanged(QString::fromStdString(path));
  }
  emit replaced();
  emit changed();
}

void ProblemDocument::Saved(const std::string& path) {
  stack_.setClean();
  if (fileName_ != path) {
    fileName_ = path;
    emit fileNameChanged(QString::fromStdString(path));
  }
}

void ProblemDocument::ModelChanged() {
  hadModel_ = problem_.modelAccepted != 0;
  // A discarded solve leaves the flag as it was; with hadModel_ now false, the next edit cannot
  // raise it.
  if (hadModel_) SetStale(false);
  emit modelChanged();
  emit changed();
}

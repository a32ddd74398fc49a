#pragma once
// What the main window shows of its problem and how it keeps the user's work:
// the performance table in the client area, the undo stack of every edit with
// the Edit menu, the caption with the file's name and the unsaved mark, and the
// question before a command that would drop unsaved changes.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class Problem;
class ProblemDocument;
class PerformanceTableView;
class ProblemEdits;
class QMainWindow;
class QMenuBar;
class QRect;
class QUndoStack;
class QWidget;

class ProblemDesk : public QObject {
  Q_OBJECT
 public:
  // save: the window's Save command; true when the problem was written.
  ProblemDesk(QMainWindow& window, ProblemDocument& document, QWidget* client, std::function<bool()> save);

  // Puts "&Edit" with Undo and Redo after the first popup of the menu bar.
  void AddEditMenu(QMenuBar* bar);
  // The table takes the client area above the status line.
  void Layout(const QRect& area);

  // A step of the user's work, undoable: runs change and records what it did.
  bool Record(const QString& text, const std::function<void()>& change);
  // The problem was replaced (loaded, imported, cleared) or written to path.
  void ProblemReplaced(const std::string& path);
  void ProblemSaved(const std::string& path);
  // The model changed without an edit (a solve, a function file, the workspace).
  void ModelChanged();

  // Before a command that replaces the problem: false when the user cancelled
  // (or the save the user asked for did not happen).
  bool MaySetAside();

  QUndoStack& Stack();
  ProblemEdits& Edits() { return *edits_; }
  PerformanceTableView* Table() const { return table_; }
  bool Modified() const;

 signals:
  void problemChanged();

 private:
  void ShowCaption();
  void ShowTable();
  void RefreshTable();

  QMainWindow& window_;
  ProblemDocument& document_;
  Problem& problem_;
  ProblemEdits* edits_;
  PerformanceTableView* table_;
  std::function<bool()> save_;
};

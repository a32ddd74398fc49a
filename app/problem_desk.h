#pragma once
// What the main window shows of its document: the performance table in the
// client area, the Edit menu with the document's Undo and Redo, and the
// caption with the file's name and the unsaved mark.
#include <QObject>

class ProblemDocument;
class PerformanceTableView;
class ProblemEdits;
class QMainWindow;
class QMenuBar;
class QRect;
class QWidget;

class ProblemDesk : public QObject {
  Q_OBJECT
 public:
  ProblemDesk(QMainWindow& window, ProblemDocument& document, QWidget* client);

  // Puts "&Edit" with Undo and Redo after the first popup of the menu bar.
  void AddEditMenu(QMenuBar* bar);
  // The table takes the client area above the status line.
  void Layout(const QRect& area);

  ProblemEdits& Edits() { return *edits_; }
  PerformanceTableView* Table() const { return table_; }

 private:
  void ShowCaption();
  void ShowTable();
  void RefreshTable();

  QMainWindow& window_;
  ProblemDocument& document_;
  ProblemEdits* edits_;
  PerformanceTableView* table_;
};

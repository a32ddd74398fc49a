#include "app/problem_desk.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>

#include "app/performance_table_model.h"
#include "app/performance_table_view.h"
#include "app/problem_edits.h"
#include "desktop/problem_document.h"
#include "model/problem.h"
#include "results/analysis_window.h"

namespace {

constexpr const char* kProgramCaption = "KOR+ method";

}  // namespace

ProblemDesk::ProblemDesk(QMainWindow& window, ProblemDocument& document, QWidget* client)
    : QObject(&window),
      window_(window),
      document_(document),
      edits_(new ProblemEdits(document, &window)),
      table_(new PerformanceTableView(*edits_, client)) {
  connect(&document_, &ProblemDocument::modifiedChanged, this, &ProblemDesk::ShowCaption);
  connect(&document_, &ProblemDocument::fileNameChanged, this, &ProblemDesk::ShowCaption);
  connect(&document_, &ProblemDocument::edited, this, &ProblemDesk::ShowTable);
  // Whatever replaced the problem or changed its model, the table reads it afresh.
  connect(&document_, &ProblemDocument::replaced, this, &ProblemDesk::RefreshTable);
  connect(&document_, &ProblemDocument::modelChanged, this, &ProblemDesk::RefreshTable);
  ShowCaption();
  ShowTable();
  // An analysis window's picks show in the table.
  connect(&AnalysisWindowsAnnouncer(), &AnalysisWindows::opened, this, [this](AnalysisWindow* analysis) {
    connect(analysis, &AnalysisWindow::alternativesSelected, table_, &PerformanceTableView::SelectAlternatives);
  });
}

void ProblemDesk::AddEditMenu(QMenuBar* bar) {
  // The actions made by the stack follow it: they are enabled only while there is a step to take,
  // and their text gains the name of that step, such as "Edit value".
  QAction* undo = document_.Stack().createUndoAction(this, tr("&Undo"));
  undo->setObjectName(QStringLiteral("undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = document_.Stack().createRedoAction(this, tr("&Redo"));
  redo->setObjectName(QStringLiteral("redo"));
  // Both redo keys of the desktops, each once (the platform's own may be one of them).
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  // The platform's keys stay at the front, because the first shortcut is the one the menu
  // displays. If the platform gives only Ctrl+Y, the list becomes Ctrl+Y, Ctrl+Shift+Z.
  for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    if (!redoKeys.contains(key)) redoKeys << key;
  redo->setShortcuts(redoKeys);
  auto* edit = new QMenu(tr("&Edit"), bar);
  edit->setObjectName(QStringLiteral("editMenu"));
  edit->addAction(undo);
  edit->addAction(redo);
  const QList<QAction*> popups = bar->actions();
  // insertMenu puts the menu before the given action, so the second entry places Edit right after
  // the first. With fewer than two entries, nullptr appends it.
  bar->insertMenu(popups.size() > 1 ? popups[1] : nullptr, edit);
  // The keys work while the menu is closed, the window's own accelerators beside them.
  window_.addAction(undo);
  window_.addAction(redo);
}

void ProblemDesk::Layout(const QRect& area) { table_->setGeometry(area); }

void ProblemDesk::RefreshTable() {
  table_->TableModel()->Refresh();
  ShowTable();
}

void ProblemDesk::ShowCaption() {
  const QString program = QString::fromLatin1(kProgramCaption);
  const QString file = document_.ShownName();
  if (file.isEmpty()) {
    window_.setWindowTitle(program + QStringLiteral("[*]"));
  } else {
    window_.setWindowTitle(file + QStringLiteral("[*] \u2014 ") + program);
  }
  window_.setWindowModified(document_.Modified());
}

// The table shows whenever the problem holds something to show.
void ProblemDesk::ShowTable() {
  const Problem& problem = document_.problem();
  table_->setVisible(problem.alternativeCount > 0 || problem.criterionCount > 0);
}

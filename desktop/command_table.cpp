/*
 * Keeps a window's actions by command number, so callers can grey, relabel or query them without
 * holding pointers. Lookups go through Command; an unknown number is ignored by the setters and
 * reads as disabled.
 */
#include "desktop/command_table.h"

#include <QAction>
#include <QWidget>

QAction* CommandTable::Add(QWidget* where, int id, const QString& text) {
  auto* action = new QAction(text, owner_);
  action->setObjectName(QStringLiteral("id%1").arg(id));
  where->addAction(action);
  // Adding an id again redirects later lookups to the new action.
  actions_[id] = action;
  return action;
}

QAction* CommandTable::Command(int id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

void CommandTable::SetEnabled(int id, bool enabled) {
  if (QAction* action = Command(id)) action->setEnabled(enabled);
}

bool CommandTable::Enabled(int id) const {
  const QAction* action = Command(id);
  return action && action->isEnabled();
}

void CommandTable::SetText(int id, const QString& text) {
  if (QAction* action = Command(id)) action->setText(text);
}

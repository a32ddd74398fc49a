/*
 * Moves a key written at the end of a menu item's text into the menu's key column, at the moment
 * the item is drawn or measured. The action's own text is not changed.
 */
#include "desktop/key_naming_menu.h"

#include <QAction>
#include <QRegularExpression>
#include <QStyleOptionMenuItem>

QString MenuItemText(const QString& text, const QList<QKeySequence>& keys) {
  if (text.contains(QLatin1Char('\t')) || keys.isEmpty()) return text;
  // A key named at the end of the text, after a run of blanks.
  static const QRegularExpression named(QStringLiteral("^(.*\\S)\\s{2,}(\\S+)\\s*$"));
  const QRegularExpressionMatch match = named.match(text);
  if (match.hasMatch()) {
    // The last word counts as a key only if it is one of the item's shortcuts; with F4 among them,
    // "Edit     F4" becomes "Edit", a tab and "F4".
    const QKeySequence key(match.captured(2), QKeySequence::PortableText);
    if (!key.isEmpty() && keys.contains(key)) {
      QStringList shown{key.toString(QKeySequence::NativeText)};
      for (const QKeySequence& other : keys)
        if (other != key) shown << other.toString(QKeySequence::NativeText);
      return match.captured(1) + QLatin1Char('\t') + shown.join(QStringLiteral(", "));
    }
  }
  return text + QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText);
}

void KeyNamingMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  if (action && !action->isSeparator() && !action->menu())
    option->text = MenuItemText(action->text(), action->shortcuts());
}

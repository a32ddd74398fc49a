#pragma once
// Menus whose items name their key in their text, as "&Define        F5" and
// "&Edit     F4" do: the key is shown once, in the menu's column of keys,
// followed by any other key the item has ("F3, Ctrl+O"); the item's text
// itself stays as it is.
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>

class KeyNamingMenu : public QMenu {
  Q_OBJECT

 public:
  using QMenu::QMenu;

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// The text an item of text with keys shows: its name, a tab, then its keys,
// the one its text names first; a text that names none shows its first key.
QString MenuItemText(const QString& text, const QList<QKeySequence>& keys);

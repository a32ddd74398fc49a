#pragma once
// The commands of a window's menu: one action per command number, named
// id<number> so that tests and the help find it, greyed and relabelled by number.
#include <QString>
#include <map>

class QAction;
class QObject;
class QWidget;

class CommandTable {
 public:
  // The actions belong to owner.
  explicit CommandTable(QObject* owner) : owner_(owner) {}

  // A new action for command id with the given text, added to where (a menu or a menu bar).
  QAction* Add(QWidget* where, int id, const QString& text);
  // The action of command id; nullptr when the table has none.
  QAction* Command(int id) const;
  void SetEnabled(int id, bool enabled);
  bool Enabled(int id) const;
  void SetText(int id, const QString& text);

 private:
  QObject* owner_;
  std::map<int, QAction*> actions_;
};

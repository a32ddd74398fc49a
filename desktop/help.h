#pragma once
// The help window: the user guide's index (context 0) or the page of one dialog
// (contexts 1001 to 1020), compiled into the program.
#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QPushButton;

inline constexpr int kHelpIndex = 0;
inline constexpr int kFirstHelpContext = 1001;
inline constexpr int kLastHelpContext = 1020;

// The page of a context; unknown contexts lead to the index.
QUrl HelpPage(int context);

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent);
  void Open(int context);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
};

// Opens the help at a context, in the help window of parent's window (one per
// window, so that help stays usable from inside a modal dialog). Returns it.
HelpWindow* ShowHelp(QWidget* parent, int context);

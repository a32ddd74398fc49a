#pragma once
// The application: its names, its icon, the GUI's port, its command line and
// the main window.
#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>

#include "desktop/gui_platform.h"

class MainWindow;

// --help and --version, answered before any window (or display) is needed:
// the exit status when the command line asked for one of them.
std::optional<int> AnswerWithoutWindows(int argc, char** argv);

class KorApplication : public QApplication {
  Q_OBJECT
 public:
  KorApplication(int& argc, char** argv);
  ~KorApplication() override;

  // Shows the main window maximised, offers the work a crash left behind,
  // opens the files of the command line (a missing or unreadable one is
  // reported, and the rest go on) and runs the message loop.
  int Run();

  MainWindow* Window() const { return window_.get(); }

 private:
  // restored: the work a crash left was just restored; its own file is not opened over it.
  void OpenFiles(const QStringList& files, bool restored);

  GuiPlatform platform_;
  std::unique_ptr<MainWindow> window_;
};

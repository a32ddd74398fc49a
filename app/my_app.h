#pragma once
// The application: its name, its icon, the GUI's port and the main window.
#include <QApplication>
#include <memory>

#include "desktop/gui_platform.h"

class MainWindow;

class KorApplication : public QApplication {
  Q_OBJECT
 public:
  KorApplication(int& argc, char** argv);
  ~KorApplication() override;

  // Shows the main window maximised, with the problem file of the command line
  // loaded when one was given, and runs the message loop.
  int Run();

  MainWindow* Window() const { return window_.get(); }

 private:
  GuiPlatform platform_;
  std::unique_ptr<MainWindow> window_;
};

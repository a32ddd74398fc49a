#include "app/my_app.h"

#include <QIcon>
#include <QScreen>

#include "app/main_window.h"
#include "version.h"

KorApplication::KorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("KOR Plus"));
  setApplicationVersion(QString::fromLatin1(kor::kVersion));
  setDesktopFileName(QStringLiteral("korplus"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/korplus.png")));
}

KorApplication::~KorApplication() = default;

int KorApplication::Run() {
  window_ = std::make_unique<MainWindow>();
  if (window_->RestorePlacement()) {
    // Where the user left it.
    window_->show();
  } else {
    // Without a window manager (a bare X server) maximising is only a wish, so
    // the window also takes the whole screen itself.
    window_->setGeometry(window_->screen()->availableGeometry());
    window_->showMaximized();
  }
  const QStringList args = arguments();
  // A file named on the command line opens as a dropped one would, whatever its kind.
  if (args.size() > 1) window_->OpenAnyFile(args.at(1).toStdString());
  return exec();
}

// Every desktop test program runs in Qt's test mode: the settings it writes
// (recent files, window places, the message-box choice, the file chooser's
// history) go to the test locations under its home folder, never into the
// user's own configuration. ctest gives each program a scratch home of its
// own, so that no run reads back what another one left.
#include <QCoreApplication>
#include <QStandardPaths>

namespace {

void EnterTestMode() { QStandardPaths::setTestModeEnabled(true); }

}  // namespace

// Runs as the application object is made, before any test reads a setting.
Q_COREAPP_STARTUP_FUNCTION(EnterTestMode)

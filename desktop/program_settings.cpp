#include "desktop/program_settings.h"

#include <QCoreApplication>
#include <QGuiApplication>

void NameTheProgram() {
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsFolder));
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
  QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kProgramTitle));
  // A QSettings made without naming its file lands in the same one.
  QSettings::setDefaultFormat(QSettings::IniFormat);
}

QSettings ProgramSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kSettingsFolder),
                   QString::fromLatin1(kProgramName));
}

/*
 * Names the application and opens its INI file with format, scope and names spelled out, so
 * ProgramSettings does not depend on NameTheProgram having run.
 */
#include "desktop/program_settings.h"

#include <QCoreApplication>

void NameTheProgram() {
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsFolder));
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
  QSettings::setDefaultFormat(QSettings::IniFormat);
}

QSettings ProgramSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kSettingsFolder),
                   QString::fromLatin1(kProgramName));
}

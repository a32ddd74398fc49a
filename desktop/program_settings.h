#pragma once
// The program's names and its one settings file: every setting of the desktop
// program (the printer, the recent files, the window's place, the
// confirmations) lives in one INI file, ~/.config/KOR Plus/korplus.ini.
#include <QSettings>

inline constexpr const char* kProgramName = "korplus";      // the command and the settings file
inline constexpr const char* kProgramTitle = "KOR Plus";    // the application's name
inline constexpr const char* kSettingsFolder = "KOR Plus";  // the organisation: the settings folder

// Gives the application its names, once, before any setting is read.
void NameTheProgram();

// The settings file, whatever names the running application (or a test) was given.
QSettings ProgramSettings();

/*
 * Keeps the choice between message boxes and status line notices in the program settings; unset
 * means notices.
 */
#include "desktop/notices.h"

#include <QString>

#include "desktop/program_settings.h"

namespace {
constexpr const char* kBoxesKey = "messageBoxes";
}  // namespace

bool UseMessageBoxes() { return ProgramSettings().value(QString::fromLatin1(kBoxesKey), false).toBool(); }

void SetUseMessageBoxes(bool boxes) { ProgramSettings().setValue(QString::fromLatin1(kBoxesKey), boxes); }

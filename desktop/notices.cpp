/*
 * Keeps the message box choice in the application's default QSettings store; until one is saved,
 * it reads as false.
 */
#include "desktop/notices.h"

#include <QSettings>
#include <QString>

namespace {
constexpr const char* kBoxesKey = "messageBoxes";
}  // namespace

bool UseMessageBoxes() { return QSettings().value(QString::fromLatin1(kBoxesKey), false).toBool(); }

void SetUseMessageBoxes(bool boxes) { QSettings().setValue(QString::fromLatin1(kBoxesKey), boxes); }

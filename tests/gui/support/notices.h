#pragma once
// Confirmations that ask nothing ("Information: Problem saved.") show in the
// main window's status line; the other messages and questions are dialogs.
#include <QString>
#include <QStringList>

inline constexpr const char* kInformationPrefix = "Information: ";

// The messages that come as dialogs, in order.
inline QStringList DialogsOf(const QStringList& messages) {
  QStringList dialogs;
  for (const QString& message : messages)
    if (!message.startsWith(QLatin1String(kInformationPrefix))) dialogs << message;
  return dialogs;
}

// The text of the last confirmation, as the status line shows it; empty when none.
inline QString NoticeOf(const QStringList& messages) {
  QString notice;
  for (const QString& message : messages)
    if (message.startsWith(QLatin1String(kInformationPrefix))) notice = message.mid(QString(kInformationPrefix).size());
  return notice;
}

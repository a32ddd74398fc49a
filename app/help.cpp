/*
 * Opens each page in a separate window that deletes itself when closed; context 1006 loads
 * 1006.html and kHelpIndex loads the index page.
 */
#include "app/help.h"

#include <QTextBrowser>
#include <QUrl>

void ShowHelp(QWidget* parent, int context) {
  auto* browser = new QTextBrowser(parent);
  browser->setWindowFlag(Qt::Window);
  browser->setAttribute(Qt::WA_DeleteOnClose);
  browser->setWindowTitle("KOR+ Help");
  const QString page = context == kHelpIndex ? QStringLiteral("index") : QString::number(context);
  browser->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(page)));
  browser->resize(640, 520);
  browser->show();
}

/*
 * Shows help pages from the program's resources in a small browser window with its own history
 * buttons. ShowHelp finds or creates the window belonging to the caller's top-level window, then
 * Open turns a context number into a page address. The browser's signals keep the buttons and the
 * title in step with the page shown.
 */
#include "desktop/help.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

QUrl HelpPage(int context) {
  // Both ends are included: 1020 gives qrc:/help/1020.html, while 0 and 1021 give
  // qrc:/help/index.html.
  const bool known = context >= kFirstHelpContext && context <= kLastHelpContext;
  const QString page = known ? QString::number(context) : QStringLiteral("index");
  return QUrl(QStringLiteral("qrc:/help/%1.html").arg(page));
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("helpWindow"));
  // Closing frees the window, so the pointer from ShowHelp must not be kept beyond that; the next
  // request builds a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("KOR+ Help"));

  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  back_ = new QPushButton(QStringLiteral("&Back"), this);
  forward_ = new QPushButton(QStringLiteral("&Forward"), this);
  auto* close = new QPushButton(QStringLiteral("C&lose"), this);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  browser_->document()->setDefaultStyleSheet(QStringLiteral(
      "body { margin: 8px; } h1 { color: #1f4e79; } h2 { color: #1f4e79; margin-top: 14px; }"
      "dt { font-weight: bold; margin-top: 6px; } p.nav { font-size: small; } p.opened { color: #555555; }"
      "th { background-color: #dde6ee; }"));
  // There is no history yet; the availability signals connected below take over from here.
  back_->setEnabled(false);
  forward_->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);

  connect(contents, &QPushButton::clicked, this, [this] { Open(kHelpIndex); });
  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  // Runs for links and history steps as well as for Open, so the title follows every way of
  // changing pages.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("KOR+ Help") : QStringLiteral("KOR+ Help - ") + title);
  });
  resize(720, 600);
}

void HelpWindow::Open(int context) { browser_->setSource(HelpPage(context)); }

HelpWindow* ShowHelp(QWidget* parent, int context) {
  QWidget* owner = parent ? parent->window() : nullptr;
  // Only direct children are searched, so a help window belonging to a nested dialog is not taken
  // for this one. Without an owner there is nothing to search and a new window is made.
  HelpWindow* help = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!help) help = new HelpWindow(owner);
  help->Open(context);
  help->show();
  help->raise();
  help->activateWindow();
  return help;
}

// The help pages are compiled into the program: the index and one page per
// context number, each a real page, linked to each other without dead links.
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include "desktop/help.h"

namespace {

// A name that is not among the resources gives an empty string instead of failing, so a missing
// page and an empty one look the same to callers, and the isEmpty() check in
// linksLeadToPagesThatExist catches both.
QString Page(const QString& name) {
  QFile file(QStringLiteral(":/help/") + name);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The index must stay first, because indexLeadsToEveryPage drops it with mid(1) to get the context
// pages alone.
QStringList AllPages() {
  QStringList pages{"index.html"};
  for (int context = kFirstHelpContext; context <= kLastHelpContext; ++context)
    pages << QStringLiteral("%1.html").arg(context);
  return pages;
}

// The pages the links of html lead to; with withAnchors, "page#anchor" for links into a page.
QStringList LinksOf(const QString& html, bool withAnchors = false) {
  QStringList links;
  // Group 1 stops at the '#' and group 2 keeps it: href="1007.html#top" gives "1007.html" and
  // "#top". A link within the same page, href="#top", has an empty group 1 and is left out below.
  static const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(#[^\"]*)?\""));
  for (auto it = href.globalMatch(html); it.hasNext();) {
    const auto match = it.next();
    const QString target = match.captured(1);
    if (!target.isEmpty()) links << (withAnchors ? target + match.captured(2) : target);
  }
  return links;
}

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT
 private slots:
  void everyContextHasAPageOfItsOwn_data();
  void everyContextHasAPageOfItsOwn();
  void linksLeadToPagesThatExist();
  void indexLeadsToEveryPage();
  void unknownContextOpensTheIndex();
  void helpFromAModalDialogBelongsToIt();
};

void HelpTest::everyContextHasAPageOfItsOwn_data() {
  QTest::addColumn<int>("context");
  // The index has no number in the range of contexts, so it gets a row of its own.
  QTest::newRow("index") << kHelpIndex;
  for (int context = kFirstHelpContext; context <= kLastHelpContext; ++context)
    QTest::newRow(qPrintable(QString::number(context))) << context;
}

void HelpTest::everyContextHasAPageOfItsOwn() {
  QFETCH(int, context);
  HelpWindow* help = ShowHelp(nullptr, context);
  QTextBrowser* browser = help->Browser();
  QVERIFY(!browser->documentTitle().isEmpty());
  // A user's guide page, not a stub: several paragraphs of text.
  QVERIFY2(browser->toPlainText().size() > 800, qPrintable(browser->documentTitle()));
  QVERIFY(help->windowTitle().contains(browser->documentTitle()));
  help->close();
}

void HelpTest::linksLeadToPagesThatExist() {
  QStringList titles;
  for (const QString& page : AllPages()) {
    const QString html = Page(page);
    QVERIFY2(!html.isEmpty(), qPrintable(page));
    for (const QString& link : LinksOf(html, true)) {
      // A colon means a scheme such as https: or mailto:. Testing for it first reports an outside
      // link as such, and not as a missing page.
      QVERIFY2(!link.contains(':'), qPrintable(page + " links outside the help: " + link));
      const QString target = link.section('#', 0, 0);
      // For "1007.html#top" the anchor is "top"; without a '#' it is empty and only the page
      // itself is checked.
      const QString anchor = link.section('#', 1);
      QVERIFY2(QFile::exists(QStringLiteral(":/help/") + target), qPrintable(page + " -> " + link));
      if (!anchor.isEmpty())
        QVERIFY2(Page(target).contains(QStringLiteral("name=\"%1\"").arg(anchor)), qPrintable(page + " -> " + link));
    }
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    titles << title.match(html).captured(1);
  }
  titles.removeDuplicates();
  // Two pages with the same title, or two without one, collapse into a single entry, and the count
  // falls short of the number of pages.
  QCOMPARE(titles.size(), AllPages().size());
}

void HelpTest::indexLeadsToEveryPage() {
  const QStringList links = LinksOf(Page("index.html"));
  for (const QString& page : AllPages().mid(1)) QVERIFY2(links.contains(page), qPrintable(page));
  for (const QString& page : AllPages().mid(1)) QVERIFY2(LinksOf(Page(page)).contains("index.html"), qPrintable(page));
}

void HelpTest::unknownContextOpensTheIndex() {
  QCOMPARE(HelpPage(999), QUrl("qrc:/help/index.html"));
  // 999 and 1021 have no page and fall back to the index; 1007 shows that a known number keeps its
  // own page.
  QCOMPARE(HelpPage(1021), QUrl("qrc:/help/index.html"));
  QCOMPARE(HelpPage(1007), QUrl("qrc:/help/1007.html"));
}

void HelpTest::helpFromAModalDialogBelongsToIt() {
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  HelpWindow* first = ShowHelp(&dialog, 1015);
  QCOMPARE(first->parentWidget(), &dialog);
  // A modal dialog blocks the windows that are not its children, so the help has to be its child
  // to be usable, yet still a window of its own and not a widget inside the dialog.
  QVERIFY(first->isWindow());
  // The same window serves the dialog's next request.
  HelpWindow* second = ShowHelp(&dialog, kHelpIndex);
  QCOMPARE(second, first);
  QCOMPARE(second->Browser()->source(), QUrl("qrc:/help/index.html"));
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"

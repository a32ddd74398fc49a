// The program's message and question dialogs grow to their text: every line of
// the longest messages is shown whole, and so is the caption.
#include <QLabel>
#include <QtTest>

#include "desktop/ask_dialog.h"
#include "desktop/message_dialog.h"

namespace {

// The intensity solve's acceptance question, the longest question of the program.
const QString kIntensityQuestion =
    "The function found fits your preferences and intensities\nbut doesn't fit your intensities.\n"
    "Do you accept the function?";

// Every line of the label fits its width and all lines its height.
void CheckWhole(QDialog& dialog, const char* textId) {
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* label = dialog.findChild<QLabel*>(textId);
  QVERIFY(label);
  const QFontMetrics metrics(label->font());
  const QStringList lines = label->text().split('\n');
  for (const QString& line : lines) QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
  QVERIFY(label->height() >= lines.size() * metrics.lineSpacing());
  QVERIFY(dialog.width() >= QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()));
}

}  // namespace

class MessageFitTest : public QObject {
  Q_OBJECT
 private slots:
  void questionShowsItsWholeText_data();
  void questionShowsItsWholeText();
  void messagesShowTheirWholeText_data();
  void messagesShowTheirWholeText();
};

void MessageFitTest::questionShowsItsWholeText_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("intensity acceptance") << kIntensityQuestion;
  QTest::newRow("short") << "Quit the application?";
}

// With KOR_SCREENSHOT_DIR set, the intensity question is saved there as a picture.
void MessageFitTest::questionShowsItsWholeText() {
  QFETCH(QString, text);
  int answer = 0;
  AskDialog dialog(nullptr, text, &answer);
  CheckWhole(dialog, "questionText");
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty() && text == kIntensityQuestion)
    dialog.grab().save(QString::fromLocal8Bit(folder) + "/intensity_question.png");
}

void MessageFitTest::messagesShowTheirWholeText_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  QTest::newRow("information") << int(kor::MessageKind::Information)
                               << "The function found fits your preferences and intensities";
  QTest::newRow("error") << int(kor::MessageKind::Error) << "Not a number: 1150.00-1200.00 EUR a month";
  QTest::newRow("warning") << int(kor::MessageKind::Warning) << "Can't delete criterion!";
}

void MessageFitTest::messagesShowTheirWholeText() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  MessageDialog dialog(nullptr, static_cast<kor::MessageKind>(kind), text);
  CheckWhole(dialog, "messageText");
}

QTEST_MAIN(MessageFitTest)
#include "message_fit_test.moc"

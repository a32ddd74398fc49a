#pragma once
// Driving the editor dialogs in tests: finding controls by number, clicking
// list lines, and answering a modal dialog that a handler runs with exec().
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>

template <class T = QWidget>
T* Control(QWidget* dialog, int number) {
  return dialog->findChild<T*>(QStringLiteral("id%1").arg(number));
}

// A mouse click on a list's line, as the user selects it.
inline void ClickLine(QListWidget* list, int row) {
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

inline void DoubleClickLine(QListWidget* list, int row) {
  const QRect rect = list->visualItemRect(list->item(row));
  // The view takes a double click only on the line that the first press hit.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Replaces a field's text by typing, so that the field sees a user's edit.
inline void TypeInto(QWidget* field, const QString& text) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(field, c.toLatin1());
    else  // a key the test keyboard has no code for, as a keyboard layout would send it
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Answers still waiting belong to the test that asked for them: a test's
// cleanup() calls StopAnsweringModals() so that they cannot act in the next one.
inline int& ModalAnswerGeneration() {
  static int generation = 0;
  return generation;
}
inline void StopAnsweringModals() { ++ModalAnswerGeneration(); }

// Runs action on the next modal dialog of type T once it is up. A dialog that
// never comes, or a different one, is closed after a while so that the test
// fails on its checks instead of hanging.
template <class T>
void WhenModal(std::function<void(T*)> action, int attemptsLeft = 300, int generation = ModalAnswerGeneration()) {
  QTimer::singleShot(10, [action, attemptsLeft, generation] {
    if (generation != ModalAnswerGeneration()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (T* dialog = qobject_cast<T*>(modal)) {
      action(dialog);
      return;
    }
    if (attemptsLeft > 0) {
      WhenModal<T>(action, attemptsLeft - 1, generation);
      return;
    }
    if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
  });
}

#pragma once
// Driving the editor dialogs in tests: finding controls by name, clicking
// list lines and typing. Modal dialogs are answered by the ModalAnswerer.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>

template <class T = QWidget>
T* Control(QWidget* dialog, const QString& name) {
  return dialog->findChild<T*>(name);
}
// Controls are found by name only (an int would pass as one QChar).
template <class T = QWidget>
T* Control(QWidget* dialog, int) = delete;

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

#pragma once
// Small probes for the dialog tests: typed steps for the modal answerer and the
// help window a Help button opened.
#include <QMessageBox>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

#include "desktop/help.h"
#include "support/modal_answerer.h"

// A step of the answerer for the next modal dialog of class T.
template <class T>
ModalAnswerer& OnDialog(ModalAnswerer& answerer, const QString& what, std::function<void(T&)> act) {
  return answerer.When(
      what, [](QWidget* modal) { return qobject_cast<T*>(modal) != nullptr; },
      [act](QWidget* modal) { act(*qobject_cast<T*>(modal)); });
}

// What a message box showed when it was answered.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// A step that records the next message box into seen and presses button.
inline ModalAnswerer& AnswerBox(ModalAnswerer& answerer, QMessageBox::StandardButton button, SeenBox& seen) {
  return OnDialog<QMessageBox>(answerer, QStringLiteral("a message box"), [button, &seen](QMessageBox& box) {
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    if (QAbstractButton* d = box.defaultButton()) seen.defaultButton = box.standardButton(d);
    box.button(button)->click();
  });
}

// The help window that dialog's Help button opened, when it shows page; else null.
inline HelpWindow* OpenHelpWindow(QWidget& dialog, const QString& page) {
  auto* help = dialog.findChild<HelpWindow*>();
  if (!help || help->Browser()->source() != QUrl(QStringLiteral("qrc:/help/%1").arg(page))) return nullptr;
  return help;
}

/*
 * Shows a modal message box with relabelled standard buttons and turns the one pressed into an
 * UnsavedAnswer, blocking until the user decides.
 */
#include "desktop/unsaved_question.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QObject>

UnsavedAnswer AskUnsavedChanges(QWidget* owner, const QString& question) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
  box.setObjectName(QStringLiteral("unsavedChanges"));
  // Each answer by its access key as well, Alt+S, Alt+D and Alt+C.
  const struct {
    QMessageBox::StandardButton button;
    const char* name;
    const char* text;
  } answers[] = {{QMessageBox::Save, "saveButton", "&Save"},
                 {QMessageBox::Discard, "discardButton", "&Discard"},
                 {QMessageBox::Cancel, "cancelButton", "&Cancel"}};
  for (const auto& answer : answers) {
    // Each button listed above must also be among those passed to the constructor; otherwise
    // button() returns null and the next line dereferences it.
    QAbstractButton* button = box.button(answer.button);
    button->setObjectName(QString::fromLatin1(answer.name));
    button->setText(QObject::tr(answer.text));
  }
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return UnsavedAnswer::Save;
    case QMessageBox::Discard: return UnsavedAnswer::Discard;
    // Esc and closing the window end up here as well, so Discard is returned only for its own
    // button.
    default: return UnsavedAnswer::Cancel;
  }
}

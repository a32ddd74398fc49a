/*
 * Asks in a modal box and turns the button pressed into an answer; saving or dropping the work is
 * left to the caller.
 */
#include "desktop/unsaved_question.h"

#include <QMessageBox>

UnsavedAnswer AskUnsavedChanges(QWidget* owner, const QString& question) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), question,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  box.setObjectName(QStringLiteral("unsavedChanges"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return UnsavedAnswer::Save;
    case QMessageBox::No: return UnsavedAnswer::Discard;
    // Esc ends here too, through the escape button set above.
    default: return UnsavedAnswer::Cancel;
  }
}

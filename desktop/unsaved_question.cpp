#include "desktop/unsaved_question.h"

#include <QMessageBox>
#include <QPushButton>

UnsavedAnswer AskUnsavedChanges(QWidget* owner, const QString& question) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
  box.setObjectName(QStringLiteral("unsavedChanges"));
  box.button(QMessageBox::Save)->setObjectName(QStringLiteral("saveButton"));
  box.button(QMessageBox::Discard)->setObjectName(QStringLiteral("discardButton"));
  box.button(QMessageBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return UnsavedAnswer::Save;
    case QMessageBox::Discard: return UnsavedAnswer::Discard;
    default: return UnsavedAnswer::Cancel;
  }
}

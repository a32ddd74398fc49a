#pragma once
// The question before unsaved work is dropped: Yes saves it first, No drops
// it, Cancel (and Esc) keeps everything as it was.
#include <QString>

class QWidget;

enum class UnsavedAnswer { Save, Discard, Cancel };

UnsavedAnswer AskUnsavedChanges(QWidget* owner, const QString& question);

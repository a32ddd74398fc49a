#pragma once
// The question before unsaved work is dropped (closing, quitting, opening or
// clearing the problem): it names what is unsaved and offers Save, Discard
// and Cancel (Esc cancels).
#include <QString>

class QWidget;

enum class UnsavedAnswer { Save, Discard, Cancel };

// question: what is unsaved ("The ranking and the model of flat.kor are not saved.").
UnsavedAnswer AskUnsavedChanges(QWidget* owner, const QString& question);

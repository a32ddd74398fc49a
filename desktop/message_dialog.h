#pragma once
// The program's own modal dialogs that report an error, an information or a
// warning: one form, captioned and named as each kind's template; its
// one button closes it.
#include <QDialog>
#include <QString>
#include <memory>

#include "port/platform.h"

namespace Ui { class MessageDialog; }

class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  // kind is Information, Warning or Error.
  MessageDialog(QWidget* parent, kor::MessageKind kind, const QString& text);
  ~MessageDialog() override;

  void MyOk();

 private:
  std::unique_ptr<Ui::MessageDialog> ui_;
};

#pragma once
// The program's own question dialog: "&Yes" stores 1 and "&No" 0 through the
// answer pointer; any other way of closing it leaves the caller's answer alone.
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui { class AskDialogForm; }

class AskDialog : public QDialog {
  Q_OBJECT
 public:
  AskDialog(QWidget* parent, const QString& text, int* answer);
  ~AskDialog() override;

  void MyYes();
  void MyNo();

 private:
  QString cAsk;
  int* plYes;
  std::unique_ptr<Ui::AskDialogForm> ui_;
};

#pragma once
// The program's own modal dialog that reports an error; its one button closes it.
#include <QDialog>
#include <QString>

namespace Ui { class DIALERR; }

class Err_Dialog : public QDialog {
  Q_OBJECT
 public:
  Err_Dialog(QWidget* parent, const QString& text);
  ~Err_Dialog() override;

  void MyOk();

 private:
  QString cInfo;
  Ui::DIALERR* ui_;
};

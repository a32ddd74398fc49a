#pragma once
// The program's own modal dialog that warns the user; its one button closes it.
#include <QDialog>
#include <QString>

namespace Ui { class DIALWARN; }

class Warn_Dialog : public QDialog {
  Q_OBJECT
 public:
  Warn_Dialog(QWidget* parent, const QString& text);
  ~Warn_Dialog() override;

  void MyOk();

 private:
  QString cInfo;
  Ui::DIALWARN* ui_;
};

#pragma once
// The program's own modal dialog that shows a piece of information; its one button closes it.
#include <QDialog>
#include <QString>

namespace Ui { class MDIALOK; }

class Info_Dialog : public QDialog {
  Q_OBJECT
 public:
  Info_Dialog(QWidget* parent, const QString& text);
  ~Info_Dialog() override;

  void MyOk();

 private:
  QString cInfo;
  Ui::MDIALOK* ui_;
};

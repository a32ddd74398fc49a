#pragma once
// The user-defined preference threshold, chosen in hundredths from the largest
// one the ranking's number of classes allows down to 0.01.
#include <QDialog>
#include <memory>

class QComboBox;
namespace Ui {
class D_ADVANCED;
}

class ThresholdDialog : public QDialog {
  Q_OBJECT

 public:
  // *stat: 1 when a threshold was chosen (then in *tr), else 0.
  ThresholdDialog(QWidget* parent, float minTresh, int* stat, float* tr);
  ~ThresholdDialog() override;

  void Start();
  void Main();
  void HLP();

 private:
  std::unique_ptr<Ui::D_ADVANCED> ui_;
  int* Stat;
  float* Tr;
  QComboBox* CB;
  float MinTresh;
  int hundredths_;  // the first entry's value in hundredths
};

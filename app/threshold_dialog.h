#pragma once
// The user-defined preference threshold, chosen in hundredths from the largest
// one the ranking's number of classes allows down to 0.01.
#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
namespace Ui {
class D_ADVANCED;
}

class ThresholdDialog : public QDialog {
  Q_OBJECT

 public:
  // minTresh: the largest threshold offered (1 / the number of classes).
  ThresholdDialog(QWidget* parent, float minTresh);
  ~ThresholdDialog() override;

  void Start();
  void Main();
  void HLP();

  // The threshold chosen with "&Ok"; nothing before, or after "&Cancel".
  std::optional<float> Threshold() const { return chosen_; }

 private:
  std::unique_ptr<Ui::D_ADVANCED> ui_;
  QComboBox* CB;
  float MinTresh;
  int hundredths_;  // the first entry's value in hundredths
  std::optional<float> chosen_;
};

// Runs the dialog: the threshold chosen, or nothing when it was cancelled.
std::optional<float> ChooseThreshold(QWidget* parent, float minTresh);

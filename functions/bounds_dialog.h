#pragma once
// The acceptability bounds of the reference alternatives' utilities, chosen in
// whole hundredths.
#include <QDialog>
#include <memory>

namespace Ui {
class D_TRESH;
}
class QComboBox;

inline constexpr int kBoundsHelp = 1010;

struct BoundsValues {
  float Max = 0;     // greatest current utility of a reference alternative
  float Min = 0;     // smallest
  float ActMin = 0;  // lower bound: in the current one, out the chosen one
  float ActMax = 1;  // upper bound
  float KEN = 0;     // Kendall's coefficient
  float STAT = 0;    // out: 1 set, 0 cancelled
};

class BoundsDialog : public QDialog {
  Q_OBJECT

 public:
  BoundsDialog(QWidget* parent, BoundsValues* data);
  ~BoundsDialog() override;

  void Set();
  void Canc();
  void HLP();

 private:
  std::unique_ptr<Ui::D_TRESH> ui_;
  QComboBox* MaxCB;
  QComboBox* MinCB;
  BoundsValues* Ptr;
  int firstMax_;  // hundredths of the first entry of each list
  int firstMin_;
};

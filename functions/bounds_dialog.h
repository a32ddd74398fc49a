#pragma once
// The acceptability bounds of the reference alternatives' utilities, chosen in
// whole hundredths.
#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class BoundsDialogForm;
}

inline constexpr int kBoundsHelp = 1010;

// The bounds Set hands back. A list left without a selection answers one
// hundredth outside its entries, which the workspace does not take.
struct BoundsChoice {
  float least = 0;  // for the least preferred alternative's utility
  float most = 1;   // for the most preferred one's
};

class BoundsDialog : public QDialog {
  Q_OBJECT

 public:
  // greatest and smallest: the reference alternatives' utilities now; current:
  // the bounds now.
  BoundsDialog(QWidget* parent, float greatest, float smallest, BoundsChoice current);
  ~BoundsDialog() override;

  // What Set chose; none when the dialog was cancelled.
  std::optional<BoundsChoice> Chosen() const { return chosen_; }
  void Set();

 private:
  std::unique_ptr<Ui::BoundsDialogForm> ui_;
  int firstMost_;  // hundredths of the first entry of each list
  int firstLeast_;
  std::optional<BoundsChoice> chosen_;
};

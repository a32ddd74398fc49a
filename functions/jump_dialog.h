#pragma once
// The value dialog of a range search: a slider over the values between the
// breakpoint's current utility and the end of the range found, the larger at
// the top.
#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class JumpDialogForm;
}
class QSlider;

class JumpDialog : public QDialog {
  Q_OBJECT

 public:
  // direction 1 increase, 2 decrease; the values run from current to end in pixels steps.
  JumpDialog(QWidget* parent, float current, float end, int pixels, int direction);
  ~JumpDialog() override;

  // The value of slider position p: position 0 is the larger value, at the top.
  float ValueAt(int p) const;
  // The value chosen, once Change closed the dialog.
  std::optional<float> Chosen() const { return chosen_; }
  int exec() override;

 private:
  void ShowValue(int p);
  void Change();

  std::unique_ptr<Ui::JumpDialogForm> ui_;
  QSlider* slider_;
  std::vector<float> values_;
  int last_;
  std::optional<float> chosen_;
};

// Runs the dialog beside parent: the value chosen, or none when cancelled or
// when there is nothing to offer.
std::optional<float> AskJumpValue(QWidget* parent, float current, float end, int pixels, int direction);

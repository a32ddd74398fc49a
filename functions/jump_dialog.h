#pragma once
// The value dialog of a range search: a scroll bar over the values between the
// breakpoint's current utility and the end of the range found.
#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class D_SETJUMP;
}
class QScrollBar;

class JumpDialog : public QDialog {
  Q_OBJECT

 public:
  // lDir 1 increase, 2 decrease. *nStatus: 1 changed (the value in *fOut), 0 cancelled.
  JumpDialog(QWidget* parent, float fOld, float fNew, int nPix, int lDir, int* nStatus, float* fOut, int X, int Y);
  ~JumpDialog() override;

  // The value of scroll position p: the top of the bar is the larger value.
  float ValueAt(int p) const;
  void Change();
  void Canc();
  int exec() override;

 private:
  void ShowValue(int p);

  std::unique_ptr<Ui::D_SETJUMP> ui_;
  QScrollBar* SB;
  std::vector<float> afTab;
  int* nStatus;
  float* fOut;
  int lDir;
  int nComplete;
};

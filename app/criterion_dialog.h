#pragma once
// The criterion dialog: name, unit, direction, number of breakpoints and use of
// one criterion. The fields are applied when the dialog closes, however it closes.
#include <QDialog>
#include <QPointer>
#include <memory>

class CRIT;
class MAIN;
namespace Ui {
class D_CRITINFO;
}

class XCritDial : public QDialog {
  Q_OBJECT

 public:
  // *changed is set to 1 when the criterion's entry in the list must be redrawn.
  XCritDial(QWidget* parent, MAIN& problem, CRIT& criterion, int* changed);
  ~XCritDial() override;

  void Use();
  void DontUse();
  void Function();
  void More();
  void HLP();
  void done(int result) override;

  // The chart window opened by "&Function", null until then.
  QWidget* Chart() const { return UTS; }

 private:
  void ApplyFields();

  std::unique_ptr<Ui::D_CRITINFO> ui_;
  CRIT* Data;
  MAIN* Global;
  int* Changed;
  QPointer<QWidget> UTS;
  int ActStatus;
  bool applied_ = false;
};

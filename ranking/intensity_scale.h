#pragma once
// The preference intensity scale: the user places every class of the reference
// ranking on a utility scale from 0 to 1 with one vertical scroll bar, always
// strictly between the classes before and after it.
#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "model/intensity_table.h"
#include "model/problem.h"

namespace Ui {
class IntensityScaleDialog;
}
class QListWidget;
class QScrollBar;

// Help page of the intensity scale.
inline constexpr int kIntensityScaleHelp = 1008;

class IntensityScaleDialog : public QDialog {
  Q_OBJECT

 public:
  // stat receives 1 when the user accepts, 0 otherwise; the table keeps the edits either way.
  IntensityScaleDialog(QWidget* parent, Rank* table, const Problem* problem, int* stat);
  ~IntensityScaleDialog() override;

  void Ok();
  void Cancel();
  void HLP();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AlignMarks();
  void SelectLine(int line);
  void Moved(int position);
  void SnapTo(int line);
  void ShowValue();

  std::unique_ptr<Ui::IntensityScaleDialog> ui_;
  QScrollBar* SB;
  QListWidget* LB;
  Rank* R;
  const Problem* M;
  int* Stat;
};

// Lets the user set the intensities of the problem's reference ranking: starts
// from the ranking's own intensities when it has them, else from the default
// utilities. The intensities accepted, one per ranking entry from the best, or
// nothing when the user cancelled; the problem is left as it is.
std::optional<std::vector<float>> RunIntensityScale(QWidget* parent, const Problem& problem);

#pragma once
// Asks the size and resolution of exported chart images: the size of one
// chart as it would stand on a screen of 96 dpi, and the resolution the image
// is drawn at (a PNG of 192 dpi has twice the pixels each way, and says so).
#include <QDialog>
#include <QSize>
#include <memory>
#include <optional>

namespace Ui {
class ChartImageDialog;
}

// The size of one chart in an image unless the user picks another: a screen
// chart of a tiled workspace.
inline constexpr QSize kChartImageSize{360, 280};
// The resolution at which one pixel of a chart is one pixel of the image.
inline constexpr int kScreenDpi = 96;

struct ChartImageOptions {
  QSize size = kChartImageSize;  // one chart, in pixels at kScreenDpi
  int dpi = kScreenDpi;
  // The image's pixels for a chart of size.
  QSize PixelsOf(QSize logical) const { return logical * dpi / kScreenDpi; }
};

class ChartImageDialog : public QDialog {
  Q_OBJECT

 public:
  // vector: an SVG, whose resolution is the viewer's; charts: how many the image holds.
  ChartImageDialog(QWidget* parent, const ChartImageOptions& start, bool vector, QSize grid);
  ~ChartImageDialog() override;

  ChartImageOptions Options() const;

 private:
  void ShowOutcome();

  std::unique_ptr<Ui::ChartImageDialog> ui_;
  bool vector_;
  QSize grid_;
};

// The options the user picks, starting from the last ones picked; nullopt when cancelled.
std::optional<ChartImageOptions> AskChartImageOptions(QWidget* parent, bool vector, QSize grid);

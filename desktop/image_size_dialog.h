#pragma once
// Asks the size and resolution of an exported picture: its size in pixels as
// they would stand on a screen of 96 dpi, or in millimetres, and the resolution
// it is drawn at (a PNG of 192 dpi has twice the pixels each way, and says so).
#include <QDialog>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class ImageSizeDialogForm;
}

// The resolution at which one pixel of a picture is one pixel of the image.
inline constexpr int kScreenDpi = 96;

enum class ImageUnit { kPixels, kMillimetres };

struct ImageOptions {
  QSize size{360, 280};  // one picture, in pixels at kScreenDpi
  int dpi = kScreenDpi;
  ImageUnit unit = ImageUnit::kPixels;  // how the user gave the size
  // The image's pixels for a picture of size.
  QSize PixelsOf(QSize logical) const { return logical * dpi / kScreenDpi; }
};

// Pixels at kScreenDpi of a length in millimetres, and back.
int PixelsOfMillimetres(double millimetres);
double MillimetresOfPixels(int pixels);

class ImageSizeDialog : public QDialog {
  Q_OBJECT

 public:
  // vector: an SVG, whose resolution is the viewer's; grid: how many pictures
  // the image holds across and down; what: the picture sized ("a chart");
  // band: the height (pixels at kScreenDpi) the image adds above them for its title.
  ImageSizeDialog(QWidget* parent, const ImageOptions& start, bool vector, QSize grid, const QString& what,
                  int band = 0);
  ~ImageSizeDialog() override;

  ImageOptions Options() const;

 private:
  void ShowUnit();
  void ShowOutcome();

  std::unique_ptr<Ui::ImageSizeDialogForm> ui_;
  bool vector_;
  QSize grid_;
  int band_;
  ImageUnit shownUnit_ = ImageUnit::kPixels;
};

// The options the user picks, starting from start; nullopt when cancelled.
std::optional<ImageOptions> AskImageOptions(QWidget* parent, const ImageOptions& start, bool vector, QSize grid,
                                            const QString& what, int band = 0);

/*
 * Draws a picture into the bytes of an SVG or PNG and writes such bytes to a file. The caller's
 * paint function works in 96 dpi coordinates for both formats, and RenderImage alone deals with
 * the resolution. A title band is drawn by the caller's painting, which leaves TitleBandHeight
 * free at the top.
 */
#include "desktop/image_render.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>

#include "desktop/image_size_dialog.h"
#include "files/atomic_file.h"

namespace {
// An inch is 0.0254 m; PNG stores its resolution per metre, so 96 dpi becomes 3780.
constexpr double kInchesPerMetre = 1.0 / 0.0254;
}  // namespace

QByteArray RenderImage(QSize size, ImageFormat format, const QString& title, int dpi,
                       const std::function<void(QPainter&)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == ImageFormat::kSvg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setResolution(kScreenDpi);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("KOR+"));
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    paint(painter);
  } else {
    // At 192 dpi the factor is 2: a canvas of 360 by 280 becomes an image of 720 by 560 pixels.
    const double factor = static_cast<double>(dpi) / kScreenDpi;
    QImage image(size * dpi / kScreenDpi, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi * kInchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi * kInchesPerMetre)));
    image.setText(QStringLiteral("Title"), title);
    {
      QPainter painter(&image);
      // At 96 dpi the shapes stay unsmoothed, one unit being exactly one pixel.
      painter.setRenderHint(QPainter::Antialiasing, factor != 1.0);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      painter.scale(factor, factor);
      paint(painter);
    }
    // The painter's block has ended by now, so the drawing is finished before the image is
    // encoded.
    image.save(&buffer, "PNG");
  }
  return bytes;
}

QPalette PaperPalette() {
  QPalette paper(Qt::black, Qt::white);
  paper.setColor(QPalette::Base, Qt::white);
  paper.setColor(QPalette::Text, Qt::black);
  paper.setColor(QPalette::WindowText, Qt::black);
  paper.setColor(QPalette::Highlight, QColor(0, 120, 215));
  return paper;
}

int TitleBandHeight(const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  return QFontMetrics(bold).height() + 10;
}

void DrawTitleBand(QPainter& painter, int width, const QString& title) {
  painter.save();
  QFont bold = painter.font();
  bold.setBold(true);
  painter.setFont(bold);
  // Measuring makes the font bold itself, so a caller passing the plain font gets this same
  // height.
  const int band = TitleBandHeight(bold);
  painter.setPen(Qt::black);
  painter.drawText(QRect(4, 0, width - 8, band), Qt::AlignCenter,
                   QFontMetrics(bold).elidedText(title, Qt::ElideRight, width - 8));
  painter.setPen(QColor(160, 160, 160));
  painter.drawLine(0, band - 1, width - 1, band - 1);
  painter.restore();
}

bool WriteImageFile(const std::string& path, const QByteArray& bytes, std::string& cause) {
  if (bytes.isEmpty()) {
    cause = "the image could not be drawn";
    return false;
  }
  AtomicFile out(path);
  const auto size = static_cast<size_t>(bytes.size());
  // The order matters: Commit is reached only when the file opened and all bytes were written.
  const bool ok = out.get() && std::fwrite(bytes.constData(), 1, size, out.get()) == size && out.Commit();
  if (!ok) cause = out.Cause();
  return ok;
}

#pragma once
// Pictures drawn into image files: an SVG, or a PNG of a given resolution, on
// a white canvas with a title, written crash-safely.
#include <QByteArray>
#include <QPalette>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

class QPainter;

enum class ImageFormat { kSvg, kPng };

// Paints with paint on a white canvas of size (pixels at 96 dpi) and returns
// the image file's bytes; a PNG of more than 96 dpi has more pixels, the
// drawing scaled up to them. title names the picture inside an SVG.
QByteArray RenderImage(QSize size, ImageFormat format, const QString& title, int dpi,
                       const std::function<void(QPainter&)>& paint);

// The palette of a picture on white paper, whatever the screen's.
QPalette PaperPalette();

// Draws title centred in a band of height band at the top of a canvas width
// wide, in bold, a line under it; the band's height for the painter's font.
int TitleBandHeight(const QFont& font);
void DrawTitleBand(QPainter& painter, int width, const QString& title);

// Writes bytes to path crash-safely: true, or false with the cause.
bool WriteImageFile(const std::string& path, const QByteArray& bytes, std::string& cause);

#pragma once
// A printer for the tests: every printout goes into a recording of its pages
// (texts with their baseline and font, lines and polylines with their pen)
// instead of onto paper or into a file.
#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "desktop/printer_port.h"

struct RecordedText {
  int page;
  QPointF baseline;
  QString text;
  QFont font;
};

struct RecordedLine {
  int page;
  QLineF line;
  QPen pen;
};

struct RecordedPolyline {
  int page;
  QPolygonF points;
  QPen pen;
};

struct RecordedPoint {
  int page;
  QPointF point;
  QPen pen;
};

// Anything drawn that is none of the above (which the printouts never ask for).
struct RecordedPath {
  int page;
  QPainterPath path;
  QPen pen;
};

struct Printout {
  QString docName;
  int pages = 1;
  bool ended = false;  // the painter ended the document
  std::vector<RecordedText> texts;
  std::vector<RecordedLine> lines;
  std::vector<RecordedPolyline> polylines;
  std::vector<RecordedPoint> points;
  std::vector<RecordedPath> paths;

  QStringList TextsOn(int page) const;
  // The first text printed that reads text; null when there is none.
  const RecordedText* Find(const QString& text) const;
};

class RecordingPrinterPort final : public PrinterPort {
 public:
  RecordingPrinterPort();
  ~RecordingPrinterPort() override;

  std::string entry = "Office laser,LASERJET,LPT1:";
  QSize pageSize{2400, 3300};
  PrinterOpening opening = PrinterOpening::Opened;  // Failed or Cancelled: no document
  bool hasSetup = true;
  bool refuseNewPage = false;  // the device refuses to start a second page

  std::vector<Printout> printouts;
  std::vector<std::string> setups;  // the drivers whose setup dialog was asked for
  std::vector<std::string> opened;  // the drivers a document was asked of

  std::string DefaultEntry() override { return entry; }
  PrinterOpening Open(const PrinterEntry& printer, const QString& docName, QWidget* parent,
                      std::unique_ptr<PrintDocument>& document) override;
  bool Setup(const PrinterEntry& printer, QWidget* parent) override;

 private:
  PrinterPort* previous_;
};

// The top of a printed text's cell, to the pixel: its baseline less the font's ascent.
qreal TextTop(const RecordedText& text);
// The font's character cell (ascent and descent) and average character width,
// in whole pixels.
int CellHeight(const RecordedText& text);
int CharWidth(const RecordedText& text);

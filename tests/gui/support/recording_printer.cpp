/*
 * Records what QPainter draws in place of printing it. Open appends a Printout and returns a
 * document whose device leads the painter to a RecordingEngine, which stores the drawing calls as
 * entries. Document and engine refer to the port's printouts by vector and index, so the port must
 * outlive the documents it opened. The page count doubles as the current page number: entries are
 * tagged with it, and NewPage raises it.
 */
#include "recording_printer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>

namespace {

class RecordingEngine final : public QPaintEngine {
 public:
  // Claiming all features keeps QPainter from emulating operations, so the drawing calls arrive
  // here as primitives.
  RecordingEngine(std::vector<Printout>& printouts, size_t index)
      : QPaintEngine(QPaintEngine::AllFeatures), printouts_(printouts), index_(index) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override {
    Out().ended = true;
    return true;
  }
  void updateState(const QPaintEngineState& state) override {
    // The pen arrives only when it changes, so it is kept for the draws that follow.
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    Out().texts.push_back({Out().pages, p, item.text(), item.font()});
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) Out().lines.push_back({Out().pages, lines[i], pen_});
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    Out().polylines.push_back({Out().pages, QPolygonF(QList<QPointF>(points, points + count)), pen_});
  }
  void drawPoints(const QPointF* points, int count) override {
    for (int i = 0; i < count; ++i) Out().points.push_back({Out().pages, points[i], pen_});
  }
  void drawPath(const QPainterPath& path) override { Out().paths.push_back({Out().pages, path, pen_}); }
  Type type() const override { return QPaintEngine::User; }

 private:
  // Looked up afresh at each call, because opening another printout can make the vector reallocate
  // and would leave a stored reference dangling.
  Printout& Out() { return printouts_[index_]; }
  std::vector<Printout>& printouts_;
  size_t index_;
  QPen pen_;
};

class RecordingDevice final : public QPaintDevice {
 public:
  RecordingDevice(std::vector<Printout>& printouts, size_t index, QSize size)
      : engine_(printouts, index), size_(size) {}
  // QPaintDevice declares this method const but wants a mutable engine, hence the cast on the
  // member.
  QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine_); }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    constexpr int kDpi = 300;
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      // Pixels to millimetres at 300 dpi in whole numbers, rounded down: a width of 2400 gives
      // 2400 * 254 / 3000 = 203, and a height of 3300 gives 279.
      case PdmWidthMM: return size_.width() * 254 / (10 * kDpi);
      case PdmHeightMM: return size_.height() * 254 / (10 * kDpi);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return kDpi;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  RecordingEngine engine_;
  QSize size_;
};

class RecordingDocument final : public PrintDocument {
 public:
  RecordingDocument(std::vector<Printout>& printouts, size_t index, QSize size, bool refuseNewPage)
      : printouts_(printouts), index_(index), device_(printouts, index, size), refuseNewPage_(refuseNewPage) {}
  QPaintDevice* Device() override { return &device_; }
  bool NewPage() override {
    // A refusal leaves the page count alone, so anything drawn afterwards is still recorded on the
    // old page.
    if (refuseNewPage_) return false;
    ++printouts_[index_].pages;
    return true;
  }

 private:
  std::vector<Printout>& printouts_;
  size_t index_;
  RecordingDevice device_;
  bool refuseNewPage_;
};

}  // namespace

QStringList Printout::TextsOn(int page) const {
  QStringList found;
  for (const RecordedText& text : texts)
    if (text.page == page) found << text.text;
  return found;
}

// The pointer leads into texts and may dangle as soon as another text is recorded.
const RecordedText* Printout::Find(const QString& wanted) const {
  for (const RecordedText& text : texts)
    if (text.text == wanted) return &text;
  return nullptr;
}

// The port is in force for its own lifetime and puts its predecessor back at the end, so nested
// ports must be destroyed in reverse order.
RecordingPrinterPort::RecordingPrinterPort() : previous_(InstallPrinterPort(this)) {}

RecordingPrinterPort::~RecordingPrinterPort() { InstallPrinterPort(previous_); }

PrinterOpening RecordingPrinterPort::Open(const PrinterEntry& printer, const QString& docName, QWidget*,
                                          std::unique_ptr<PrintDocument>& document) {
  // Noted before the outcome is decided, so refused attempts are listed too. On a refusal no
  // printout is added and document stays untouched.
  opened.push_back(printer.driver);
  if (opening != PrinterOpening::Opened) return opening;
  Printout printout;
  printout.docName = docName;
  printouts.push_back(printout);  // the document keeps its index: later printouts may move it
  document = std::make_unique<RecordingDocument>(printouts, printouts.size() - 1, pageSize, refuseNewPage);
  return PrinterOpening::Opened;
}

bool RecordingPrinterPort::Setup(const PrinterEntry& printer, QWidget*) {
  setups.push_back(printer.driver);
  return hasSetup;
}

// With a baseline at 100 and an ascent of 23.6 the top is 76.4, rounded to 76.
qreal TextTop(const RecordedText& text) { return qRound(text.baseline.y() - QFontMetricsF(text.font).ascent()); }

int CellHeight(const RecordedText& text) { return qRound(QFontMetricsF(text.font).height()); }

int CharWidth(const RecordedText& text) { return qRound(QFontMetricsF(text.font).averageCharWidth()); }

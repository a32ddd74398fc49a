#include "desktop/printer_port.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "desktop/file_chooser.h"
#include "desktop/owner.h"
#include "desktop/pdf_page_dialog.h"
#include "desktop/program_settings.h"
#include "port/messages.h"

namespace {

const char* const kPdfCreateError = "Unable to create a file ";

PrinterPort* installed = nullptr;

bool IsPdfPrinter(const PrinterEntry& entry) {
  return QString::fromStdString(entry.driver).compare(kPdfPrinterDriver, Qt::CaseInsensitive) == 0;
}

std::string LayoutKey(const PrinterEntry& entry) { return entry.name + ',' + entry.driver + ',' + entry.port; }

// An entry part may not bring its own comma: the entry is split at commas.
std::string EntryPart(const QString& text) {
  QString part = text;
  part.replace(QLatin1Char(','), QLatin1Char(' '));
  return part.toStdString();
}

std::unique_ptr<QPrinter> PrinterFor(const PrinterEntry& entry, const std::map<std::string, QPageLayout>& layouts) {
  std::unique_ptr<QPrinter> printer;
  if (IsPdfPrinter(entry)) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfPrinterResolution);
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(entry.name));
    if (info.isNull()) return nullptr;
    printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
  }
  const auto layout = layouts.find(LayoutKey(entry));
  if (layout != layouts.end()) printer->setPageLayout(layout->second);
  return printer;
}

// A document on a printer. The PDF printer writes beside the chosen file and
// puts the file in place only once the whole document was written, so that a
// failed printout never leaves half a file nor destroys the previous one.
class PrinterDocument final : public PrintDocument {
 public:
  PrinterDocument(std::unique_ptr<QPrinter> printer, std::string target, std::string partial)
      : printer_(std::move(printer)), target_(std::move(target)), partial_(std::move(partial)) {}
  ~PrinterDocument() override {
    if (partial_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
  }
  QPaintDevice* Device() override { return printer_.get(); }
  bool NewPage() override { return printer_->newPage(); }
  bool Finish() override {
    if (partial_.empty()) return printer_->printerState() != QPrinter::Error;
    // A temporary file is the owner's alone; the printout is an ordinary file.
    QFile::setPermissions(QString::fromStdString(partial_), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code error;
    std::filesystem::rename(partial_, target_, error);
    if (error) return false;
    partial_.clear();
    return true;
  }

 private:
  std::unique_ptr<QPrinter> printer_;
  std::string target_;
  std::string partial_;
};

}  // namespace

std::string QtPrinterPort::DefaultEntry() {
  QSettings settings = ProgramSettings();
  if (settings.contains(kPrinterSettingsKey)) {
    // The INI format reads an unquoted "a,b,c" as a list of three texts.
    const QVariant value = settings.value(kPrinterSettingsKey);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
  }
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  if (!system.isNull()) {
    const QString driver = system.makeAndModel().isEmpty() ? QStringLiteral("Qt") : system.makeAndModel();
    return EntryPart(system.printerName()) + ',' + EntryPart(driver) + ',' + EntryPart(system.printerName());
  }
  return kPdfPrinterEntry;
}

PrinterOpening QtPrinterPort::Open(const PrinterEntry& entry, const QString& docName, QWidget* parent,
                                   std::unique_ptr<PrintDocument>& document) {
  std::unique_ptr<QPrinter> printer = PrinterFor(entry, layouts_);
  if (!printer) return PrinterOpening::Failed;
  printer->setDocName(docName);
  if (!IsPdfPrinter(entry)) {
    document = std::make_unique<PrinterDocument>(std::move(printer), std::string(), std::string());
    return PrinterOpening::Opened;
  }
  const std::optional<std::string> chosen = CurrentFileChooser().SaveAsking(parent, docName.trimmed().toStdString() + ".pdf");
  if (!chosen) return PrinterOpening::Cancelled;
  QTemporaryFile partial(QFileInfo(QString::fromStdString(*chosen)).absolutePath() + "/.korplus-XXXXXX.pdf");
  if (!partial.open()) {
    // The folder takes no file: said here, as a file's writer says it.
    ShowError(OwnerOf(parent), kPdfCreateError);
    return PrinterOpening::Cancelled;
  }
  partial.setAutoRemove(false);
  const QString partialName = partial.fileName();
  partial.close();
  printer->setOutputFileName(partialName);
  document = std::make_unique<PrinterDocument>(std::move(printer), *chosen, partialName.toStdString());
  return PrinterOpening::Opened;
}

bool QtPrinterPort::Setup(const PrinterEntry& entry, QWidget* parent) {
  std::unique_ptr<QPrinter> printer = PrinterFor(entry, layouts_);
  if (!printer) return false;
  // The system's page setup serves system printers only.
  if (IsPdfPrinter(entry)) {
    PdfPageDialog dialog(parent, printer->pageLayout());
    if (dialog.exec() == QDialog::Accepted) layouts_[LayoutKey(entry)] = dialog.Layout();
    return true;
  }
  QPageSetupDialog dialog(printer.get(), parent);
  if (dialog.exec() == QDialog::Accepted) layouts_[LayoutKey(entry)] = printer->pageLayout();
  return true;
}

PrinterPort* InstallPrinterPort(PrinterPort* port) {
  PrinterPort* previous = installed;
  installed = port;
  return previous;
}

PrinterPort& CurrentPrinterPort() {
  static QtPrinterPort qtPort;
  return installed ? *installed : qtPort;
}

int ChoosePrinter(PrinterEntry& entry) { return ChoosePrinter(CurrentPrinterPort().DefaultEntry(), entry); }

PrinterCalibration CurrentCalibration() {
  PrinterEntry entry;
  PrinterCalibration values;
  LoadPrnCalib(ChoosePrinter(entry) ? entry.driver : std::string(), values);
  return values;
}

QFont PrinterFont(int width, int height, int weight, QPaintDevice* device) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  // The height is that of the character cell, ascent and descent together,
  // so that lines printed a font's height apart do not touch.
  font.setPixelSize(std::max(1, height));
  const qreal cell = QFontMetricsF(font, device).height();
  if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
  // The width is the average character width: the stretch scales the face's own.
  const qreal natural = QFontMetricsF(font, device).averageCharWidth();
  if (natural > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), 1, 4000));
  return font;
}

void TextAt(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(QPointF(x, y + QFontMetricsF(painter.font(), painter.device()).ascent()), text);
}

int ReadableHeight(int height, int points, const QPaintDevice* device) {
  return std::max(height, static_cast<int>(std::lround(points * device->logicalDpiY() / 72.0)));
}

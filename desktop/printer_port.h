#pragma once
// Where every printout goes: the printer the user set in the settings
// ("windows/device" = "name,driver,port"), else the system's default printer,
// else the built-in PDF printer, which writes a PDF file the user picks. The
// printouts reach the printer only through the installed port, so that tests
// print into a recording instead of on paper.
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "files/printer_calibration.h"

class QPaintDevice;
class QPainter;
class QWidget;

inline constexpr const char* kPrinterSettingsKey = "windows/device";
inline constexpr const char* kPdfPrinterEntry = "PDF file,PDF,FILE:";
inline constexpr const char* kPdfPrinterDriver = "PDF";
// The resolution of the PDF printer, in pixels per inch: the calibration
// values are printer pixels, sized for an ordinary office printer.
inline constexpr int kPdfPrinterResolution = 300;

// One document being printed: a painter begun on Device() starts it, ending the
// painter ends it.
class PrintDocument {
 public:
  virtual ~PrintDocument() = default;
  virtual QPaintDevice* Device() = 0;
  // Ends the page being printed and starts the next; false when the device refused.
  virtual bool NewPage() = 0;
  // Called once the painter has ended the document; false when what was
  // printed could not be delivered (a PDF file that could not be put in place).
  virtual bool Finish() { return true; }
};

enum class PrinterOpening { Opened, Failed, Cancelled };

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The default printer entry "name,driver,port"; empty when there is none.
  virtual std::string DefaultEntry() = 0;
  // A document named docName on the printer of entry; Cancelled when the user
  // declined to name the file a PDF printer writes.
  virtual PrinterOpening Open(const PrinterEntry& entry, const QString& docName, QWidget* parent,
                              std::unique_ptr<PrintDocument>& document) = 0;
  // The printer's own settings dialog; false when the printer has none.
  virtual bool Setup(const PrinterEntry& entry, QWidget* parent) = 0;
};

// The settings file, the system's printers and the Qt dialogs.
class QtPrinterPort final : public PrinterPort {
 public:
  std::string DefaultEntry() override;
  PrinterOpening Open(const PrinterEntry& entry, const QString& docName, QWidget* parent,
                      std::unique_ptr<PrintDocument>& document) override;
  bool Setup(const PrinterEntry& entry, QWidget* parent) override;

 private:
  // The page settings chosen in the setup dialog, per printer entry: they hold
  // for the printouts that follow, as long as the port lives (the whole run).
  std::map<std::string, QPageLayout> layouts_;
};

// Installs the port in use and returns the one it replaces (nullptr: the Qt port).
PrinterPort* InstallPrinterPort(PrinterPort* port);
PrinterPort& CurrentPrinterPort();

// The default printer of the installed port, split; 0 when there is none.
int ChoosePrinter(PrinterEntry& entry);

// The calibration of the default printer's driver (the defaults when there is no
// printer or no valid file), read anew for every printout.
PrinterCalibration CurrentCalibration();

// A printer font of the given character width and height in device pixels:
// fixed pitch, of the modern family, in the given weight (300 thin, 800 bold).
QFont PrinterFont(int width, int height, int weight, QPaintDevice* device);

// Writes text with the top left corner of its first character cell at (x, y).
void TextAt(QPainter& painter, int x, int y, const QString& text);

// height (device pixels) raised to the height of a font of points points at
// the device's resolution, so that a printout stays readable however small
// its calibration.
int ReadableHeight(int height, int points, const QPaintDevice* device);

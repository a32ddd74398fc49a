#include "results/final_ranking_print.h"

#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <memory>

#include "desktop/owner.h"
#include "desktop/print_errors.h"
#include "desktop/printer_dialog.h"
#include "desktop/printer_port.h"
#include "files/final_ranking_file.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {
constexpr int kLeft = 10;
constexpr int kTitleTop = 10;
constexpr int kLinesTop = 70;
// Room kept free at the top of every page, for the title on the first.
constexpr int kPageHead = 90;
constexpr int kBold = 800;

}  // namespace

bool prnFillLB(QPainter& painter, PrintDocument& document, MAIN& problem, int top, int linesPerPage, int step) {
  int y = top;
  int onPage = 0;
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) {
    if (onPage == linesPerPage) {
      if (!document.NewPage()) return false;
      y = top;
      onPage = 0;
    }
    y += step;
    TextAt(painter, kLeft, y, QString::fromStdString(PrintedLine(line)));
    ++onPage;
  }
  return true;
}

int PrintFinalRanking(QWidget* parent, MAIN& problem, const std::string& fileName) {
  const PrnCalib calibration = CurrentCalibration();
  const int nChar_H = calibration.nV3;
  const int nChar_W = calibration.nH3;
  const int nChar_D = calibration.ndistR;

  PrinterEntry entry;
  if (!ChoosePrinter(entry) || !TestChoosePrinter(parent)) return 0;
  std::unique_ptr<PrintDocument> document;
  const PrinterOpening opening =
      CurrentPrinterPort().Open(entry, QString::fromLatin1(kFinalRankingDocument), parent, document);
  if (opening == PrinterOpening::Cancelled) return 0;
  if (opening == PrinterOpening::Failed) {
    Err1(OwnerOf(parent), kPrinterDriverNotFound);
    return 0;
  }

  QPainter painter;
  if (!painter.begin(document->Device())) {
    PrnInfo(parent, kSpoolGeneralError);
    return 0;
  }
  painter.setFont(PrinterFont(nChar_W, nChar_H, kBold, document->Device()));
  painter.setPen(Qt::black);
  const int pageHeight = document->Device()->height();
  // A page always takes at least one line, however large the calibrated font.
  const int linesPerPage = std::max(1, (pageHeight - kPageHead) / (nChar_H + nChar_D));
  TextAt(painter, kLeft, kTitleTop, QString::fromStdString(FormatMessage(kFinalRankingTitle, fileName.c_str())));
  bool printed = prnFillLB(painter, *document, problem, kLinesTop, linesPerPage, nChar_H + nChar_D);
  printed = painter.end() && printed;
  printed = document->Finish() && printed;
  if (!printed) PrnInfo(parent, kSpoolGeneralError);
  return printed ? 1 : 0;
}

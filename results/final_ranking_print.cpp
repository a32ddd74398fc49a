#include "results/final_ranking_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <filesystem>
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
constexpr int kBody = 400;

// The widest texts of the first three columns, and the share of the page's
// width each column takes at least (the alternatives' names the rest).
constexpr std::array<const char*, 3> kWidestCells = {"9999.", "0.000", "Reference"};
constexpr std::array<double, 3> kColumnShares = {0.12, 0.16, 0.16};
// The title's height in rows of the table.
constexpr double kTitleRows = 1.5;

// One table row's texts; all but the alternative's name stand centred in their columns.
struct Row {
  std::array<QString, 4> cells;
};
constexpr std::array<bool, 4> kCentred = {true, true, true, false};

Row RowOf(const FinalRankingLine& line) {
  return {{QStringLiteral("%1.").arg(line.rank), QString::asprintf("%.3f", line.utility),
           line.reference ? QString::fromLatin1(kReferenceMark) : QString(), QString::fromStdString(line.name)}};
}

Row HeadRow() {
  Row head;
  for (size_t c = 0; c < head.cells.size(); ++c) head.cells[c] = kFinalRankingColumns[static_cast<int>(c)];
  return head;
}

// The table's columns across the page: each of the first three its share of
// the page, or more when its widest text needs more, the alternatives' names
// the rest.
struct Table {
  std::array<int, 5> edges{};  // the columns' left edges, then the table's right edge
  int padding = 0;
  int height = 0;  // of a row's text
  int step = 0;    // from one row's top to the next
  QFont body;
  QFont head;
  QFont title;
};

Table TableOf(QPaintDevice* device, int height, int spacing) {
  Table table;
  table.body = ProportionalPrinterFont(height, kBody, device);
  table.head = ProportionalPrinterFont(height, kBold, device);
  table.height = height;
  table.step = height + spacing;
  const QFontMetricsF metrics(table.head, device);
  table.padding = static_cast<int>(metrics.averageCharWidth());
  const int across = device->width() - 2 * kLeft;
  table.edges[0] = kLeft;
  for (size_t c = 0; c < kWidestCells.size(); ++c) {
    const qreal widest = std::max(metrics.horizontalAdvance(QString::fromLatin1(kWidestCells[c])),
                                  metrics.horizontalAdvance(kFinalRankingColumns[static_cast<int>(c)]));
    const int share = static_cast<int>(kColumnShares[c] * across);
    table.edges[c + 1] = table.edges[c] + std::max(share, static_cast<int>(widest) + 2 * table.padding);
  }
  table.edges[4] = std::max(table.edges[3] + table.padding, kLeft + across);
  table.title = ProportionalPrinterFont(static_cast<int>(kTitleRows * height), kBold, device);
  return table;
}

void PrintRow(QPainter& painter, const Table& table, const Row& row, int top) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  for (size_t c = 0; c < row.cells.size(); ++c) {
    if (row.cells[c].isEmpty()) continue;
    const int x = kCentred[c] ? (table.edges[c] + table.edges[c + 1] -
                                 static_cast<int>(metrics.horizontalAdvance(row.cells[c]))) / 2
                              : table.edges[c] + table.padding;
    TextAt(painter, x, top, row.cells[c]);
  }
}

// The head of the table at top, with a rule under it across the table.
void PrintHead(QPainter& painter, const Table& table, int top) {
  painter.setFont(table.head);
  PrintRow(painter, table, HeadRow(), top);
  const int rule = top + table.height + (table.step - table.height) / 2;
  painter.setPen(QPen(Qt::black, std::max(1, table.step / 20)));
  painter.drawLine(table.edges.front(), rule, table.edges.back(), rule);
  painter.setPen(Qt::black);
  painter.setFont(table.body);
}

// The file's name without its folder.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool prnFillLB(QPainter& painter, PrintDocument& document, MAIN& problem, const Table& table, int top,
               int linesPerPage) {
  int onPage = 0;
  int y = top;
  PrintHead(painter, table, y);
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) {
    if (onPage == linesPerPage) {
      if (!document.NewPage()) return false;
      y = top;
      onPage = 0;
      PrintHead(painter, table, y);
    }
    y += table.step;
    PrintRow(painter, table, RowOf(line), y);
    ++onPage;
  }
  return true;
}

}  // namespace

int PrintFinalRanking(QWidget* parent, MAIN& problem, const std::string& fileName) {
  const PrnCalib calibration = CurrentCalibration();
  const int nChar_H = calibration.nV3;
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
  QPaintDevice* device = document->Device();
  const Table table = TableOf(device, ReadableHeight(nChar_H, device), nChar_D);
  painter.setPen(Qt::black);
  const int pageHeight = device->height();
  // A page always takes one row below the head, however large the calibrated font.
  const int linesPerPage = std::max(1, (pageHeight - kPageHead) / table.step - 1);
  painter.setFont(table.title);
  TextAt(painter, kLeft, kTitleTop,
         QString::fromStdString(FormatMessage(kFinalRankingTitle, FileNameOf(fileName).c_str())));
  bool printed = prnFillLB(painter, *document, problem, table, kLinesTop, linesPerPage);
  printed = painter.end() && printed;
  printed = document->Finish() && printed;
  if (!printed) PrnInfo(parent, kSpoolGeneralError);
  return printed ? 1 : 0;
}

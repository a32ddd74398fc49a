#include "results/final_ranking_print.h"

#include <QDateTime>
#include <QPainter>
#include <QPaintDevice>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "desktop/owner.h"
#include "desktop/print_errors.h"
#include "desktop/printer_dialog.h"
#include "desktop/printer_port.h"
#include "files/final_ranking_file.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "model/reference_fit.h"
#include "port/messages.h"
#include "results/fit_summary.h"

namespace {
// Share of the page's width kept free on each side.
constexpr double kSideMargin = 0.06;
constexpr int kTitleTop = 10;
constexpr int kLinesTop = 70;
// Room kept free at the top of every page, for the title on the first.
constexpr int kPageHead = 90;
// The smallest size of the table's text on paper, in points.
constexpr int kReadablePoints = 11;

// Where the columns stand, as shares of the width between the margins: the
// rank and the utility are right-aligned at their ends, the reference mark and
// the name start at theirs.
constexpr double kRankEnd = 0.08;
constexpr double kUtilityEnd = 0.26;
constexpr double kMarkStart = 0.32;
constexpr double kNameStart = 0.42;

// A proportional face whose character cell is height pixels high on device.
QFont TableFont(int height, QFont::Weight weight, QPaintDevice* device) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(weight);
  font.setPixelSize(std::max(1, height));
  const qreal cell = QFontMetricsF(font, device).height();
  if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
  return font;
}

struct RankingTable {
  int left = 0;
  int width = 0;
  int X(double share) const { return left + static_cast<int>(share * width); }

  void RightAt(QPainter& painter, double share, int y, const QString& text) const {
    const int advance = static_cast<int>(std::ceil(QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text)));
    TextAt(painter, X(share) - advance, y, text);
  }
  void Row(QPainter& painter, int y, const QString& rank, const QString& utility, const QString& mark,
           const QString& name) const {
    RightAt(painter, kRankEnd, y, rank);
    RightAt(painter, kUtilityEnd, y, utility);
    if (!mark.isEmpty()) TextAt(painter, X(kMarkStart), y, mark);
    TextAt(painter, X(kNameStart), y, name);
  }
  void Heading(QPainter& painter, int y) const {
    const QFont rows = painter.font();
    QFont bold = rows;
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    Row(painter, y, QObject::tr("Rank"), QObject::tr("Utility"), QObject::tr("Ref."), QObject::tr("Alternative"));
    painter.setFont(rows);
  }
};

// What the reference column shows for a line: its class in the reference
// ranking, as the dialog's table does; only the mark where the class is unknown.
QString ReferenceColumn(const FinalRankingLine& line, const std::vector<int>& classes) {
  if (!line.reference) return {};
  const auto at = static_cast<size_t>(line.alternative);
  const int klass = at < classes.size() ? classes[at] : 0;
  return klass > 0 ? QString::number(klass) : QStringLiteral("R");
}

RankingTable TableOn(QPaintDevice* device) {
  const int margin = static_cast<int>(kSideMargin * device->width());
  return {margin, device->width() - 2 * margin};
}

}  // namespace

std::string PrintoutSubtitle(Problem& problem, const QDateTime& when) {
  std::string text = "Printed " + when.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
  if (const std::optional<FitSummary> fit = SummariseFit(problem)) text += "    " + FitSummaryText(*fit);
  return text;
}

bool PrintRankingLines(QPainter& painter, PrintDocument& document, Problem& problem, int top, int linesPerPage, int step,
               int headRows) {
  const RankingTable table = TableOn(painter.device());
  // Each page's column heads stand in the row above its first line; on the
  // first page below the head rows, which take the room of as many lines.
  int y = top + headRows * step;
  table.Heading(painter, y);
  int onPage = 0;
  int pageRoom = std::max(1, linesPerPage - headRows);
  const std::vector<int> classes = ReferenceClasses(problem.ranking, problem.alternativeCount);
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) {
    if (onPage == pageRoom) {
      if (!document.NewPage()) return false;
      y = top;
      onPage = 0;
      pageRoom = linesPerPage;
      table.Heading(painter, top);
    }
    y += step;
    table.Row(painter, y, QString::number(line.rank) + u'.', QString::asprintf("%.3f", static_cast<double>(line.utility)),
              ReferenceColumn(line, classes), QString::fromStdString(line.name));
    ++onPage;
  }
  return true;
}

int PrintFinalRanking(QWidget* parent, Problem& problem, const std::string& fileName) {
  const PrinterCalibration calibration = CurrentCalibration();
  const int calibratedHeight = calibration.nV3;
  const int lineGap = calibration.ndistR;

  PrinterEntry entry;
  if (!ChoosePrinter(entry) || !TestChoosePrinter(parent)) return 0;
  std::unique_ptr<PrintDocument> document;
  const PrinterOpening opening =
      CurrentPrinterPort().Open(entry, QString::fromLatin1(kFinalRankingDocument), parent, document);
  if (opening == PrinterOpening::Cancelled) return 0;
  if (opening == PrinterOpening::Failed) {
    ShowError(OwnerOf(parent), kPrinterDriverNotFound);
    return 0;
  }

  QPainter painter;
  if (!painter.begin(document->Device())) {
    PrnInfo(parent, kSpoolGeneralError);
    return 0;
  }
  // Only the calibrated height counts: a proportional face keeps its own widths.
  painter.setPen(Qt::black);
  const int pageHeight = document->Device()->height();
  // The calibrated height, but never below a readable size on this device.
  const int lineHeight = std::max(calibratedHeight, kReadablePoints * document->Device()->logicalDpiY() / 72);
  // A page always takes at least one line, however large the calibrated font.
  const int linesPerPage = std::max(1, (pageHeight - kPageHead) / (lineHeight + lineGap));
  // The title names the problem's file, without the folders it lies in.
  const std::string shownName = std::filesystem::path(fileName).filename().string();
  // The title stands above the table's first row, in the head kept free.
  painter.setFont(TableFont(std::min(lineHeight * 5 / 4, kLinesTop - kTitleTop - 4), QFont::Bold, document->Device()));
  TextAt(painter, TableOn(document->Device()).left, kTitleTop,
         QString::fromStdString(FormatMessage(kFinalRankingTitle, shownName.c_str())));
  painter.setFont(TableFont(lineHeight, QFont::Normal, document->Device()));
  // Under the title: when it was printed and how the model fits the reference
  // ranking, smaller when a large calibrated font would take it past the margin.
  const RankingTable page = TableOn(document->Device());
  const QString subtitle = QString::fromStdString(PrintoutSubtitle(problem));
  const qreal wide = QFontMetricsF(painter.font(), document->Device()).horizontalAdvance(subtitle);
  const QFont rows = painter.font();
  if (wide > page.width) {
    painter.setFont(TableFont(static_cast<int>(lineHeight * page.width / wide), QFont::Normal, document->Device()));
  }
  TextAt(painter, page.left, kLinesTop, subtitle);
  painter.setFont(rows);
  bool printed = PrintRankingLines(painter, *document, problem, kLinesTop, linesPerPage, lineHeight + lineGap, 1);
  printed = painter.end() && printed;
  printed = document->Finish() && printed;
  if (!printed) PrnInfo(parent, kSpoolGeneralError);
  return printed ? 1 : 0;
}

#include "functions/chart_export.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "desktop/file_chooser.h"
#include "desktop/owner.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/xmcda_file.h"
#include "functions/utility_chart_painter.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

QString TitleOf(const Criterion& criterion) {
  QString title = QString::fromStdString(criterion.name);
  if (!criterion.unit.empty()) title += QStringLiteral(" [%1]").arg(QString::fromStdString(criterion.unit));
  return title;
}

// A chart in its cell: a thin frame, its criterion's name in a band at the
// top, and the chart with every label in the rest.
void PaintChart(QPainter& painter, const Criterion& criterion, const QRect& cell) {
  painter.save();
  painter.translate(cell.topLeft());
  painter.setFont(ChartFont(ScreenScale(cell.size())));
  const int band = TitleBandHeight(painter.font());
  DrawTitleBand(painter, cell.width(), TitleOf(criterion));
  painter.setPen(QColor(160, 160, 160));
  painter.drawRect(0, 0, cell.width() - 1, cell.height() - 1);
  const QSize chart(cell.width(), cell.height() - band);
  DrawUtilityChart(painter, QRect(QPoint(0, band), chart), criterion, PaperChartStyle(chart));
  painter.restore();
}

// A criterion's name as part of a file name: letters, digits, '-' and '_' kept.
std::string FileNamePart(const std::string& name) {
  std::string part;
  for (unsigned char c : name) part += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  const bool meaningful = std::any_of(part.begin(), part.end(), [](char c) { return c != '_'; });
  return meaningful ? part : std::string();
}

const char* ExtensionOf(ImageFormat format) { return format == ImageFormat::kSvg ? ".svg" : ".png"; }

std::string Proposed(const ExportPlace& place, const std::string& extension) {
  if (place.problemFile.empty()) return "*" + extension;
  std::string stem;
  EjectExt(place.problemFile, stem);
  return stem + extension;
}

// The target the user chose (with the extension the format needs).
std::optional<std::string> Target(const ExportPlace& place, const std::string& extension) {
  auto path = CurrentFileChooser().Save(place.owner, Proposed(place, extension));
  if (!path) return std::nullopt;
  if (std::filesystem::path(*path).extension().empty()) *path += extension;
  return path;
}

bool MayReplace(const ExportPlace& place, const std::vector<std::string>& paths) {
  const bool any = std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return FileExists(p); });
  return !any || AskYesNo(OwnerOf(place.owner), kOverwriteQuestion);
}

int WriteImage(const std::string& path, const QByteArray& bytes) {
  std::string cause;
  if (WriteImageFile(path, bytes, cause)) return 1;
  ShowError(CannotWriteMessage(path, cause));
  return 0;
}

void Confirm(const ExportPlace& place, const std::string& text) {
  if (place.confirm) place.confirm(text);
}

}  // namespace

QSize PageGrid(int charts) {
  const int n = std::max(charts, 1);
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  return {columns, (n + columns - 1) / columns};
}

QString PageTitle(const std::string& problemFile) {
  const std::string name = std::filesystem::path(problemFile).filename().string();
  return name.empty() ? QStringLiteral("Marginal utility functions")
                      : QStringLiteral("Marginal utility functions of %1").arg(QString::fromStdString(name));
}

int PageTitleHeight(QSize cell) { return TitleBandHeight(ChartFont(ScreenScale(cell))) + 4; }

QByteArray ChartImage(const Criterion& criterion, ImageFormat format, QSize size, int dpi) {
  return RenderImage(size, format, TitleOf(criterion), dpi,
                     [&](QPainter& painter) { PaintChart(painter, criterion, QRect(QPoint(0, 0), size)); });
}

QByteArray PageImage(const std::vector<const Criterion*>& criteria, ImageFormat format, const QString& title,
                     QSize cell, int dpi) {
  const QSize grid = PageGrid(static_cast<int>(criteria.size()));
  const int columns = grid.width();
  const QFont font = ChartFont(ScreenScale(cell));
  const int band = PageTitleHeight(cell);
  const QSize size(columns * cell.width(), band + grid.height() * cell.height());
  return RenderImage(size, format, title, dpi, [&](QPainter& painter) {
    painter.setFont(font);
    DrawTitleBand(painter, size.width(), title);
    for (int k = 0; k < static_cast<int>(criteria.size()); ++k)
      PaintChart(painter, *criteria[static_cast<size_t>(k)],
                 QRect(QPoint((k % columns) * cell.width(), band + (k / columns) * cell.height()), cell));
  });
}

std::vector<std::string> ChartFileNames(const std::string& base, const std::vector<const Criterion*>& criteria) {
  const std::filesystem::path path(base);
  const std::string extension = path.extension().string();
  const std::string stem = (path.parent_path() / path.stem()).string();
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (size_t k = 0; k < criteria.size(); ++k) {
    std::string part = FileNamePart(criteria[k]->name);
    if (part.empty() || taken.count(part)) part = std::to_string(k + 1);
    taken.insert(part);
    names.push_back(stem + "-" + part + extension);
  }
  return names;
}

std::vector<const Criterion*> ChartedCriteria(const Problem& problem) {
  std::vector<const Criterion*> charted;
  for (int j = 0; j < problem.criteriaInUse && j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[j];
    if (c.Breaks >= 2 && c.breakpoints.count >= c.Breaks && c.utilities.count >= c.Breaks) charted.push_back(&c);
  }
  return charted;
}

void ExportFunctionsXmcda(const ExportPlace& place, Problem& problem, const FittedModel& fit) {
  const auto path = Target(place, ".xml");
  if (!path || !MayReplace(place, {*path})) return;
  XmcdaParts parts = AvailableXmcdaParts(problem);
  parts.fit = XmcdaFitOf(fit);
  if (Told(SaveXmcda(problem, *path, parts))) Confirm(place, "Functions exported.");
}

void ExportCharts(const ExportPlace& place, const Problem& problem, ImageFormat format, bool wholePage,
                  const ImageOptions& options) {
  const std::vector<const Criterion*> criteria = ChartedCriteria(problem);
  if (criteria.empty()) return;
  const auto path = Target(place, ExtensionOf(format));
  if (!path) return;
  if (wholePage) {
    if (MayReplace(place, {*path}) &&
        WriteImage(*path, PageImage(criteria, format, PageTitle(place.problemFile), options.size, options.dpi)))
      Confirm(place, "Charts exported.");
    return;
  }
  const std::vector<std::string> files = ChartFileNames(*path, criteria);
  if (!MayReplace(place, files)) return;
  for (size_t k = 0; k < criteria.size(); ++k)
    if (!WriteImage(files[k], ChartImage(*criteria[k], format, options.size, options.dpi))) return;
  Confirm(place, FormatMessage("%zu charts exported.", criteria.size()));
}

void AskAndExportCharts(const ExportPlace& place, const Problem& problem, ImageFormat format, bool wholePage) {
  const std::vector<const Criterion*> criteria = ChartedCriteria(problem);
  if (criteria.empty()) return;
  // The last choice of the session is offered again.
  static ImageOptions last{kChartImageSize};
  const QSize grid = wholePage ? PageGrid(static_cast<int>(criteria.size())) : QSize(1, 1);
  const auto options = AskImageOptions(place.owner, last, format == ImageFormat::kSvg, grid, QStringLiteral("a chart"),
                                       wholePage ? PageTitleHeight(last.size) : 0);
  if (!options) return;
  last = *options;
  ExportCharts(place, problem, format, wholePage, *options);
}

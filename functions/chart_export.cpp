/*
 * Draws criteria's utility functions as SVG or PNG and writes them, or the functions as XMCDA, to
 * files the user names. A chart command runs from the menu through AskAndExportCharts, which asks
 * the size, to ExportCharts, which settles the target and the overwrite question. ChartImage and
 * PageImage then share Render for the canvas and PaintChart for each cell. An image is finished in
 * memory before WriteFileBytes is handed its bytes.
 */
#include "functions/chart_export.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "desktop/file_chooser.h"
#include "desktop/owner.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/xmcda_file.h"
#include "functions/chart_image_dialog.h"
#include "functions/utility_chart_painter.h"
#include "functions/workspace.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

// Height of the band that carries the criterion's name above a chart.
constexpr int kTitleBand = 22;

// Moves the origin to the cell's corner, so that the rest is drawn in the cell's own coordinates;
// save and restore keep the shift, pen and font from reaching the next cell of a page.
void PaintChart(QPainter& painter, const Criterion& criterion, const QRect& cell) {
  painter.save();
  painter.translate(cell.topLeft());
  painter.setPen(Qt::black);
  // An outline drawn with a thin pen extends one pixel past the width and height given, so one is
  // taken off to keep the frame inside the cell.
  painter.drawRect(0, 0, cell.width() - 1, cell.height() - 1);
  QFont title = ChartFont();
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(0, 0, cell.width(), kTitleBand), Qt::AlignCenter,
                   QString::fromStdString(criterion.CritName));
  painter.setPen(Qt::black);
  painter.drawLine(0, kTitleBand, cell.width() - 1, kTitleBand);
  painter.translate(0, kTitleBand);
  DrawUtilityChart(painter, QRect(0, 0, cell.width(), cell.height() - kTitleBand), criterion,
                   ScreenChartStyle(QSize(cell.width(), cell.height() - kTitleBand)));
  painter.restore();
}

// Paints with paint on a white canvas of size and returns the image file's
// bytes; a PNG of more than the screen's resolution has more pixels, the
// drawing scaled up to them.
template <class Paint>
QByteArray Render(QSize size, ChartImageFormat format, const QString& title, int dpi, Paint paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == ChartImageFormat::kSvg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Marginal utility functions, KOR+"));
    // Declared after svg so that it is destroyed first: painting must end while the generator and
    // its buffer still exist.
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    paint(painter);
  } else {
    // At 192 dpi a chart of 360 x 280 gets 720 x 560 pixels and a factor of 2, so paint goes on
    // using screen coordinates whatever the resolution.
    const double factor = static_cast<double>(dpi) / kScreenDpi;
    QImage image(size * dpi / kScreenDpi, QImage::Format_RGB32);
    image.fill(Qt::white);
    constexpr double kInchesPerMetre = 1.0 / 0.0254;
    // A QImage holds its resolution in dots per metre: 96 dpi is 3779.5, rounded to 3780.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi * kInchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi * kInchesPerMetre)));
    {
      // The enclosing block ends this painter before the image is saved.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, factor != 1.0);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      painter.scale(factor, factor);
      paint(painter);
    }
    image.save(&buffer, "PNG");
  }
  return bytes;
}

// Commit is reached only after every byte has been written, since the chain stops at its first
// failure. An empty array counts as a drawing that failed. Any failure is shown to the user here,
// so callers need only stop on 0.
int WriteFileBytes(const std::string& path, const QByteArray& bytes) {
  AtomicFile out(path);
  const auto size = static_cast<size_t>(bytes.size());
  const bool ok = !bytes.isEmpty() && out.get() && std::fwrite(bytes.constData(), 1, size, out.get()) == size &&
                  out.Commit();
  if (!ok) ShowError(CannotWriteMessage(path, bytes.isEmpty() ? "the image could not be drawn" : out.Cause()));
  return ok ? 1 : 0;
}

// A criterion's name as part of a file name: letters, digits, '-' and '_' kept.
std::string FileNamePart(const std::string& name) {
  std::string part;
  // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
  // plain char may give for bytes outside ASCII.
  for (unsigned char c : name) part += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  // A name with nothing but underscores left, as "?!" would be, gives an empty part, and
  // ChartFileNames then uses the criterion's number.
  const bool meaningful = std::any_of(part.begin(), part.end(), [](char c) { return c != '_'; });
  return meaningful ? part : std::string();
}

const char* ExtensionOf(ChartImageFormat format) { return format == ChartImageFormat::kSvg ? ".svg" : ".png"; }

// A problem without a file yet gets a pattern such as *.svg in place of a name.
std::string Proposed(const FunctionWorkspace& workspace, const std::string& extension) {
  if (workspace.cFile.empty()) return "*" + extension;
  std::string stem;
  EjectExt(workspace.cFile, stem);
  return stem + extension;
}

// The target the user chose (with the extension the format needs), once any
// file it would replace may be replaced.
std::optional<std::string> Target(FunctionWorkspace& workspace, const std::string& extension) {
  auto path = CurrentFileChooser().Save(&workspace, Proposed(workspace, extension));
  if (!path) return std::nullopt;
  // An extension the user typed is kept, whatever it is; only a bare name is completed. The
  // overwrite question is left to the callers, which ask it through MayReplace.
  if (std::filesystem::path(*path).extension().empty()) *path += extension;
  return path;
}

// Asks one question for the whole list, and none when no path exists yet.
bool MayReplace(FunctionWorkspace& workspace, const std::vector<std::string>& paths) {
  const bool any = std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return FileExists(p); });
  return !any || AskYesNo(OwnerOf(&workspace), kOverwriteQuestion);
}

// The workspace is the connection's context object, so the connection goes when the workspace is
// destroyed and the pointer captured in command is not used after that.
QAction* AddItem(QMenu* menu, const char* name, const char* text, FunctionWorkspace* workspace, std::function<void()> command) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromLatin1(name));
  QObject::connect(action, &QAction::triggered, workspace, std::move(command));
  return action;
}

}  // namespace

// Columns are the square root rounded up, and rows the division rounded up: 5 charts give 3
// columns and (5 + 2) / 3 = 2 rows. A count below 1 is taken as 1, which keeps the divisor above
// zero.
QSize PageGrid(int charts) {
  const int n = std::max(charts, 1);
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  return {columns, (n + columns - 1) / columns};
}

QByteArray ChartImage(const Criterion& criterion, ChartImageFormat format, QSize size, int dpi) {
  return Render(size, format, QString::fromStdString(criterion.CritName), dpi,
                [&](QPainter& painter) { PaintChart(painter, criterion, QRect(QPoint(0, 0), size)); });
}

QByteArray PageImage(const std::vector<const Criterion*>& criteria, ChartImageFormat format, QSize cell, int dpi) {
  const QSize grid = PageGrid(static_cast<int>(criteria.size()));
  const int columns = grid.width();
  const QSize size(columns * cell.width(), grid.height() * cell.height());
  return Render(size, format, QStringLiteral("Marginal utility functions"), dpi, [&](QPainter& painter) {
    // Cells fill row by row: with 3 columns, chart 4 goes to column 1 of row 1, both counted from
    // 0. Cells left over stay white.
    for (int k = 0; k < static_cast<int>(criteria.size()); ++k)
      PaintChart(painter, *criteria[k], QRect(QPoint((k % columns) * cell.width(), (k / columns) * cell.height()), cell));
  });
}

std::vector<std::string> ChartFileNames(const std::string& base, const std::vector<const Criterion*>& criteria) {
  const std::filesystem::path path(base);
  const std::string extension = path.extension().string();
  const std::string stem = (path.parent_path() / path.stem()).string();
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (size_t k = 0; k < criteria.size(); ++k) {
    std::string part = FileNamePart(criteria[k]->CritName);
    if (part.empty() || taken.count(part)) part = std::to_string(k + 1);
    taken.insert(part);
    names.push_back(stem + "-" + part + extension);
  }
  return names;
}

// The pointers lead into problem.criteria, so they hold only as long as that array stays where it
// is. A function needs two breakpoints to make a line, and both vectors must reach as far as
// Breaks says.
std::vector<const Criterion*> ChartedCriteria(const Problem& problem) {
  std::vector<const Criterion*> charted;
  for (int j = 0; j < problem.criteriaInUse && j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[j];
    if (c.Breaks >= 2 && c.breakpoints.VarNumber >= c.Breaks && c.utilities.VarNumber >= c.Breaks) charted.push_back(&c);
  }
  return charted;
}

void ExportFunctionsXmcda(FunctionWorkspace& workspace) {
  const auto path = Target(workspace, ".xml");
  if (!path || !MayReplace(workspace, {*path})) return;
  XmcdaParts parts = AvailableXmcdaParts(workspace.Model());
  // The model tells which parts it can supply; the fit is added from the session.
  parts.fit = XmcdaFitOf(workspace.Session().Fitted());
  if (Told(SaveXmcda(workspace.Model(), *path, parts))) workspace.Confirm("Functions exported.");
}

void ExportCharts(FunctionWorkspace& workspace, ChartImageFormat format, bool wholePage,
                  const ChartImageOptions& options) {
  const std::vector<const Criterion*> criteria = ChartedCriteria(workspace.Model());
  if (criteria.empty()) return;
  const auto path = Target(workspace, ExtensionOf(format));
  if (!path) return;
  if (wholePage) {
    if (MayReplace(workspace, {*path}) && WriteFileBytes(*path, PageImage(criteria, format, options.size, options.dpi)))
      workspace.Confirm("Charts exported.");
    return;
  }
  const std::vector<std::string> files = ChartFileNames(*path, criteria);
  // All names are settled and asked about before the first image is written, so a refusal leaves
  // every file as it was.
  if (!MayReplace(workspace, files)) return;
  // Stops at the first file that fails: those already written stay, and no confirmation is given.
  for (size_t k = 0; k < criteria.size(); ++k)
    if (!WriteFileBytes(files[k], ChartImage(*criteria[k], format, options.size, options.dpi))) return;
  workspace.Confirm(FormatMessage("%zu charts exported.", criteria.size()));
}

void AskAndExportCharts(FunctionWorkspace& workspace, ChartImageFormat format, bool wholePage) {
  const std::vector<const Criterion*> criteria = ChartedCriteria(workspace.Model());
  if (criteria.empty()) return;
  // Separate files hold one chart each, so the dialog is then told of a 1 x 1 grid.
  const QSize grid = wholePage ? PageGrid(static_cast<int>(criteria.size())) : QSize(1, 1);
  const auto options = AskChartImageOptions(&workspace, format == ChartImageFormat::kSvg, grid);
  if (options) ExportCharts(workspace, format, wholePage, *options);
}

void AddWorkspaceExportMenu(FunctionWorkspace* workspace, QMenu* into) {
  using namespace chart_export;
  QMenu* menu = into->addMenu(QStringLiteral("E&xport"));
  menu->setObjectName(QStringLiteral("exportMenu"));
  AddItem(menu, kFunctionsXmcda, "&Functions as XMCDA...", workspace, [workspace] { ExportFunctionsXmcda(*workspace); });
  menu->addSeparator();
  AddItem(menu, kChartsSvg, "Each chart as &SVG...", workspace,
          [workspace] { AskAndExportCharts(*workspace, ChartImageFormat::kSvg, false); });
  AddItem(menu, kChartsPng, "Each chart as &PNG...", workspace,
          [workspace] { AskAndExportCharts(*workspace, ChartImageFormat::kPng, false); });
  AddItem(menu, kPageSvg, "The whole page as S&VG...", workspace,
          [workspace] { AskAndExportCharts(*workspace, ChartImageFormat::kSvg, true); });
  AddItem(menu, kPagePng, "The whole page as P&NG...", workspace,
          [workspace] { AskAndExportCharts(*workspace, ChartImageFormat::kPng, true); });
}

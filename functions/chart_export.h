#pragma once
// The workspace's exports: its functions as an XMCDA file, and its charts as
// images (SVG or PNG) on white paper, one file per criterion or the whole page
// in one, each under a title, of the size the user picks in pixels or millimetres.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "desktop/image_render.h"
#include "desktop/image_size_dialog.h"

class Criterion;
class Problem;
class QWidget;
struct FittedModel;

namespace chart_export {
inline constexpr const char* kFunctionsXmcda = "exportFunctionsXmcda";
inline constexpr const char* kChartsSvg = "exportChartsSvg";
inline constexpr const char* kChartsPng = "exportChartsPng";
inline constexpr const char* kPageSvg = "exportPageSvg";
inline constexpr const char* kPagePng = "exportPagePng";
}  // namespace chart_export

// The size of one chart in an image unless the user picks another: a screen
// chart of a tiled workspace.
inline constexpr QSize kChartImageSize{360, 280};

// One chart as the workspace draws it, under its criterion's name and unit.
// size is the chart's at kScreenDpi; a PNG at dpi has dpi / kScreenDpi times its pixels each way.
QByteArray ChartImage(const Criterion& criterion, ImageFormat format, QSize size = kChartImageSize,
                      int dpi = kScreenDpi);
// The charts of criteria side by side in rows, as tiling arranges them, under title.
QByteArray PageImage(const std::vector<const Criterion*>& criteria, ImageFormat format, const QString& title,
                     QSize cell = kChartImageSize, int dpi = kScreenDpi);
// Columns (width) and rows (height) of the whole page of charts.
QSize PageGrid(int charts);
// The title of a page of charts: the problem's file named when it has one.
QString PageTitle(const std::string& problemFile);
// The height of the band that holds a page's title above charts of size cell.
int PageTitleHeight(QSize cell);

// The files the charts of one file per criterion go to: base's name followed
// by each criterion's name (its number where the name gives no file name, or
// gives one already taken), base's extension kept.
std::vector<std::string> ChartFileNames(const std::string& base, const std::vector<const Criterion*>& criteria);

// The criteria in use that have a function to chart.
std::vector<const Criterion*> ChartedCriteria(const Problem& problem);

// What an export needs of the window it runs from: the owner of its dialogs,
// the problem's file (proposed names and titles), and how it confirms.
struct ExportPlace {
  QWidget* owner = nullptr;
  std::string problemFile;
  std::function<void(const std::string&)> confirm;
};

void ExportFunctionsXmcda(const ExportPlace& place, Problem& problem, const FittedModel& fit);
void ExportCharts(const ExportPlace& place, const Problem& problem, ImageFormat format, bool wholePage,
                  const ImageOptions& options = {kChartImageSize});
// The menu's command: asks the size and resolution first.
void AskAndExportCharts(const ExportPlace& place, const Problem& problem, ImageFormat format, bool wholePage);

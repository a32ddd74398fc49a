#pragma once
// The workspace's Export popup: its functions as an XMCDA file, and its charts
// as images (SVG or PNG), one file per criterion or the whole page in one.
#include <QByteArray>
#include <QSize>
#include <string>

#include "functions/chart_image_dialog.h"
#include <vector>

class Criterion;
class Problem;
class FunctionWorkspace;
class QMenu;

enum class ChartImageFormat { kSvg, kPng };


namespace chart_export {
inline constexpr const char* kFunctionsXmcda = "exportFunctionsXmcda";
inline constexpr const char* kChartsSvg = "exportChartsSvg";
inline constexpr const char* kChartsPng = "exportChartsPng";
inline constexpr const char* kPageSvg = "exportPageSvg";
inline constexpr const char* kPagePng = "exportPagePng";
}  // namespace chart_export

// One chart as the workspace draws it, its criterion's name above it.
// size is the chart's at kScreenDpi; a PNG at dpi has dpi / kScreenDpi times its pixels each way.
QByteArray ChartImage(const Criterion& criterion, ChartImageFormat format, QSize size = kChartImageSize,
                      int dpi = kScreenDpi);
// The charts of criteria side by side in rows, as tiling arranges them.
QByteArray PageImage(const std::vector<const Criterion*>& criteria, ChartImageFormat format, QSize cell = kChartImageSize,
                     int dpi = kScreenDpi);
// Columns (width) and rows (height) of the whole page of charts.
QSize PageGrid(int charts);

// The files the charts of one file per criterion go to: base's name followed
// by each criterion's name (its number where the name gives no file name, or
// gives one already taken), base's extension kept.
std::vector<std::string> ChartFileNames(const std::string& base, const std::vector<const Criterion*>& criteria);

// The criteria in use that have a function to chart.
std::vector<const Criterion*> ChartedCriteria(const Problem& problem);

// The commands of the popup, as its items run them.
void ExportFunctionsXmcda(FunctionWorkspace& workspace);
void ExportCharts(FunctionWorkspace& workspace, ChartImageFormat format, bool wholePage,
                  const ChartImageOptions& options = {});
// The menu's command: asks the size and resolution first.
void AskAndExportCharts(FunctionWorkspace& workspace, ChartImageFormat format, bool wholePage);

// Adds the Export popup to a menu of the workspace.
void AddWorkspaceExportMenu(FunctionWorkspace* workspace, QMenu* into);

#pragma once
// The workspace's Export popup: its functions as an XMCDA file, and its charts
// as images (SVG or PNG), one file per criterion or the whole page in one.
#include <QByteArray>
#include <QSize>
#include <string>
#include <vector>

class Criterion;
class Problem;
class FunctionWorkspace;
class QMenu;

enum class ChartImageFormat { kSvg, kPng };

// The size of one chart in an image: a screen chart of a tiled workspace.
inline constexpr QSize kChartImageSize{360, 280};

namespace chart_export {
inline constexpr const char* kFunctionsXmcda = "exportFunctionsXmcda";
inline constexpr const char* kChartsSvg = "exportChartsSvg";
inline constexpr const char* kChartsPng = "exportChartsPng";
inline constexpr const char* kPageSvg = "exportPageSvg";
inline constexpr const char* kPagePng = "exportPagePng";
}  // namespace chart_export

// One chart as the workspace draws it, its criterion's name above it.
QByteArray ChartImage(const Criterion& criterion, ChartImageFormat format, QSize size = kChartImageSize);
// The charts of criteria side by side in rows, as tiling arranges them.
QByteArray PageImage(const std::vector<const Criterion*>& criteria, ChartImageFormat format, QSize cell = kChartImageSize);

// The files the charts of one file per criterion go to: base's name followed
// by each criterion's name (its number where the name gives no file name, or
// gives one already taken), base's extension kept.
std::vector<std::string> ChartFileNames(const std::string& base, const std::vector<const Criterion*>& criteria);

// The criteria in use that have a function to chart.
std::vector<const Criterion*> ChartedCriteria(const Problem& problem);

// The commands of the popup, as its items run them.
void ExportFunctionsXmcda(FunctionWorkspace& workspace);
void ExportCharts(FunctionWorkspace& workspace, ChartImageFormat format, bool wholePage);

// Adds the Export popup to a menu of the workspace.
void AddWorkspaceExportMenu(FunctionWorkspace* workspace, QMenu* into);

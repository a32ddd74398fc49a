#pragma once
// File → Import and File → Export of the main window: problems from and to
// tables (CSV, delimited text, Excel workbooks, OpenDocument spreadsheets, as
// the table of formats reads and writes them) and XMCDA files (an XMCDA file
// also carries the reference ranking and the accepted model when there are any).
class QMenu;
class MainWindow;

namespace interchange_menu {
inline constexpr const char* kImportCsv = "importCsv";
inline constexpr const char* kImportText = "importText";
inline constexpr const char* kImportXlsx = "importXlsx";
inline constexpr const char* kImportOds = "importOds";
inline constexpr const char* kImportXmcda = "importXmcda";
inline constexpr const char* kExportCsv = "exportCsv";
inline constexpr const char* kExportXlsx = "exportXlsx";
inline constexpr const char* kExportXmcda = "exportXmcda";
}  // namespace interchange_menu

// Adds the Import and Export popups to the window's File menu.
void AddInterchangeMenus(QMenu* file, MainWindow* window);

// The commands, as the menu items run them.
void ImportCsvCommand(MainWindow& window);
void ImportXmcdaCommand(MainWindow& window);
void ExportCsvCommand(MainWindow& window);
void ExportXmcdaCommand(MainWindow& window);
// A table of the given format (a FormatId of files/file_formats.h) read or written.
enum class FormatId;
void ImportTableCommand(MainWindow& window, FormatId format);
void ExportTableCommand(MainWindow& window, FormatId format);

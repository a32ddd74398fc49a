#pragma once
// File → Import and File → Export of the main window: problems from and to
// CSV spreadsheets and XMCDA files (an XMCDA file also carries the reference
// ranking and the accepted model when there are any).
class QMenu;
class MainWindow;

namespace interchange_menu {
inline constexpr const char* kImportCsv = "importCsv";
inline constexpr const char* kImportXmcda = "importXmcda";
inline constexpr const char* kExportCsv = "exportCsv";
inline constexpr const char* kExportXmcda = "exportXmcda";
}  // namespace interchange_menu

// Adds the Import and Export popups to the window's File menu.
void AddInterchangeMenus(QMenu* file, MainWindow* window);

// The four commands, as the menu items run them.
void ImportCsvCommand(MainWindow& window);
void ImportXmcdaCommand(MainWindow& window);
void ExportCsvCommand(MainWindow& window);
void ExportXmcdaCommand(MainWindow& window);

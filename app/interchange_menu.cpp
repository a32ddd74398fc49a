/*
 * Builds the Import and Export submenus and carries out their commands. An import is handed to the
 * main window with the format's id. An export proposes a file name, asks for the target, writes
 * the document's problem and confirms only when the writer succeeded. Text tables and OpenDocument
 * spreadsheets are offered for import only.
 */
#include "app/interchange_menu.h"

#include <QAction>
#include <QMenu>

#include "app/main_window.h"
#include "desktop/document_files.h"
#include "desktop/file_chooser.h"
#include "desktop/problem_document.h"
#include "files/file_formats.h"
#include "files/file_names.h"
#include "port/messages.h"

namespace {

// The problem's own name with another extension, or a pattern when it has none.
std::string Proposed(const MainWindow& window, const char* extension) {
  // A problem named CARS.kor is proposed as CARS.csv for the extension ".csv"; one without a file
  // name gives "*.csv".
  if (window.FileName().empty()) return std::string("*") + extension;
  std::string stem;
  EjectExt(window.FileName(), stem);
  return stem + extension;
}

// Callers take an empty result as no export: they write nothing and show no confirmation.
std::optional<std::string> ExportTarget(MainWindow& window, const char* extension) {
  return CurrentFileChooser().SaveAsking(&window, Proposed(window, extension));
}

// The command is a plain function pointer, so a lambda passed here can capture nothing. The name
// identifies the action in code, the text is what the menu shows.
QAction* AddItem(QMenu* menu, const char* name, const char* text, MainWindow* window, void (*command)(MainWindow&)) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromLatin1(name));
  // With the window as the connection's context, the connection ends when the window is destroyed.
  QObject::connect(action, &QAction::triggered, window, [window, command] { command(*window); });
  return action;
}

}  // namespace

void ImportTableCommand(MainWindow& window, FormatId format) { window.Import(format); }

void ImportCsvCommand(MainWindow& window) { window.Import(FormatId::kCsv); }

void ImportXmcdaCommand(MainWindow& window) { window.Import(FormatId::kXmcda); }

void ExportTableCommand(MainWindow& window, FormatId id) {
  const FileFormat& format = FormatById(id);
  const auto path = ExportTarget(window, format.extension);
  // The order of the tests matters: the path is dereferenced only once it is known to be there,
  // and the confirmation waits for the write's outcome.
  if (path && Told(format.write(window.Document().problem(), *path, FormatOptions{})))
    window.Confirm(QObject::tr("Problem exported."));
}

void ExportCsvCommand(MainWindow& window) {
  const auto path = ExportTarget(window, FormatById(FormatId::kCsv).extension);
  if (path && WriteCsvProblem(window.Document().problem(), *path)) window.Confirm(QObject::tr("Problem exported."));
}

// Unlike the table exports, this one also passes the writer the document's Fit(), and its
// confirmation depends on what the problem holds.
void ExportXmcdaCommand(MainWindow& window) {
  const auto path = ExportTarget(window, FormatById(FormatId::kXmcda).extension);
  if (!path) return;
  ProblemDocument& document = window.Document();
  const WorkParts parts = PartsHeldBy(document.problem());
  if (!WriteXmcdaWork(document.problem(), *path, document.Fit())) return;
  // The model is tested first, as its message names the ranking too; a problem with a ranking
  // alone gets the second message.
  const char* message = parts.model     ? "Problem, ranking and model exported."
                        : parts.ranking ? "Problem and ranking exported."
                                        : "Problem exported.";
  window.Confirm(QString::fromLatin1(message));
}

// The actions keep the window pointer and dereference it when triggered, so it must not be null.
void AddInterchangeMenus(QMenu* file, MainWindow* window) {
  using namespace interchange_menu;
  QMenu* import = file->addMenu(QStringLiteral("&Import"));
  import->setObjectName(QStringLiteral("importMenu"));
  AddItem(import, kImportCsv, "&CSV table...", window, ImportCsvCommand);
  // The lambda fixes the format, since AddItem's commands receive the window alone.
  AddItem(import, kImportText, "&Text table (.txt)...", window,
          [](MainWindow& w) { ImportTableCommand(w, FormatId::kText); });
  AddItem(import, kImportXlsx, "Excel &workbook (.xlsx)...", window,
          [](MainWindow& w) { ImportTableCommand(w, FormatId::kXlsx); });
  AddItem(import, kImportOds, "&OpenDocument spreadsheet (.ods)...", window,
          [](MainWindow& w) { ImportTableCommand(w, FormatId::kOds); });
  AddItem(import, kImportXmcda, "&XMCDA file...", window, ImportXmcdaCommand);
  // Not named after its menu as the import one is, because export is a reserved word in C++.
  QMenu* exporting = file->addMenu(QStringLiteral("E&xport"));
  exporting->setObjectName(QStringLiteral("exportMenu"));
  AddItem(exporting, kExportCsv, "&CSV table...", window, ExportCsvCommand);
  AddItem(exporting, kExportXlsx, "Excel &workbook (.xlsx)...", window,
          [](MainWindow& w) { ExportTableCommand(w, FormatId::kXlsx); });
  AddItem(exporting, kExportXmcda, "&XMCDA file (with ranking and model)...", window, ExportXmcdaCommand);
}

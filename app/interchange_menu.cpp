#include "app/interchange_menu.h"

#include <QAction>
#include <QMenu>

#include "app/main_window.h"
#include "app/problem_desk.h"
#include "desktop/file_chooser.h"
#include "desktop/owner.h"
#include "files/csv_file.h"
#include "files/file_formats.h"
#include "files/file_names.h"
#include "files/xmcda_file.h"
#include "functions/workspace.h"
#include "port/messages.h"

namespace {

// The problem's own name with another extension, or a pattern when it has none.
std::string Proposed(const MainWindow& window, const char* extension) {
  if (window.FileName().empty()) return std::string("*") + extension;
  std::string stem;
  EjectExt(window.FileName(), stem);
  return stem + extension;
}

// The imported problem becomes the window's: its name shows, the commands follow it.
void Adopted(MainWindow& window, const std::string& path, bool model, const char* message) {
  window.ShowFileCaption(path);
  window.Desk().ProblemReplaced(path);
  if (model) {
    window.FUNStatus = ModelStatus::Loaded;
    window.model = ModelOfProblem(window.MyProblem, window.solveOptions, ModelStatus::Loaded);
  }
  window.UpdateCheck();
  window.Confirm(message);
}

std::optional<std::string> ExportTarget(MainWindow& window, const char* extension) {
  const auto path = CurrentFileChooser().SaveAsking(&window, Proposed(window, extension));
  if (!path) return std::nullopt;
  return path;
}

QAction* AddItem(QMenu* menu, const char* name, const char* text, MainWindow* window, void (*command)(MainWindow&)) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromLatin1(name));
  QObject::connect(action, &QAction::triggered, window, [window, command] { command(*window); });
  return action;
}

}  // namespace

void ImportCsvCommand(MainWindow& window) {
  if (!window.Desk().MaySetAside()) return;
  const auto path = CurrentFileChooser().Open(&window, FormatById(FormatId::kCsv).filter);
  if (!path || !Told(ImportCsvProblem(window.MyProblem, *path))) return;
  Adopted(window, *path, false, "Problem imported.");
}

void ImportXmcdaCommand(MainWindow& window) {
  if (!window.Desk().MaySetAside()) return;
  const auto path = CurrentFileChooser().Open(&window, FormatById(FormatId::kXmcda).filter);
  if (!path) return;
  // A folder stands for its XMCDA files, read as one document.
  XmcdaFound found;
  if (!Told(ImportXmcda(window.MyProblem, XmcdaFilesOf(*path), &found))) return;
  const char* message = found.model     ? "Problem, ranking and model imported."
                        : found.ranking ? "Problem and ranking imported."
                                        : "Problem imported.";
  Adopted(window, *path, found.model, message);
  // The LP the file's model was fitted with, when the file keeps it.
  if (found.model) window.model = ImportedModel(window.MyProblem, found, window.solveOptions);
}

void ExportCsvCommand(MainWindow& window) {
  const auto path = ExportTarget(window, FormatById(FormatId::kCsv).extension);
  if (path && Told(SaveCsvProblem(window.MyProblem, *path))) window.Confirm("Problem exported.");
}

void ExportXmcdaCommand(MainWindow& window) {
  const auto path = ExportTarget(window, FormatById(FormatId::kXmcda).extension);
  if (!path) return;
  XmcdaParts parts = AvailableXmcdaParts(window.MyProblem);
  parts.fit = XmcdaFitOf(window.model);
  if (!Told(SaveXmcda(window.MyProblem, *path, parts))) return;
  const char* message = parts.model     ? "Problem, ranking and model exported."
                        : parts.ranking ? "Problem and ranking exported."
                                        : "Problem exported.";
  window.Confirm(message);
}

void AddInterchangeMenus(QMenu* file, MainWindow* window) {
  using namespace interchange_menu;
  QMenu* import = file->addMenu(QStringLiteral("&Import"));
  import->setObjectName(QStringLiteral("importMenu"));
  AddItem(import, kImportCsv, "&CSV table...", window, ImportCsvCommand);
  AddItem(import, kImportXmcda, "&XMCDA file...", window, ImportXmcdaCommand);
  QMenu* exporting = file->addMenu(QStringLiteral("E&xport"));
  exporting->setObjectName(QStringLiteral("exportMenu"));
  AddItem(exporting, kExportCsv, "&CSV table...", window, ExportCsvCommand);
  AddItem(exporting, kExportXmcda, "&XMCDA file (with ranking and model)...", window, ExportXmcdaCommand);
}

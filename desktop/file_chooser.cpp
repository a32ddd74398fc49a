#include "desktop/file_chooser.h"

#include <filesystem>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "desktop/owner.h"
#include "port/messages.h"

namespace {

FileChooser* installed = nullptr;

bool IsPattern(const QString& name) { return name.contains('*') || name.contains('?'); }

// What a kind of file is called in the file dialog's filter, by its extension
// (a numbered family by its letter: r?? rankings, f?? functions, ...).
QString KindName(const QString& suffix) {
  const QString s = suffix.toLower();
  if (s == u"kor") return QStringLiteral("Problems");
  if (s == u"pc") return QStringLiteral("PC problems");
  if (s == u"csv") return QStringLiteral("CSV tables");
  if (s == u"xlsx") return QStringLiteral("Excel workbooks");
  if (s == u"ods") return QStringLiteral("OpenDocument spreadsheets");
  if (s == u"xml") return QStringLiteral("XMCDA files");
  if (s == u"pdf") return QStringLiteral("PDF documents");
  if (s == u"svg" || s == u"png") return QStringLiteral("Images");
  if (s == u"txt") return QStringLiteral("Text files");
  if (s.size() == 3 && s.mid(1) == u"??") {
    switch (s[0].unicode()) {
      case 'r': return QStringLiteral("Rankings");
      case 'f': return QStringLiteral("Functions");
      case 'z': return QStringLiteral("Final rankings");
      case 't': return QStringLiteral("Final rankings as text");
      default: break;
    }
  }
  return QStringLiteral("Files");
}

// Files are listed by kind, whatever their names: the extension of pattern
// decides the kind (flat.r?? lists every ranking of the folder). Problem files
// from older systems carry upper-case names (CARS.KOR), so the filter matches
// either case.
QStringList FiltersFor(const QString& pattern) {
  const int dot = pattern.lastIndexOf(u'.');
  const QString suffix = dot < 0 ? QString() : pattern.mid(dot + 1);
  if (suffix.isEmpty() || suffix == u"*") return {QStringLiteral("All files (*)")};
  const QString lower = QStringLiteral("*.") + suffix.toLower();
  const QString upper = QStringLiteral("*.") + suffix.toUpper();
  return {QStringLiteral("%1 (%2 %3)").arg(KindName(suffix), lower, upper), QStringLiteral("All files (*)")};
}

// The files of a numbered family (.r01 ... .r99, likewise .f, .z and .t) are
// listed together, so that the user sees which numbers are taken.
QString FamilyPattern(const QString& suffix) {
  const bool numbered = suffix.size() == 3 && suffix[0].isLetter() && suffix[1].isDigit() && suffix[2].isDigit();
  return QStringLiteral("*.") + (numbered ? suffix.left(1) + QStringLiteral("??") : suffix);
}

std::optional<std::string> Run(QWidget* parent, const std::string& spec, bool save) {
  const QFileInfo info(QString::fromStdString(spec));
  QFileDialog dialog(parent);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setWindowTitle(save ? QStringLiteral("Save as") : QStringLiteral("Open"));
  const QString folder = info.path().isEmpty() ? QDir::currentPath() : info.path();
  dialog.setDirectory(folder);
  if (IsPattern(info.fileName())) {
    dialog.setNameFilters(FiltersFor(info.fileName()));
    // A name typed without extension gets the one the pattern asks for (*.kor).
    const QString suffix = info.suffix();
    if (save && !IsPattern(suffix) && !suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  } else {
    const QString suffix = info.suffix();
    if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    if (!suffix.isEmpty()) dialog.setNameFilters(FiltersFor(FamilyPattern(suffix)));
    dialog.selectFile(info.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

std::optional<std::string> DialogFileChooser::Open(QWidget* parent, const std::string& spec) {
  return Run(parent, spec, false);
}

std::optional<std::string> DialogFileChooser::Save(QWidget* parent, const std::string& spec) {
  return Run(parent, spec, true);
}

std::optional<std::string> FileChooser::SaveAsking(QWidget* parent, const std::string& spec) {
  std::string proposed = spec;
  for (;;) {
    auto chosen = Save(parent, proposed);
    if (!chosen || !FileExists(*chosen) || AskYesNo(OwnerOf(parent), OverwriteQuestion(*chosen))) return chosen;
    proposed = *chosen;
  }
}

std::string OverwriteQuestion(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return (name.empty() ? path : name) + " already exists. Overwrite it?";
}

FileChooser* InstallFileChooser(FileChooser* chooser) {
  FileChooser* previous = installed;
  installed = chooser;
  return previous;
}

FileChooser& CurrentFileChooser() {
  static DialogFileChooser dialogs;
  return installed ? *installed : dialogs;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

std::string BesideProblem(const std::string& problemPath, const std::string& name) {
  const auto folder = std::filesystem::path(problemPath).parent_path();
  return folder.empty() ? name : (folder / name).string();
}

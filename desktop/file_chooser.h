#pragma once
// Every file dialog of the program goes through one chooser, so that tests can
// hand in paths instead of driving a dialog.
#include <optional>
#include <string>

class QWidget;

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // spec is the initial file specification: a pattern ("*.kor", "CARS.r??") or a
  // proposed name ("/data/CARS.r03"). Nothing comes back unless the user confirmed.
  virtual std::optional<std::string> Open(QWidget* parent, const std::string& spec) = 0;
  virtual std::optional<std::string> Save(QWidget* parent, const std::string& spec) = 0;

  // A file to write: Save, and when the chosen file exists, the question that
  // names it; No shows the save dialog again, proposing the same file.
  std::optional<std::string> SaveAsking(QWidget* parent, const std::string& spec);
};

// The Qt file dialogs. Saving never asks about overwriting: the commands ask
// their own question.
class DialogFileChooser final : public FileChooser {
 public:
  std::optional<std::string> Open(QWidget* parent, const std::string& spec) override;
  std::optional<std::string> Save(QWidget* parent, const std::string& spec) override;
};

// The question before a save replaces a file: "flat.r01 already exists. Overwrite it?"
std::string OverwriteQuestion(const std::string& path);
// The question before several files are replaced at once.
inline constexpr const char* kOverwriteQuestion = "Such file already exists. Overwrite it?";

// Whether a file of that name exists (a path that cannot be looked at counts as none).
bool FileExists(const std::string& path);
// A file name or pattern in the folder of the problem's file: where its rankings,
// functions and final rankings are looked for.
std::string BesideProblem(const std::string& problemPath, const std::string& name);

// Installs the chooser in use and returns the one it replaces (nullptr: the dialogs).
FileChooser* InstallFileChooser(FileChooser* chooser);
FileChooser& CurrentFileChooser();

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
};

// The Qt file dialogs. Saving never asks about overwriting: the commands ask
// their own question.
class DialogFileChooser final : public FileChooser {
 public:
  std::optional<std::string> Open(QWidget* parent, const std::string& spec) override;
  std::optional<std::string> Save(QWidget* parent, const std::string& spec) override;
};

// Installs the chooser in use and returns the one it replaces (nullptr: the dialogs).
FileChooser* InstallFileChooser(FileChooser* chooser);
FileChooser& CurrentFileChooser();

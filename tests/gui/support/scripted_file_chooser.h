#pragma once
// A file chooser for the tests: hands in the paths it was given, in order
// (an empty entry stands for a cancelled dialog), and records what each
// dialog was offered.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "desktop/file_chooser.h"

class ScriptedFileChooser final : public FileChooser {
 public:
  ScriptedFileChooser();
  ~ScriptedFileChooser() override;

  std::deque<std::optional<std::string>> answers;
  // "open *.kor", "save /tmp/x/CARS.r03", ...
  std::vector<std::string> offered;

  std::optional<std::string> Open(QWidget* parent, const std::string& spec) override;
  std::optional<std::string> Save(QWidget* parent, const std::string& spec) override;

 private:
  std::optional<std::string> Next();
  FileChooser* previous_;
};

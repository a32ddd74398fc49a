/*
 * Takes the place of the installed file chooser while it lives and puts the previous one back when
 * destroyed. Open and Save draw on the same queue of answers, and an empty queue means cancel.
 */
#include "support/scripted_file_chooser.h"

ScriptedFileChooser::ScriptedFileChooser() : previous_(InstallFileChooser(this)) {}

ScriptedFileChooser::~ScriptedFileChooser() { InstallFileChooser(previous_); }

std::optional<std::string> ScriptedFileChooser::Next() {
  if (answers.empty()) return std::nullopt;
  auto answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedFileChooser::Open(QWidget*, const std::string& spec) {
  offered.push_back("open " + spec);
  return Next();
}

std::optional<std::string> ScriptedFileChooser::Save(QWidget*, const std::string& spec) {
  offered.push_back("save " + spec);
  return Next();
}

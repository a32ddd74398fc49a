#include "python/script_fault.h"

#include <filesystem>
#include <regex>

namespace {

// The texts of the messages that report the failure; the last message of any
// kind when none does (some refusals are told as information).
std::string FaultText(const std::vector<ScriptMessage>& messages, std::string& caption) {
  std::string text;
  for (const ScriptMessage& m : messages)
    if (IsErrorMessage(m)) {
      if (text.empty()) caption = m.caption;
      text += (text.empty() ? "" : "\n") + m.text;
    }
  if (text.empty() && !messages.empty()) {
    caption = messages.back().caption;
    text = messages.back().text;
  }
  return text;
}

// "FILE, line N: cause" and "FILE, line N, <element>: cause", as the readers
// of the text formats begin their messages; else the cause after the file's
// name ("Can't write flat.kor: No space left on device", "Unable to open a
// file\nflat.r01: No such file or directory"), the first line when the second
// names the file alone ("Bad file format\nflat.r01"), the second when it
// says what the file is ("... \nzero is a device, not a file.").
void LocateIn(ScriptFault& fault, const std::string& path) {
  static const std::regex atLine(R"(^([^\n]+?), line ([0-9]+)(, <[^>\n]*>)?: ([\s\S]*)$)");
  std::smatch match;
  if (std::regex_match(fault.text, match, atLine)) {
    fault.file = match[1];
    fault.line = std::stoi(match[2]);
    fault.cause = match[4];
    return;
  }
  fault.file = path;
  const std::string name = std::filesystem::path(path).filename().string();
  for (const std::string& named : {path, name}) {
    if (named.empty()) continue;
    const size_t at = fault.text.find(named + ": ");
    if (at != std::string::npos) {
      fault.cause = fault.text.substr(at + named.size() + 2);
      return;
    }
  }
  const size_t lineBreak = fault.text.find('\n');
  if (lineBreak != std::string::npos) {
    const std::string second = fault.text.substr(lineBreak + 1);
    if (second == name) {
      fault.cause = fault.text.substr(0, lineBreak);
      return;
    }
    // "Can't open the file\nzero is a device, not a file.": the second line says why.
    for (const std::string& named : {path, name})
      if (!named.empty() && second.rfind(named + " ", 0) == 0) {
        fault.cause = second;
        return;
      }
  }
  fault.cause = fault.text;
}

}  // namespace

ScriptFault FileFaultOf(const std::vector<ScriptMessage>& messages, const std::string& path) {
  ScriptFault fault;
  fault.kind = ScriptFaultKind::File;
  fault.text = FaultText(messages, fault.caption);
  if (fault.text.empty()) fault.text = "Can't open the file " + path;
  LocateIn(fault, path);
  return fault;
}

ScriptFault SolveFault(const std::string& caption, const std::string& text) {
  ScriptFault fault;
  fault.kind = ScriptFaultKind::Solve;
  fault.caption = caption;
  fault.text = text;
  fault.cause = text;
  return fault;
}

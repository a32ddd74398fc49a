#pragma once
// What went wrong, as one value that the module raises: the kind, the file
// and the line it is about, its cause, and the whole text in the very words
// korplus-cli prints after the caption.
#include <string>
#include <vector>

#include "port/fault.h"

enum class ScriptFaultKind {
  File,   // a file could not be read or written
  Solve,  // a problem could not be solved or explained
};

struct ScriptFault {
  ScriptFaultKind kind = ScriptFaultKind::File;
  std::string caption = "Error!";
  std::string text;
  std::string file;  // empty when the fault is about no file
  int line = 0;      // 0 when it names no line
  std::string cause;
};

// The fault of a refused read or write: its text, the file (a folder of XMCDA
// files names the file inside it), the line and the cause.
ScriptFault FileFaultOf(const Fault& fault);

// A fault of a solve or an analysis with the text it is told by.
ScriptFault SolveFault(const std::string& caption, const std::string& text);

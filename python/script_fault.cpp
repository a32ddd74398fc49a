/*
 * Turns the Fault of a file operation, or the caption and text of a failed solve, into the
 * ScriptFault that a script is told by.
 */
#include "python/script_fault.h"

ScriptFault FileFaultOf(const Fault& fault) {
  ScriptFault out;
  out.kind = ScriptFaultKind::File;
  out.text = fault.text.empty() ? fault.message : fault.text;
  out.file = fault.path;
  out.line = fault.line;
  // Falls back from cause to message to the text chosen above, so out.text must be set first.
  out.cause = fault.cause.empty() ? (fault.message.empty() ? out.text : fault.message) : fault.cause;
  return out;
}

ScriptFault SolveFault(const std::string& caption, const std::string& text) {
  ScriptFault fault;
  fault.kind = ScriptFaultKind::Solve;
  fault.caption = caption;
  fault.text = text;
  fault.cause = text;
  return fault;
}

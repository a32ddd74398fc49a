/*
 * Builds the Fault and Done values that file readers and writers return. Each builder fills the
 * separate fields (kind, path, cause, line) and also a ready text for the user, so both must be
 * kept in step. The more specific builders start from the general ones and then adjust the result.
 * UnsavableProblem is meant to run before a save opens its target.
 */
#include "files/file_fault.h"

#include <filesystem>

#include "files/atomic_file.h"
#include "files/file_text.h"
#include "model/problem.h"

namespace {

constexpr const char* kNoCriteria = "No criteria defined";

// The reason an open gave, without the path it begins with.
std::string WithoutPath(const std::string& why, const std::string& path) {
  // rfind with position 0 tests for a prefix without searching further. For path "/data/a.kor",
  // the reason "/data/a.kor: No such file" becomes "No such file".
  if (why.rfind(path, 0) != 0) return why;
  std::string rest = why.substr(path.size());
  if (rest.rfind(": ", 0) == 0) return rest.substr(2);
  if (rest.rfind(' ', 0) == 0) return rest.substr(1);
  return rest;
}

}  // namespace

Fault NamedFault(FaultKind kind, const std::string& message, const std::string& path, const std::string& cause) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.cause = cause;
  fault.message = message;
  fault.text = message + "\n" + path;
  if (!cause.empty()) fault.text += "\n" + cause;
  return fault;
}

Fault OpenFault(const std::string& message, const std::string& path, std::uint64_t cap, const std::string& why) {
  Fault fault;
  fault.kind = FaultKind::CannotOpen;
  fault.path = path;
  fault.message = message;
  fault.text = CannotOpenMessage(message.c_str(), path, cap);
  // The path has its own field, so the cause is stored without it; a reason is worked out from the
  // path when the caller has none.
  fault.cause = WithoutPath(why.empty() ? UnreadableReason(path, cap) : why, path);
  return fault;
}

Fault WriteFault(const std::string& path, const std::string& cause) {
  Fault fault;
  fault.kind = FaultKind::CannotWrite;
  fault.path = path;
  fault.cause = cause;
  fault.text = CannotWriteMessage(path, cause);
  return fault;
}

Fault WriteFault(const AtomicFile& out, const std::string& path, const std::string& message) {
  // The plain text is built first and then put below message, so the cause is worded the same with
  // or without one.
  Fault fault = WriteFault(path, out.Cause());
  if (!message.empty()) {
    fault.message = message;
    fault.text = message + "\n" + fault.text;
  }
  return fault;
}

Fault PlaceFault(FaultKind kind, const std::string& path, int line, const std::string& element, const std::string& cause) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.line = line;
  fault.element = element;
  fault.cause = cause;
  fault.text = path;
  if (line > 0) fault.text += ", line " + std::to_string(line);
  if (!element.empty()) fault.text += ", <" + element + ">";
  fault.text += ": " + cause;
  return fault;
}

Outcome AboutFile(Outcome outcome, const std::string& path) {
  if (outcome || !outcome.error().path.empty()) return outcome;
  // Only the path field is filled in; the fault's text stays as its maker wrote it.
  Fault fault = outcome.error();
  fault.path = path;
  return fault;
}

Done SavedThrough(const AtomicFile& out) {
  Done done;
  if (!out.Warning().empty()) done.warnings.push_back(out.Warning());
  return done;
}

std::optional<Fault> UnsavableProblem(const Problem& problem, const std::string& path) {
  if (problem.criterionCount == 0) {
    Fault fault;
    fault.kind = FaultKind::NothingToSave;
    fault.path = path;
    fault.message = fault.text = kNoCriteria;
    return fault;
  }
  const std::string tooMany = CountLimitFault(problem.criterionCount, problem.alternativeCount);
  if (tooMany.empty()) return std::nullopt;
  Fault fault = WriteFault(path, tooMany);
  // WriteFault marks the fault CannotWrite, so the kind is replaced afterwards while the wording
  // stays.
  fault.kind = FaultKind::TooLarge;
  return fault;
}

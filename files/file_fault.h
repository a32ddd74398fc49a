#pragma once
// The faults of the readers and writers, each with the text the user is told:
// built here so that every format words the same failure the same way.
#include <cstdint>
#include <optional>
#include <string>

#include "port/fault.h"

class AtomicFile;
class Problem;

// A fault about path: message, and the file's whole path on the next line
// ("Bad file format\n/data/flat.r01"); cause, when given, on the line after.
Fault NamedFault(FaultKind kind, const std::string& message, const std::string& path, const std::string& cause = {});

// A file that could not be opened for reading (a regular file of at most cap
// bytes): message, then why on the next line, naming the file by its whole
// path ("/data/flat.kor: No such file or directory"), or the note that path is
// a folder, a pipe or a device. why is the reason the open gave, if known.
Fault OpenFault(const std::string& message, const std::string& path, std::uint64_t cap, const std::string& why = {});

// A save that failed: "Can't write PATH: CAUSE".
Fault WriteFault(const std::string& path, const std::string& cause);
// The fault of a save through out that failed (its target could not be
// opened, a write or the commit failed), told as message when given, else as
// WriteFault: "MESSAGE\nCan't write PATH: CAUSE".
Fault WriteFault(const AtomicFile& out, const std::string& path, const std::string& message = {});

// A fault at a place in a file, with no words of the program's own:
// "PATH, line N, <ELEMENT>: CAUSE", the line and the element only when given.
Fault PlaceFault(FaultKind kind, const std::string& path, int line, const std::string& element, const std::string& cause);

// outcome, its fault (if any) about path when it names no file of its own.
Outcome AboutFile(Outcome outcome, const std::string& path);

// What a save through out that succeeded wants the user to know.
Done SavedThrough(const AtomicFile& out);

// The check before a problem is written to path in any of its formats: it
// needs criteria ("No criteria defined"), and counts the file can hold.
std::optional<Fault> UnsavableProblem(const Problem& problem, const std::string& path);

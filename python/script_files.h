#pragma once
// The files a script reads and writes, as korplus-cli reads and writes them:
// chosen by the table of formats from the file's name, every message kept, a
// refusal handed back as a fault that names the file. Nothing here shows
// anything: each call reports to a platform of its own on the calling thread.
#include <optional>
#include <string>
#include <vector>

#include "files/xmcda_file.h"
#include "python/script_fault.h"
#include "python/script_messages.h"

class Problem;

struct FileOutcome {
  bool ok = false;
  std::vector<ScriptMessage> messages;  // what the reader or writer said (warnings, on success)
  ScriptFault fault;                    // why not, when !ok
};

// Reads a problem in any problem format (a folder of XMCDA files too) into
// problem; an XMCDA file brings its ranking and model when it holds them
// (found says so). A recovery copy an interrupted save left beside path is
// told as a warning. The ranking's intensities are kept and not switched on
// (hasIntensities tells whether it brought them), as after a ranking file.
FileOutcome ReadProblemAt(Problem& problem, const std::string& path, XmcdaFound& found, bool& hasIntensities);

// Replaces the reference ranking by a ranking file's, or the ranks of an XMCDA
// file (".xml" or a folder), matched by name.
FileOutcome ReadRankingAt(Problem& problem, const std::string& path, bool& hasIntensities);

// Loads a function file into problem as the main window's Load function does:
// its criteria become the criteria in use, holding its functions, and its
// ranking replaces the reference ranking; the model counts as accepted.
FileOutcome ReadFunctionAt(Problem& problem, const std::string& path, bool& hasIntensities);

// Writes problem to path in the format its name says: a problem (".kor",
// ".csv", or ".xml" in XMCDA version 3 or 2, with the ranking and, while it is
// accepted, the model with fit and its final ranking), a ranking (".r01"), a
// function (".f01"), a final ranking file (".z01") or its text (".t01"). The
// last three need an accepted model.
FileOutcome WriteFileAt(Problem& problem, const std::string& path, int xmcdaVersion,
                        const std::optional<XmcdaFit>& fit);

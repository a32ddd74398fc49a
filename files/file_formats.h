#pragma once
// Every file format of the program behind one table: its name, the filter a
// file dialog offers, what kind of data it holds, whether it is read and
// written, and the functions that do it. The command line's convert and show
// and the desktop's Open, Import and Export dialogs are built from it.
#include <string>
#include <vector>

#include "files/xmcda_file.h"
#include "port/fault.h"

class Problem;

enum class FormatId { kKor, kPc, kCsv, kText, kXlsx, kOds, kXmcda, kRanking, kFunction, kFinalRanking };

// What a file of the format holds.
enum class FormatHolds {
  kProblem,       // criteria and alternatives (XMCDA: with a ranking and a model when it has them)
  kRanking,       // the reference ranking, by names
  kFunction,      // a model with its reference ranking
  kFinalRanking,  // the lines of a final ranking
};

// What a read or a write may be told, and what a read found.
struct FormatOptions {
  int xmcdaVersion = 3;  // the XMCDA version a write produces: 3 or 2
  // After reading XMCDA: whether it brought a ranking and a model, and what it
  // keeps of the model's LP; before writing XMCDA, its fit goes with the model.
  XmcdaFound found;
};

struct FileFormat {
  FormatId id;
  const char* name;       // "KOR+ problem"
  const char* filter;     // "*.kor", as a file dialog offers it
  const char* extension;  // ".kor": what a file name of the format ends with (the numbered kinds: ".r", ".f", ".z")
  FormatHolds holds;
  // Reads path into problem (a ranking or a function into the problem that
  // is there); a refusal's fault tells, with the file, what was wrong. Null: not read.
  Outcome (*read)(Problem& problem, const std::string& path, FormatOptions& options);
  // Writes problem to path. Null: not written.
  Outcome (*write)(Problem& problem, const std::string& path, const FormatOptions& options);
};

// Every format, problem formats first.
const std::vector<FileFormat>& FileFormats();
const FileFormat& FormatById(FormatId id);

// The format a file name says (by its extension; a folder is XMCDA; ".r01"
// and the like name the numbered kinds); a problem file when nothing else fits.
const FileFormat& FormatOfName(const std::string& path);
// The format a file holds: the tag the binary files start with, else the
// format of its name. For show, which reads whatever it is given.
const FileFormat& FormatOfContent(const std::string& path);

// "KOR+ problem (*.kor);;PC problem (*.pc);;..." for a file dialog: the
// formats that hold holds and can be read (reading) or written (!reading).
std::string DialogFilter(FormatHolds holds, bool reading);

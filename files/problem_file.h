#pragma once
// The problem file (.kor): its tags, and reading and writing a problem.
#include <cstdio>
#include <string>

#include "model/name_text.h"
#include "port/fault.h"

class Alternative;
class Criterion;
class Problem;

// Tags of the problem file.
inline constexpr const char* kProblemVersionTag = "KOR*1.0";
inline constexpr const char* kCriteriaTag = "CrTab";
inline constexpr const char* kAlternativesTag = "AlTab";
inline constexpr const char* kEndTag = "Ok";

// Writes the criteria and alternatives of problem to path, crash-safely (the
// file before stays whole until the new one is complete): done, or the fault
// that kept it from being written.
[[nodiscard]] Outcome SaveProblem(const Problem& problem, const std::string& path);
// Reads the problem file at path into problem: its criteria and alternatives
// replace problem's, its ranking and model are forgotten. A file that is
// refused (the fault says why) leaves problem as it was.
[[nodiscard]] Outcome LoadProblem(Problem& problem, const std::string& path);

// The records of one criterion and one alternative: 1, or 0 when the file
// ends or holds what no record may (a read criterion is not defined yet).
// Names are written in encoding and read as the file's bytes, to be decoded
// with the file's other texts once all are read; why a record was refused goes
// to *why when given.
int WriteCriterion(std::FILE* file, const Criterion& criterion, NameEncoding encoding);
int ReadCriterion(std::FILE* file, Criterion& criterion, std::string* why = nullptr);
int WriteAlternative(std::FILE* file, const Alternative& alternative, NameEncoding encoding);
int ReadAlternative(std::FILE* file, Alternative& alternative, std::string* why = nullptr);

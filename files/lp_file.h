#pragma once
// An LP in CPLEX LP format, so that any other solver can check it: the rows
// c0, c1, … and the columns x0, x1, … of the LpData, every coefficient with
// nine significant digits, every column bounded below by 0.
#include <string>

#include "port/fault.h"
#include "solver/lp_engine.h"

// The text of lp in CPLEX LP format.
std::string LpFileText(const LpData& lp);
// Writes it to path (atomically); the fault says why a file could not be written.
[[nodiscard]] Outcome WriteLpFile(const std::string& path, const LpData& lp);

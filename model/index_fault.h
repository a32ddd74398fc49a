#pragma once
// An index outside an array is a fault of the code, never of the data: the
// access falls back on a stand-in element, the fault is counted, and the
// handler the program installed hears of it with its text (" Index err : 4",
// the message the faces show for it).
#include <string>

// The texts of the faults: a bad index into an array, and into the
// evaluations of an alternative.
inline constexpr const char* kArrayIndexFault = " Index err : ";
inline constexpr const char* kEvaluationIndexFault = "123";

// Counts the fault and hands text to the installed handler, if any.
void ReportIndexFault(const std::string& text);
// How many index faults were reported since the program started.
long IndexFaultCount();

using IndexFaultHandler = void (*)(const std::string& text);
// Installs handler (null for none) and returns the one it replaces. The
// handler may be called on any thread that works on the data.
IndexFaultHandler SetIndexFaultHandler(IndexFaultHandler handler);

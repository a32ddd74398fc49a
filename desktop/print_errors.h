#pragma once
// What a printout reports when it goes wrong: the message of a missing printer
// driver and the print-spooler outcomes, shown the same way by every printout.
class QWidget;

inline constexpr const char* kPrinterDriverNotFound = "Printer's driver not found!";

// The print-spooler outcomes a printout reports.
inline constexpr int kSpoolGeneralError = -1;
inline constexpr int kSpoolUserAbort = -3;
inline constexpr int kSpoolOutOfDisk = -4;
inline constexpr int kSpoolOutOfMemory = -5;

// Shows the message of a spooler code: errors through ShowError, a user's abort
// through ShowInfo; other codes show nothing.
void PrnInfo(QWidget* window, int code);

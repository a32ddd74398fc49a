/*
 * Looks a spooler code up in a small table and shows its text as an error or as information.
 */
#include "desktop/print_errors.h"

#include "desktop/owner.h"
#include "port/messages.h"

namespace {
struct SpoolMessage {
  int code;
  const char* text;
  bool error;  // else information
};
constexpr SpoolMessage kSpoolMessages[] = {
    {kSpoolOutOfDisk, "Out of disk space ", true},
    {kSpoolOutOfMemory, "Out of memory ", true},
    {kSpoolGeneralError, "General error while printing!", true},
    {kSpoolUserAbort, "User abort", false},
};
}  // namespace

void PrnInfo(QWidget* window, int code) {
  for (const SpoolMessage& message : kSpoolMessages) {
    // Codes in the table are distinct, so at most one message appears; an unlisted code falls
    // through silently.
    if (message.code != code) continue;
    if (message.error)
      ShowError(OwnerOf(window), message.text);
    else
      ShowInfo(OwnerOf(window), message.text);
  }
}

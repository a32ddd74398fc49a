/*
 * Decides when a run stops and where its messages go, and builds the control that ties both, with
 * the progress display, to the installed platform. The callbacks look the platform up at each
 * call, so they follow whichever one is current then.
 */
#include "solver/solve_control.h"

#include "port/messages.h"

bool SolveControl::ShouldStop(bool first) const {
  // The flag and the deadline come first, so a run already due to stop does not put the question
  // to the user. Relaxed order is enough to read the flag alone; it publishes no other data.
  if (stop && stop->load(std::memory_order_relaxed)) return true;
  if (deadline && std::chrono::steady_clock::now() >= *deadline) return true;
  return stopRequested && stopRequested(first);
}

int SolveControl::Message(kor::MessageKind kind, const std::string& text) const {
  if (message) return message(kind, text);
  return kor::CurrentPlatform().Message(kind, nullptr, text);
}

SolveControl PlatformSolveControl(kor::Owner messageOwner, kor::Owner progressOwner, kor::Owner stopOwner) {
  using kor::CurrentPlatform;
  SolveControl control;
  // Owners are captured by value, so the callbacks outlive this call.
  control.message = [messageOwner](kor::MessageKind kind, const std::string& text) {
    // The messages of the check and the cleaning have no owner window: they keep their own kinds.
    const bool system = kind == kor::MessageKind::SystemError || kind == kor::MessageKind::SystemInfo ||
                        kind == kor::MessageKind::SystemQuestion;
    return CurrentPlatform().Message(kind, system ? nullptr : messageOwner, text);
  };
  SolveProgressCallbacks& p = control.progress;
  p.step = [progressOwner](float threshold) { CurrentPlatform().NextStep(progressOwner, threshold); };
  p.postoptimality = [progressOwner] { CurrentPlatform().PrepPost(progressOwner); };
  p.kendall = [progressOwner](float kendall) { CurrentPlatform().DispKendall(progressOwner, kendall); };
  p.iteration = [progressOwner](int iteration) { CurrentPlatform().DispIter(progressOwner, iteration); };
  p.caption = [progressOwner](const std::string& text) { CurrentPlatform().SetSolveCaption(progressOwner, text); };
  p.buttonText = [progressOwner](const std::string& text) {
    CurrentPlatform().SetSolveButtonText(progressOwner, text);
  };
  p.beep = [](int type) { CurrentPlatform().Beep(type); };
  // Every click the poll saw asks the question; one Yes stops.
  control.stopRequested = [stopOwner](bool first) {
    const int requests = CurrentPlatform().PollStopRequests(first);
    bool stop = false;
    // No early exit: with three requests answered No, Yes, No, all three are asked and the result
    // is still true.
    for (int k = 0; k < requests; ++k)
      if (AskYesNo(stopOwner, kStopQuestion)) stop = true;
    return stop;
  };
  // The stop flag, deadline and LP watcher stay unset for the caller to fill in.
  return control;
}

/*
 * Decides which platform receives the core's messages: the calling thread's own override first,
 * then the installed one, then a silent fallback, so CurrentPlatform has an object to return even
 * before anything is installed.
 */
#include "port/platform.h"

namespace kor {

const char* CaptionOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::SystemError: return "Error!";
    case MessageKind::SystemInfo: return "Information";
    case MessageKind::SystemQuestion: return "Question";
    case MessageKind::Information: return "Information";
    case MessageKind::Question: return "Question";
    case MessageKind::Warning: return "Warning";
    case MessageKind::Error: return "Error";
  }
  return "";
}

bool IsQuestion(MessageKind kind) {
  return kind == MessageKind::SystemQuestion || kind == MessageKind::Question;
}

namespace {

class Silent final : public Platform {
 public:
  int Message(MessageKind, Owner, const std::string&) override { return 0; }
};

// Not owned: nothing here deletes it, so an installed platform must outlive its use.
Platform* installed = nullptr;
thread_local Platform* threadPlatform = nullptr;

}  // namespace

Platform& SilentPlatform() {
  static Silent silent;
  return silent;
}

Platform* InstallPlatform(Platform* platform) {
  // Null when none was installed; passing that null back later returns to the silent platform.
  Platform* previous = installed;
  installed = platform;
  return previous;
}

Platform& CurrentPlatform() {
  if (threadPlatform) return *threadPlatform;
  return installed ? *installed : SilentPlatform();
}

// The override in force is saved before it is replaced, so guards can nest; they must end in
// reverse order, on the thread that made them.
ThreadPlatform::ThreadPlatform(Platform& platform) : previous_(threadPlatform) { threadPlatform = &platform; }

ThreadPlatform::~ThreadPlatform() { threadPlatform = previous_; }

int CollectingPlatform::Message(MessageKind kind, Owner, const std::string& text) {
  // The owner is dropped; kind and text are kept in order of arrival.
  collected.push_back({kind, text});
  return 0;
}

}  // namespace kor

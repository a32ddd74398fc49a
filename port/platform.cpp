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

Platform* installed = nullptr;

}  // namespace

Platform& SilentPlatform() {
  static Silent silent;
  return silent;
}

Platform* InstallPlatform(Platform* platform) {
  Platform* previous = installed;
  installed = platform;
  return previous;
}

Platform& CurrentPlatform() { return installed ? *installed : SilentPlatform(); }

}  // namespace kor

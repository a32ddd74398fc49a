#pragma once
// What a run started from a script says, kept to be handed to the script:
// every message with the answer it got, as korplus-cli lists them in its JSON.
// A script has no one to ask, so every question gets the answer the platform
// was made with: Yes, so that the model a solve offers is accepted, as an
// XMCDA workflow step accepts it.
#include <string>
#include <vector>

#include "port/platform.h"

struct ScriptMessage {
  kor::MessageKind kind = kor::MessageKind::Information;
  std::string caption;  // "Error!", "Information", ..., or the caption of a note
  std::string text;
  int answer = -1;  // 1 yes, 0 no, -1 not a question
};

// Whether a message reports a failure.
bool IsErrorMessage(const ScriptMessage& message);

class ScriptPlatform : public kor::Platform {
 public:
  explicit ScriptPlatform(int answer = 1) : answer_(answer) {}

  std::vector<ScriptMessage> messages;

  int Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) override;
  // A message of the module itself, kept like the others.
  void Note(const std::string& caption, const std::string& text);

 private:
  int answer_;
};

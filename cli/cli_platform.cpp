/*
 * Turns what the solver and the file code have to show into text on standard error, and answers
 * their questions from fields set beforehand. Constructing a CliPlatform installs it as the
 * platform; the callbacks made by CliSolveControl look the platform up at each call, so it must
 * stay alive while a solve runs. Messages are kept in a list whether or not they are echoed. A
 * scripted stop goes from the poll through stopRequested_ to the next question, which it answers
 * with yes.
 */
#include "cli/cli_platform.h"

#include <cstdio>
#include <string>

#include "files/binary_io.h"
#include "port/messages.h"

std::string TerminalText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto escape = [&out](unsigned char c) {
    static const char* digits = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
  };
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      escape(c);
      ++i;
      continue;
    }
    // A character of several bytes is kept when it is valid UTF-8 and not a C1 control.
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // substr clips at the end of the text, so a character cut short comes out smaller than length
    // and fails the size test below.
    const std::string character = text.substr(i, length);
    // U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0, the no-break space, is therefore
    // kept.
    const bool c1 = c == 0xC2 && character.size() == 2 && static_cast<unsigned char>(character[1]) < 0xA0;
    if (length > 1 && character.size() == length && IsValidUtf8(character) && !c1) {
      out += character;
      i += length;
    } else {
      // Only this byte is escaped; the bytes after it are judged afresh, so a valid character
      // behind a stray byte survives.
      escape(c);
      ++i;
    }
  }
  return out;
}

void PrintSafe(std::FILE* stream, const std::string& text) { std::fputs(TerminalText(text).c_str(), stream); }


namespace {
void ShowIndexFault(const std::string& text) { ShowError(text); }
}  // namespace

// Each call hands back what was installed before, for the destructor to restore; nested platforms
// must therefore end in the reverse order of their construction.
CliPlatform::CliPlatform()
    : previous_(kor::InstallPlatform(this)), previousIndexFaults_(SetIndexFaultHandler(ShowIndexFault)) {}

CliPlatform::~CliPlatform() {
  SetIndexFaultHandler(previousIndexFaults_);
  kor::InstallPlatform(previous_);
}

int CliPlatform::Message(kor::MessageKind kind, kor::Owner, const std::string& text) {
  const bool question = kor::IsQuestion(kind);
  int answer = question ? answerYes : -1;
  // The question that follows a scripted stop request is the stop question: it is confirmed.
  if (question && stopRequested_) {
    answer = 1;
    stopRequested_ = false;
  }
  messages.push_back({kor::CaptionOf(kind), text, answer});
  if (echo) {
    std::fprintf(stderr, "%s: %s", kor::CaptionOf(kind), TerminalText(text).c_str());
    if (question) std::fprintf(stderr, " [%s]", answer == 1 ? "yes" : "no");
    std::fputc('\n', stderr);
  }
  // The caller gets 0 for a plain message too; only the record keeps -1 apart from a no.
  return answer == 1 ? 1 : 0;
}

void CliPlatform::Note(const std::string& caption, const std::string& text) {
  messages.push_back({caption, text, -1});
  if (echo) std::fprintf(stderr, "%s: %s\n", caption.c_str(), TerminalText(text).c_str());
}

int CliPlatform::PollStopRequests(bool) {
  ++polls_;
  // Polls are counted over the platform's whole life: with stopAtPoll 3 the third poll returns 1
  // and the others 0.
  if (stopAtPoll == 0 || polls_ != stopAtPoll) return 0;
  stopRequested_ = true;
  return 1;
}

void CliPlatform::NextStep(kor::Owner, float) {
  ++step_;
  ShowProgress(0);
}

void CliPlatform::PrepPost(kor::Owner) {
  postopt_ = true;
  // NextStep counts up before it shows, so the first row after this reads 1.
  step_ = 0;
}

void CliPlatform::DispIter(kor::Owner, int iteration) { ShowProgress(iteration); }

void CliPlatform::ShowProgress(int iteration) {
  if (!showProgress) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  // A default time point means the clock has not started; it starts at the first call with
  // showProgress on.
  if (progressStart_ == Clock::time_point{}) progressStart_ = now;
  // A short solve shows nothing; a long one its row, once a second.
  if (now - progressStart_ < std::chrono::seconds(1)) return;
  if (progressShown_ && now - lastProgress_ < std::chrono::seconds(1)) return;
  lastProgress_ = now;
  progressShown_ = true;
  // The count is padded to ten places so that a shorter number wipes out a longer one left on the
  // line.
  std::fprintf(stderr, "\r%s %d    iterations %-10d", postopt_ ? "Post-opt." : "Pass", step_, iteration);
  std::fflush(stderr);
}

void CliPlatform::EndProgress() {
  if (!progressShown_) return;
  std::fprintf(stderr, "\r%60s\r", "");
  std::fflush(stderr);
  progressShown_ = false;
}

SolveControl CliSolveControl() {
  using kor::CurrentPlatform;
  SolveControl control;
  control.message = [](kor::MessageKind kind, const std::string& text) {
    return CurrentPlatform().Message(kind, nullptr, text);
  };
  SolveProgressCallbacks& p = control.progress;
  p.step = [](float threshold) { CurrentPlatform().NextStep(nullptr, threshold); };
  p.postoptimality = [] { CurrentPlatform().PrepPost(nullptr); };
  p.kendall = [](float kendall) { CurrentPlatform().DispKendall(nullptr, kendall); };
  p.iteration = [](int iteration) { CurrentPlatform().DispIter(nullptr, iteration); };
  p.caption = [](const std::string& text) { CurrentPlatform().SetSolveCaption(nullptr, text); };
  p.buttonText = [](const std::string& text) { CurrentPlatform().SetSolveButtonText(nullptr, text); };
  p.beep = [](int type) { CurrentPlatform().Beep(type); };
  // Every click the poll saw asks the question; one Yes stops.
  control.stopRequested = [](bool first) {
    const int requests = CurrentPlatform().PollStopRequests(first);
    bool stop = false;
    for (int k = 0; k < requests; ++k)
      if (AskYesNo(nullptr, kStopQuestion)) stop = true;
    return stop;
  };
  return control;
}

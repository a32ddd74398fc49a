// Linked into every core test program: a listener that holds each test to
// the rule of index_fault_guard.h.
#include "index_fault_guard.h"

#include <gtest/gtest.h>

#include <mutex>

#include "model/index_fault.h"

namespace {

std::mutex guarded;
// Number of live ExpectIndexFaults objects; a fault fails the test only while it is 0.
int expecting = 0;
std::vector<std::string> seen;

void Guard(const std::string& text) {
  std::lock_guard<std::mutex> lock(guarded);
  if (expecting > 0) {
    seen.push_back(text);
    return;
  }
  ADD_FAILURE() << "unexpected index fault \"" << text << "\" of the code";
}

class IndexFaultListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { previous_ = SetIndexFaultHandler(Guard); }
  void OnTestEnd(const testing::TestInfo&) override { SetIndexFaultHandler(previous_); }

  IndexFaultHandler previous_ = nullptr;
};

// Runs during static initialisation, before the tests start. GoogleTest's listener list takes
// ownership of the new object.
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new IndexFaultListener);
  return true;
}();

}  // namespace

ExpectIndexFaults::ExpectIndexFaults() {
  std::lock_guard<std::mutex> lock(guarded);
  // Only the outermost object clears the texts, so a nested one keeps what was gathered before it
  // and Texts() returns both.
  if (expecting++ == 0) seen.clear();
}

ExpectIndexFaults::~ExpectIndexFaults() {
  std::lock_guard<std::mutex> lock(guarded);
  --expecting;
}

std::vector<std::string> ExpectIndexFaults::Texts() const {
  std::lock_guard<std::mutex> lock(guarded);
  return seen;
}

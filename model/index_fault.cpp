/*
 * Keeps one fault count and one replaceable handler for the whole program, both atomic, so that
 * threads may report faults while the handler is exchanged.
 */
#include "model/index_fault.h"

#include <atomic>

namespace {
std::atomic<long> faults{0};
std::atomic<IndexFaultHandler> installed{nullptr};
}  // namespace

void ReportIndexFault(const std::string& text) {
  faults.fetch_add(1, std::memory_order_relaxed);
  if (const IndexFaultHandler handler = installed.load()) handler(text);
}

long IndexFaultCount() { return faults.load(std::memory_order_relaxed); }

IndexFaultHandler SetIndexFaultHandler(IndexFaultHandler handler) { return installed.exchange(handler); }

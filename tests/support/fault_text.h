#pragma once
// Outcomes and faults as the tests compare them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "port/fault.h"

// The kind of the fault an outcome holds; none when it succeeded.
template <class T>
std::optional<FaultKind> KindOf(const Result<T>& result) {
  if (result) return std::nullopt;
  return result.error().kind;
}

// All the user would be told of the fault; "" when the outcome succeeded.
template <class T>
std::string TextOf(const Result<T>& result) {
  return result ? std::string() : result.error().text;
}

inline const char* NameOf(FaultKind kind) {
  switch (kind) {
    case FaultKind::CannotOpen: return "CannotOpen";
    case FaultKind::CannotWrite: return "CannotWrite";
    case FaultKind::OtherFormat: return "OtherFormat";
    case FaultKind::Malformed: return "Malformed";
    case FaultKind::UnknownCriterion: return "UnknownCriterion";
    case FaultKind::UnknownAlternative: return "UnknownAlternative";
    case FaultKind::NothingToSave: return "NothingToSave";
    case FaultKind::TooLarge: return "TooLarge";
    case FaultKind::NoMemory: return "NoMemory";
  }
  return "?";
}
inline std::ostream& operator<<(std::ostream& os, FaultKind kind) { return os << NameOf(kind); }

// Success, or a failure that says the fault: for ASSERT_TRUE(Succeeded(Load(...))).
template <class T>
testing::AssertionResult Succeeded(const Result<T>& result) {
  if (result) return testing::AssertionSuccess();
  return testing::AssertionFailure() << NameOf(result.error().kind) << ": " << result.error().text;
}

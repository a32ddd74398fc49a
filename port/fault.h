#pragma once
// What the core hands back: the value an operation produced, or the Fault
// that says what went wrong with it. The faces turn a Fault into words; the
// core never shows it itself.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

enum class FaultKind {
  CannotOpen,          // the file could not be opened for reading
  CannotWrite,         // the file could not be created or written whole
  OtherFormat,         // the file is of another kind than the one asked for
  Malformed,           // the contents are refused: cut short, a record or a value out of bounds, a name with a control character
  UnknownCriterion,    // the file names a criterion the problem lacks
  UnknownAlternative,  // the file names an alternative the problem lacks
  NothingToSave,       // there is nothing for the file to hold
  TooLarge,            // the data exceed what the file can count
  NoMemory,            // the memory for the data could not be had
};

struct Fault {
  FaultKind kind = FaultKind::Malformed;
  std::string path;     // the file concerned, its whole path as given; "" when no file is
  int line = 0;         // the line of the file at fault, from 1; 0 when none applies
  std::string element;  // the element or record at fault ("<criterion>", "criterion record 2"); "" for none
  std::string cause;    // why, in words ("No such file or directory", "a quote is not closed"); "" for no more
  std::string message;  // the program's own words for what failed ("Can't open the file"); "" where it has none
  std::string text;     // all the user is told, as one message: the words with the file, the place and
                        // the cause; "" for a fault the user is not told of
};

// An operation that succeeded, with what it wants the user to know all the
// same (the folder could not be synced, two lines name one alternative).
struct Done {
  std::vector<std::string> warnings;
};

namespace fault_detail {
// Asking a result for what it does not hold is a fault of the code.
[[noreturn]] inline void Misused() { std::abort(); }
}  // namespace fault_detail

// Either the value of an operation or its fault.
template <class T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Fault fault) : state_(std::in_place_index<1>, std::move(fault)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() {
    if (!has_value()) fault_detail::Misused();
    return std::get<0>(state_);
  }
  const T& value() const {
    if (!has_value()) fault_detail::Misused();
    return std::get<0>(state_);
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Fault& error() const {
    if (has_value()) fault_detail::Misused();
    return std::get<1>(state_);
  }

 private:
  std::variant<T, Fault> state_;
};

// What most operations hand back: done (with its warnings), or a fault.
using Outcome = Result<Done>;

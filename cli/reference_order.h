#pragma once
// The reference ranking as korplus-cli takes it on its command line:
// "A > B = C > D", classes from the most preferred, '>' between classes and
// '=' within one. A name that holds '>' or '=' is written in double quotes.
#include <optional>
#include <string>

class Problem;

// Replaces the problem's reference ranking by the one order describes, the
// class flags alternating from 0. Names match the alternatives' names with
// trailing blanks ignored on both sides, and letter case ignored only when
// that leaves a single alternative. Returns the reason when order is refused
// (the ranking is then left as it was).
std::optional<std::string> ReadOrder(Problem& problem, const std::string& order);

// The order text of the problem's reference ranking, every name in double
// quotes: ReadOrder reads it back to the same ranking.
std::string OrderText(Problem& problem);

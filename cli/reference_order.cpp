/*
 * Turns an order given as text, such as A > B = C, into the problem's reference ranking, and turns
 * a ranking back into such text. Split cuts the text into names and separators, NameIndex finds
 * the alternative behind each name, and ReadOrder builds the ranking from both. Errors come back
 * as text, and an empty optional means success. The problem's ranking is replaced only in the last
 * step, so a refused order leaves it as it was.
 */
#include "cli/reference_order.h"

#include <algorithm>
#include <unordered_map>
#include <cctype>
#include <vector>

#include "model/problem.h"

namespace {

constexpr char kQuote = '"';

// text in double quotes, as the messages show a name or an order.
std::string Quoted(const std::string& text) {
  std::string quoted(1, kQuote);
  quoted.append(text).push_back(kQuote);
  return quoted;
}

// The cast matters: std::isspace is undefined for a negative char, which a byte above 127 is where
// char is signed.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string WithoutTrailingBlanks(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

struct Match {
  int alternative = -1;
  std::string error;
};

// The alternatives by name, as given and in one letter case.
class NameIndex {
 public:
  explicit NameIndex(const Problem& problem) {
    for (int i = 0; i < problem.alternativeCount; ++i) {
      const std::string own = WithoutTrailingBlanks(problem.alternatives[i].Name);
      exact_[own].push_back(i);
      folded_[Folded(own)].push_back(i);
    }
  }

  // The one alternative named name: the exact name first, then the name in any
  // letter case when only one alternative has it.
  Match Find(const std::string& given) const {
    const std::string name = WithoutTrailingBlanks(given);
    // Gives the reference below an empty list to bind to when neither map has the name.
    static const std::vector<int> none;
    const auto exact = exact_.find(name);
    const auto folded = folded_.find(Folded(name));
    // An exact match wins even if other names differ from it only in case. With alternatives Car
    // and CAR, "Car" finds one, while "car" falls to the folded names, finds two and is refused.
    const std::vector<int>& found =
        exact != exact_.end() ? exact->second : folded != folded_.end() ? folded->second : none;
    if (found.size() == 1) return {found[0], {}};
    if (found.empty()) return {-1, "no alternative is named " + Quoted(name)};
    return {-1, Quoted(name) + " names more than one alternative; write the name in its exact letter case"};
  }

 private:
  std::unordered_map<std::string, std::vector<int>> exact_, folded_;
};

// One name of the order with the separator that follows it ('\0' at the end).
struct Item {
  std::string name;
  char separator = '\0';
};

std::optional<std::string> Split(const std::string& order, std::vector<Item>& items) {
  Item item;
  bool quoted = false, wasQuoted = false;
  const auto finish = [&](char separator) -> std::optional<std::string> {
    std::string name = item.name;
    if (!wasQuoted) {
      const size_t start = name.find_first_not_of(" \t\r\n\f\v");
      name = start == std::string::npos ? std::string() : WithoutTrailingBlanks(name.substr(start));
    }
    if (name.empty() && !wasQuoted) return "an empty name in " + Quoted(order);
    items.push_back({name, separator});
    item = {};
    wasQuoted = false;
    return std::nullopt;
  };
  for (const char c : order) {
    if (quoted) {
      if (c == kQuote)
        quoted = false;
      else
        item.name.push_back(c);
    } else if (c == kQuote) {
      // A quoted name stands alone between its separators.
      if (wasQuoted || item.name.find_first_not_of(" \t") != std::string::npos)
        return "a quote inside a name in " + Quoted(order);
      // Drops the blanks read before the opening quote, which would otherwise become part of the
      // name. wasQuoted stays set after the closing quote, so finish leaves the name untrimmed and
      // further text is refused.
      item.name.clear();
      quoted = wasQuoted = true;
    } else if (c == '>' || c == '=') {
      if (auto error = finish(c)) return error;
    } else if (wasQuoted) {
      if (!IsBlank(c)) return "text after a quoted name in " + Quoted(order);
    } else {
      item.name.push_back(c);
    }
  }
  if (quoted) return "a quote that is not closed in " + Quoted(order);
  // The end of the text closes the last name, so an empty order, or one that ends in >, is refused
  // for an empty name.
  return finish('\0');
}

}  // namespace

std::optional<std::string> ReadOrder(Problem& problem, const std::string& order) {
  std::vector<Item> items;
  if (auto error = Split(order, items)) return error;
  const NameIndex names(problem);
  std::vector<int> alternatives, flags;
  std::vector<bool> ranked(static_cast<size_t>(problem.alternativeCount), false);
  int flag = 0;
  for (const Item& item : items) {
    const Match match = names.Find(item.name);
    if (match.alternative < 0) return match.error;
    // Checked by index, so one alternative written in two letter cases still counts as ranked
    // twice.
    if (ranked[static_cast<size_t>(match.alternative)])
      return Quoted(WithoutTrailingBlanks(item.name)) + " is ranked twice";
    ranked[static_cast<size_t>(match.alternative)] = true;
    alternatives.push_back(match.alternative);
    flags.push_back(flag);
    // Only > flips the flag, so names joined by = share it: A > B = C > D gives 0, 1, 1, 0.
    if (item.separator == '>') flag = 1 - flag;
  }
  if (alternatives.size() < 2) return std::string("the reference ranking needs at least two alternatives");
  ReferenceRanking ranking;
  if (!ranking.Allocate(static_cast<int>(alternatives.size())))
    return std::string("the ranking does not fit into memory");
  for (size_t k = 0; k < alternatives.size(); ++k) {
    ranking.alternativeIndex[static_cast<int>(k)] = alternatives[k];
    ranking.classFlag[static_cast<int>(k)] = flags[k];
  }
  problem.ranking.Swap(ranking);
  return std::nullopt;
}

std::string OrderText(Problem& problem) {
  const ReferenceRanking& ranking = problem.ranking;
  std::string text;
  for (int k = 0; k < ranking.entryCount; ++k) {
    // A flag has meaning only against its neighbour: 0, 1, 1, 0 reads back as >, =, >.
    if (k > 0) text += ranking.classFlag.elements[k] == ranking.classFlag.elements[k - 1] ? " = " : " > ";
    text += kQuote + problem.alternatives[ranking.alternativeIndex.elements[k]].Name + kQuote;
  }
  return text;
}

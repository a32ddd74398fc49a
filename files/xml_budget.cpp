#include "files/xml_budget.h"

#include <cctype>

namespace {

// What the parser allocates per node and per attribute (64-bit build), with its page overhead.
constexpr std::uint64_t kNodeBytes = 72, kAttributeBytes = 48;

}  // namespace

ptrdiff_t ScanXmlBeforeParsing(const std::string& bytes) {
  std::uint64_t nodes = 0, attributes = 0;
  const size_t size = bytes.size();
  bool inTag = false;
  for (size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '<') {
      // An opening tag makes an element; a closing tag, a comment or a declaration makes none.
      inTag = true;
      if (i + 1 < size && bytes[i + 1] != '/' && bytes[i + 1] != '!' && bytes[i + 1] != '?') ++nodes;
    } else if (c == '>') {
      inTag = false;
      // Text after a tag (other than blanks) makes a text node.
      size_t next = i + 1;
      while (next < size && (bytes[next] == ' ' || bytes[next] == '\n' || bytes[next] == '\r' || bytes[next] == '\t')) ++next;
      if (next < size && bytes[next] != '<') ++nodes;
    } else if (c == '=' && inTag) {
      ++attributes;
    } else if (c == '&' && i + 2 < size && bytes[i + 1] == '#') {
      size_t k = i + 2;
      const bool hex = bytes[k] == 'x' || bytes[k] == 'X';
      if (hex) ++k;
      size_t end = k;
      bool zero = true;
      while (end < size && end < k + 8 && (hex ? std::isxdigit(static_cast<unsigned char>(bytes[end])) != 0
                                               : std::isdigit(static_cast<unsigned char>(bytes[end])) != 0)) {
        zero = zero && bytes[end] == '0';
        ++end;
      }
      if (end > k && end < size && bytes[end] == ';' && zero) return static_cast<ptrdiff_t>(i);
    }
  }
  if (nodes * kNodeBytes + attributes * kAttributeBytes > kXmlTreeBudget) return -1;
  return 0;
}

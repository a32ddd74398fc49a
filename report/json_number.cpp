#include "report/json_number.h"

#include <cmath>
#include <cstdlib>

#include "files/number_text.h"

nlohmann::ordered_json JsonFloat(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The double nearest the shortest text prints as that text again.
  return std::strtod(FloatText(value).c_str(), nullptr);
}

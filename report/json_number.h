#pragma once
// A float as the programs' JSON shows it: the double nearest its shortest
// decimal, so that the text printed reads back as the same 32-bit float;
// null for NaN and the infinities.
#include <nlohmann/json.hpp>

nlohmann::ordered_json JsonFloat(float value);

#pragma once
// The explanation Python holds: what the analyses found, over the problem
// they were run on, with the JSON explain --json prints of it.
#include <memory>

#include "python/bindings.h"
#include "python/script_explain.h"

struct ExplanationHandle {
  Explanation explanation;
  std::unique_ptr<Problem> problem;
  Json json;
};

#pragma once
// What the analyses' integer programs share over GLPK: the problem's owner and
// the branch-and-bound callback that ends a search the caller cancelled.
#include <glpk.h>

#include <memory>

#include "analysis/analysis_control.h"

struct GlpProblemDeleter {
  void operator()(glp_prob* lp) const { glp_delete_prob(lp); }
};
using GlpProblem = std::unique_ptr<glp_prob, GlpProblemDeleter>;

// A glp_iocp::cb_func whose info is the AnalysisControl of the search.
inline void TerminateWhenCancelled(glp_tree* tree, void* info) {
  if (static_cast<const AnalysisControl*>(info)->Cancelled()) glp_ios_terminate(tree);
}

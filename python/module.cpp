// The korplus module: KOR+'s core for scripts and notebooks.
#include <pybind11/pybind11.h>

#include <cmath>

#include "python/bindings.h"
#include "version.h"

namespace {

// What a progress callback is called with.
struct Progress {
  std::string stage;
  int step = 0;
  int iteration = 0;
  // A default-made py::object holds no Python object at all, not even None, so whoever builds a
  // Progress must fill share before Python sees it.
  py::object share;
};

// Python's own repr writes share, so None and numbers look as they do in a script:
// Progress("pass", 2, 14) shows as korplus.Progress(stage='pass', step=2, iteration=14,
// share=None). The call needs the interpreter lock.
std::string ShownProgress(const Progress& p) {
  std::string text = "korplus.Progress(stage='" + p.stage + "', step=" + std::to_string(p.step) +
                     ", iteration=" + std::to_string(p.iteration) + ", share=";
  return text + std::string(py::repr(p.share)) + ")";
}

}  // namespace

PYBIND11_MODULE(korplus, module) {
  module.doc() = R"(KOR+ from Python: decision aiding by ordinal regression of an additive
utility model.

Read a problem (read, or Problem.from_table), give it a reference ranking
(problem.ranking = [...], or read_ranking), fit a model (solve), see how firm
it is (explain) and write the results (write):

    import korplus
    problem = korplus.read("flat.kor")
    korplus.read_ranking(problem, "flat.r01")
    model = korplus.solve(problem)
    print(model.kendall, model.ranking[:3])
    report = korplus.explain(problem, model, seed=7)
    korplus.write(problem, "flat.xml", model))";
  module.attr("__version__") = kor::kVersion;

  // Registered ahead of the Define calls because pybind11 can put a class's Python name into a
  // signature only once the class is known to it.
  py::class_<Progress>(module, "Progress", R"(Where a solve or an explanation is, as a progress callback sees it.

stage is "pass" or "post-optimality" during a solve, or the analysis under way
("resolutions", "weights", "preferences", "ranks", "acceptability",
"representative"); step the pass or post-optimality row (from 1), or the steps
of the analysis done; iteration the simplex iteration of the row under way;
share the analysis's share done, from 0 to 1 (None during a solve).)")
      .def(py::init([](std::string stage, int step, int iteration, py::object share) {
             // The arguments arrive by value, so the string and the reference to share are moved
             // into the new object and not copied.
             return Progress{std::move(stage), step, iteration, std::move(share)};
           }),
           py::arg("stage"), py::arg("step") = 0, py::arg("iteration") = 0, py::arg("share") = py::none())
      .def_readonly("stage", &Progress::stage)
      .def_readonly("step", &Progress::step)
      .def_readonly("iteration", &Progress::iteration)
      .def_readonly("share", &Progress::share)
      .def("__repr__", &ShownProgress);

  // Each call adds its part to the same module object, and an exception in one makes the import of
  // korplus fail.
  DefineErrors(module);
  DefineProblem(module);
  DefineModel(module);
  DefineExplanation(module);
  DefineFunctions(module);
}

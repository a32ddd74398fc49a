// korplus.Model: a fitted utility model, its figures, its functions as numpy
// arrays, the utilities and the final ranking it gives, and for a solved
// model the run that found it, as solve --json reports it.
#include <pybind11/numpy.h>

#include "files/number_text.h"
#include "model/final_ranking.h"
#include "python/bindings.h"
#include "python/script_problem.h"

namespace {

// Given no base object, pybind11 copies the values, so the array stays valid after the model is
// gone and shares no memory with it.
py::array_t<float> FloatArray(const std::vector<float>& values) {
  py::array_t<float> array(static_cast<py::ssize_t>(values.size()), values.data());
  // As the array is a copy made anew for each call, a write would never reach the model. Marking
  // it read-only makes such a write raise instead of being lost without notice.
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

// What solve --json prints; for a model read from a file the same keys, with
// no run: no mode, passes or messages, the outcome "loaded".
Json ModelReport(ModelHandle& m) {
  // A solved model is reported from its stored run. The rest of the function applies only to
  // models read from a file.
  if (m.solved) return SolveJson(m.mode, m.report, m.messages, *m.problem);
  Json out;
  // The keys without a run are still set, to null or an empty array, because the getters in
  // DefineModel pick their value out of this report by name.
  out["mode"] = nullptr;
  out["passes"] = Json::array();
  out["postopt"] = Json::array();
  out["messages"] = Json::array();
  out["accepted"] = m.accepted;
  out["outcome"] = "loaded";
  out["kendall"] = JsonFloat(m.fitted.kendall);
  // A model without a threshold gives null, not the number that happens to stand in the field.
  out["threshold"] = m.fitted.hasThreshold ? JsonFloat(m.fitted.threshold) : Json(nullptr);
  out["error"] = nullptr;
  out["engines"] = Json::array();
  out["criteria"] = ModelCriteriaJson(m.fitted, *m.problem);
  // Worked out anew from the model's own problem at every call. Since the getters for mode, passes
  // and others build the whole report to take one key, reading them in a loop repeats this work.
  out["ranking"] = FinalRankingJson(ComputeFinalRanking(*m.problem));
  return out;
}

// Takes a position or a name and returns an index from 0 to alternativeCount - 1, or raises.
// UtilityOf is called with the result directly, so the range has to be settled here.
int AlternativeIndex(const ModelHandle& m, const py::object& alternative) {
  const Problem& p = *m.problem;
  // True and False are ints to Python and would mean alternatives 1 and 0. They are kept out of
  // this branch and go to TextOf as if they were names.
  if (py::isinstance<py::int_>(alternative) && !py::isinstance<py::bool_>(alternative)) {
    int i = alternative.cast<int>();
    // Negative positions count from the end, as in a Python list: with 5 alternatives -1 becomes
    // 4, while -6 becomes -1 and is refused. The error shows the position as the caller gave it.
    if (i < 0) i += p.alternativeCount;
    if (i < 0 || i >= p.alternativeCount) throw py::index_error("no alternative " + std::string(py::str(alternative)));
    return i;
  }
  std::string fault;
  // Find gives a negative index when the name can't be used and puts the reason in fault, which
  // becomes the text of the KeyError.
  const int i = AlternativeNames(p).Find(TextOf(alternative, "the alternative"), &fault);
  if (i < 0) throw py::key_error(fault);
  return i;
}

// Uses the same ComputeFinalRanking as the report of a loaded model, and keeps the order and ranks
// it returns. Only the conversion to tuples is done here.
py::list FinalRanking(ModelHandle& m) {
  py::list ranking;
  for (const FinalRankingLine& line : ComputeFinalRanking(*m.problem))
    ranking.append(py::make_tuple(Text(line.name), Number(line.utility), line.rank));
  return ranking;
}

std::string Summary(const ModelHandle& m) {
  return "<korplus.Model: Kendall " + FloatText(m.fitted.kendall) + ", " +
         std::to_string(m.fitted.functions.size()) + " criteria, " + (m.accepted ? "accepted" : "not accepted") + ">";
}

}  // namespace

void DefineModel(py::module_& module) {
  // The shared_ptr holder lets Python and a problem's model field own one and the same handle, so
  // the model lives on when the problem is dropped or gets another model.
  py::class_<ModelHandle, std::shared_ptr<ModelHandle>>(module, "Model", R"(A fitted utility model: one piecewise-linear marginal utility function per
criterion in use, the threshold and options it was fitted with, and how well
it reproduces the reference ranking.

korplus.solve() returns one with the run that found it; korplus.read_function()
and a problem read from an XMCDA file that holds its functions give the model
of the file (its outcome is "loaded"). A model never changes.)")
      .def_property_readonly("accepted", [](const ModelHandle& m) { return m.accepted; },
                             "Whether the model was accepted (a solve accepts every model it offers).")
      .def_property_readonly(
          "outcome", [](ModelHandle& m) { return ToPython(ModelReport(m)["outcome"]); },
          "\"accepted\", \"rejected\" (the solve found no function it could offer), or \"loaded\" for a model of a file.")
      .def_property_readonly("mode", [](ModelHandle& m) { return ToPython(ModelReport(m)["mode"]); },
                             "How the solve found the threshold: \"auto\", \"threshold\" or \"intensities\"; None for a loaded model.")
      .def_property_readonly("kendall", [](const ModelHandle& m) { return Number(m.solved && m.report.chosen ? m.report.kendall : m.fitted.kendall); },
                             "Kendall's coefficient between the reference ranking and the ranking the model gives it.")
      .def_property_readonly(
          "error",
          [](const ModelHandle& m) -> py::object {
            // A model from a file has no run whose error could be given; ModelReport puts null
            // under the same key.
            if (!m.solved) return py::none();
            // The run's own figure is taken when the report has a chosen result, otherwise that of
            // the fitted functions.
            return Number(m.report.chosen ? m.report.error : m.fitted.error);
          },
          "The sum of errors of the LP the model came from (None for a loaded model).")
      .def_property_readonly(
          "threshold",
          [](const ModelHandle& m) -> py::object {
            // A solved model relies on its report alone: without a chosen result, or when that has
            // no threshold, the answer is None even if the fitted model holds one. Only a loaded
            // model uses the fitted value.
            if (m.solved) return m.report.chosen && m.report.hasThreshold ? py::object(Number(m.report.threshold)) : py::none();
            return m.fitted.hasThreshold ? py::object(Number(m.fitted.threshold)) : py::none();
          },
          "The preference threshold the model was fitted with, or None when the run reports none.")
      .def_property_readonly("inverted_pairs", [](const ModelHandle& m) { return m.fitted.invertedPairs; },
                             "How many reference pairs the model puts the other way round.")
      .def_property_readonly("passes", [](ModelHandle& m) { return ToPython(ModelReport(m)["passes"]); },
                             "One dict per pass of the solve, as solve --json lists them: pass, threshold, kendall,\n"
                             "iterations, objective, engine, lp_objective.")
      .def_property_readonly("postopt", [](ModelHandle& m) { return ToPython(ModelReport(m)["postopt"]); },
                             "One dict per post-optimality LP: tolerance, kendall, iterations, objective, engine, lp_objective.")
      .def_property_readonly("messages", [](ModelHandle& m) { return ToPython(ModelReport(m)["messages"]); },
                             "The messages of the solve, each a dict of caption, text and answer (\"yes\" or None).")
      .def_property_readonly("engines", [](ModelHandle& m) { return ToPython(ModelReport(m)["engines"]); },
                             "The LP engines whose solutions the solve took.")
      .def_property_readonly(
          "criteria",
          [](const ModelHandle& m) {
            // Names, breakpoints and utilities all walk m.fitted.functions in order, so the same
            // index means the same criterion in the three lists. Reordering one of them would
            // break that.
            py::list names;
            for (const FittedFunction& f : m.fitted.functions) names.append(Text(f.name));
            return names;
          },
          "The criteria in use, in the order of breakpoints and utilities.")
      .def_property_readonly(
          "breakpoints",
          [](const ModelHandle& m) {
            // A plain list of arrays and not one matrix, so each criterion can have its own number
            // of breakpoints.
            py::list arrays;
            for (const FittedFunction& f : m.fitted.functions) arrays.append(FloatArray(f.breakpoints));
            return arrays;
          },
          "Per criterion in use, its breakpoints from the worst value to the best (float32 arrays).")
      .def_property_readonly(
          "utilities",
          [](const ModelHandle& m) {
            py::list arrays;
            for (const FittedFunction& f : m.fitted.functions) arrays.append(FloatArray(f.utilities));
            return arrays;
          },
          "Per criterion in use, its marginal utility at each breakpoint, 0 at the worst (float32 arrays).")
      .def("utility", [](ModelHandle& m, const py::object& alternative) { return Number(m.problem->UtilityOf(AlternativeIndex(m, alternative))); },
           py::arg("alternative"), "The global utility of an alternative, given by its name or its position.")
      .def_property_readonly("ranking", &FinalRanking,
                             "The final ranking: (name, utility, rank) of every alternative in use, the highest\n"
                             "utility first, equal utilities sharing a rank.")
      .def("to_dict", [](ModelHandle& m) { return ToPython(ModelReport(m)); },
           "The model and its run with the keys of solve --json: mode, passes, postopt, messages,\n"
           "accepted, outcome, kendall, threshold, error, engines, criteria, ranking.")
      .def("__repr__", [](const ModelHandle& m) { return Text(Summary(m)); });
}

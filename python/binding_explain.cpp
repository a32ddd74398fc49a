// korplus.Explanation: what the analyses say of a model, with the keys of
// explain --json as attributes, the rank acceptability and the pairwise
// winning also as n x n numpy arrays.
#include <pybind11/numpy.h>

#include "python/binding_explain.h"

namespace {

// The shares of a sampled n x n table, as the report's JSON rounds them.
py::object ShareTable(const ExplanationHandle& h, bool winning) {
  // An analysis the explanation doesn't show gives None, and this comes before the report's table
  // is read at all.
  if (!h.explanation.Shows(AnalysisStep::Acceptability)) return py::none();
  const AcceptabilityReport& a = h.explanation.report.acceptability;
  // Only the winning table can be missing by itself. When it is, the rank shares of the same
  // report are still returned, so a None here doesn't mean the acceptability wasn't run.
  if (winning && !a.HasWinning()) return py::none();
  const py::ssize_t n = a.alternatives;
  // The new array's memory isn't initialised, so the loops below have to write every cell, the
  // diagonal included.
  py::array_t<double> table({n, n});
  // The view skips bounds checks, which holds because i and j both run below n, the size the table
  // was made with.
  auto view = table.mutable_unchecked<2>();
  // For the winning table the diagonal is set to 0 here and Winning is never asked for a pair of
  // an alternative with itself. For the rank table j is a rank counted from 0, so the diagonal is
  // an ordinary cell there. Each share is narrowed to float before Number turns it into the value
  // stored.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      view(i, j) = Number(static_cast<float>(winning ? (i == j ? 0.0 : a.Winning(i, j)) : a.RankShare(i, j)));
  // This has to follow the mutable view above, as numpy refuses a mutable view of a read-only
  // array. Each read of the property builds a new table, so a write into one would be lost; with
  // the flag cleared it raises instead.
  table.attr("setflags")(py::arg("write") = false);
  return table;
}

// Looks one key up in the stored JSON when the attribute is read. A key that isn't there gives
// None and no error, which is how an analysis left out of the run appears in Python.
py::object Field(const ExplanationHandle& h, const char* key) {
  const auto found = h.json.find(key);
  // The none is wrapped as py::object so that both arms of the conditional have one type.
  return found == h.json.end() ? py::object(py::none()) : ToPython(*found);
}

}  // namespace

// Most attributes come from the stored JSON through Field. The others are registered by hand
// below, because they are built from the C++ report or from the messages.
void DefineExplanation(py::module_& module) {
  auto type = py::class_<ExplanationHandle, std::shared_ptr<ExplanationHandle>>(module, "Explanation", R"(What korplus.explain() found over the models compatible with a model: those
whose sum of errors, in the LP the model was fitted with, stays within the
margin of the best.

Its attributes are the keys of explain --json (to_dict() gives them all as one
dict); an analysis that was not run (see explain's only) leaves its own None.
rank_acceptability and pairwise_winning are n x n arrays over the
alternatives in use, in the order of alternatives; the dict's
rank_acceptability gives each alternative's shares from the first rank it
reached (first_rank) on. pairwise_winning is None when its table did not fit
into memory (see analyses["pairwise_winning"]).)");
  // The name serves twice, as the Python attribute and as the key Field looks up, so renaming an
  // entry changes both, and a name the JSON doesn't use would read as None.
  struct Key {
    const char* name;
    const char* doc;
  };
  // rank_acceptability and pairwise_winning are left out on purpose: they are registered below as
  // arrays, while to_dict() still gives whatever the JSON holds under those keys.
  const Key keys[] = {
      {"model", "Whether the model explained was found and accepted: found, accepted."},
      {"compatible", "The set of models the analyses range over: threshold, threshold_source, ideal,\n"
                     "anti_ideal, margin, best_error, current_error, bound, and current_inside (the\n"
                     "model explained is one of them)."},
      {"analyses", "Per analysis that ran: its status (done, refused, failed, cancelled), the memory\n"
                   "it needs (memory_mb) and, when it is not done, the reason."},
      {"consistency", "Whether some model keeps every statement of the ranking: epsilon (the largest\n"
                      "gap it keeps them by; None, with the reason, when no model keeps the\n"
                      "indifferences) and consistent."},
      {"disagreements", "The reference pairs the model breaks: first, second, relation, kind\n"
                        "(\"inverted\", \"tied\", \"tie broken\"), utility_first, utility_second, gap."},
      {"resolutions", "Up to five smallest sets of statements whose removal makes the ranking\n"
                      "consistent, each a list of first, second, relation; [] when it is consistent."},
      {"resolutions_proven", "False when the time limit stopped the search for resolutions first."},
      {"resolutions_lower_bound", "The fewest statements any set to give up holds, as far as the search proved it\n"
                                  "(the first set's own size when proven)."},
      {"weight_ranges", "Per criterion its weight's min, max and current value over the compatible models."},
      {"average_model", "The average of the models at the ends of the weight ranges: criterion, utilities."},
      {"necessary", "The pairs [a, b] where a is at least as good as b in every compatible model."},
      {"possible", "The pairs [a, b] where a is at least as good as b in some compatible model."},
      {"extreme_ranks", "Each alternative's best and worst rank over the compatible models."},
      {"extreme_ranks_proven", "False when the time limit stopped a search for an extreme rank first."},
      {"samples", "How many compatible models were sampled for the acceptability."},
      {"sampling", "How the sample was drawn: space (\"weights\" or \"weights and errors\"), chains,\n"
                   "samples, effective_samples, max_rhat (above 1.05 the chains disagree),\n"
                   "dimensions, timed_out."},
      {"suggestions", "With suggest=N, the N unranked alternatives whose place the compatible models\n"
                      "agree on least, the least agreed first: alternative, best, worst (the ranks it\n"
                      "can take) and entropy (of its rank acceptability, in bits)."},
      {"representative", "A representative model, as solve --json lists a model's criteria."},
  };
  // The getter copies the name pointer, not a reference to key, since keys is gone when this
  // function returns. The pointer itself stays valid because it points to a string literal; a name
  // built at run time would dangle here.
  for (const Key& key : keys)
    type.def_property_readonly(key.name, [name = key.name](const ExplanationHandle& h) { return Field(h, name); }, key.doc);
  type.def_property_readonly(
          "alternatives",
          [](const ExplanationHandle& h) {
            // The names come from the snapshot in the report, so they belong to the run that was
            // explained and don't follow later changes to the Python problem.
            py::list names;
            for (const AnalysisAlternative& a : h.explanation.report.snapshot.alternatives) names.append(Text(a.name));
            return names;
          },
          "The alternatives in use: the rows and columns of rank_acceptability and pairwise_winning.")
      .def_property_readonly("rank_acceptability", [](const ExplanationHandle& h) { return ShareTable(h, false); },
                             "Row a, column r: the share of the sampled models placing alternative a at rank r + 1.")
      .def_property_readonly("pairwise_winning", [](const ExplanationHandle& h) { return ShareTable(h, true); },
                             "Row a, column b: the share of the sampled models placing a before b (0 where a is b);\n"
                             "None when the table of every pair did not fit.")
      .def_property_readonly("messages", [](const ExplanationHandle& h) { return ToPython(MessagesJson(h.explanation.messages)); },
                             "What the analyses said, each a dict of caption, text and answer.")
      .def("to_dict", [](const ExplanationHandle& h) { return ToPython(h.json); },
           "Every field with the keys of explain --json.")
      .def("__repr__", [](const ExplanationHandle& h) {
        return "<korplus.Explanation: " + std::to_string(h.explanation.report.snapshot.alternatives.size()) + " alternatives, " +
               (h.explanation.report.consistency.consistent ? "consistent" : "inconsistent") + ">";
      });
}

// The module's functions: read, read_ranking, read_function, write, solve and explain.
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "files/file_formats.h"
#include "files/xmcda_file.h"
#include "port/messages.h"
#include "python/binding_explain.h"
#include "python/binding_run.h"
#include "python/bindings.h"
#include "python/script_files.h"
#include "python/script_problem.h"
#include "python/script_solve.h"
#include "solver/solve_options.h"

namespace {

// How an explanation names the threshold of a model's LP.
constexpr const char* kFittedThreshold = "fitted";
// SolveIn picks this one when the options ended in UserThreshold mode, and kFittedThreshold for
// every other mode.
constexpr const char* kGivenThreshold = "given";
// Used for a model read from a function file, and for one from an XMCDA file that brings no fit
// data.
constexpr const char* kSearchThreshold = "the automatic search's first";

// os.fspath takes a str, bytes or path object and raises TypeError for anything else. Bytes are
// used unchanged as the path; a str goes through TextOf.
std::string PathOf(const py::object& path) {
  py::object text = py::module_::import("os").attr("fspath")(path);
  if (py::isinstance<py::bytes>(text)) return std::string(py::bytes(text));
  return TextOf(text, "the path");
}

// Reads or writes with the GIL released; a refusal is raised, warnings are issued.
template <class Io>
void RunFileIo(Io io) {
  // Declared outside the inner block so that the outcome is still there once the GIL is held
  // again.
  FileOutcome outcome;
  {
    // Until the closing brace io must not touch a Python object. That is why the callers turn the
    // path into a std::string first and capture only C++ data.
    py::gil_scoped_release release;
    outcome = io();
  }
  // Raising and warning both need the GIL, so they wait until the block has ended. After a refusal
  // the outcome's messages are not issued.
  if (!outcome.ok) throw FaultRaised{outcome.fault};
  WarnOf(outcome.messages);
}

// The handle isn't visible to Python until it is returned, so the file can be read straight into
// its problem, without the copy that ReadRanking and ReadFunction need.
std::unique_ptr<ProblemHandle> Read(const py::object& given) {
  const std::string path = PathOf(given);
  auto handle = std::make_unique<ProblemHandle>();
  XmcdaFound found;
  bool hasIntensities = false;
  RunFileIo([&] { return ReadProblemAt(*handle->problem, path, found, hasIntensities); });
  handle->hasIntensities = hasIntensities;
  // A file without a model leaves handle->model unset. With one, the model is built while the
  // problem is still as the reader left it, and the accepted mark is cleared only afterwards.
  if (found.model) {
    FittedModel fitted = ImportedModel(*handle->problem, found, SolveOptions{});
    handle->model = LoadedModel(*handle->problem, std::move(fitted), found.fit ? kFittedThreshold : kSearchThreshold);
  }
  // The model lives in the handle; the problem alone holds none.
  handle->problem->modelAccepted = 0;
  return handle;
}

// A read into a problem Python holds goes into a copy, without the GIL, and
// the copy takes the problem's place once the read succeeded: no other thread
// sees a problem half read, and a refused file leaves it as it was.
void ReadRanking(ProblemHandle& h, const py::object& given) {
  const std::string path = PathOf(given);
  bool hasIntensities = false;
  std::unique_ptr<Problem> read = CopyOfProblem(*h.problem);
  RunFileIo([&] { return ReadRankingAt(*read, path, hasIntensities); });
  // Reached only when the read succeeded, with the GIL held, so the problem and its intensities
  // flag change together for other Python threads. h.model is not touched here, whereas
  // ReadFunction replaces it.
  h.problem = std::move(read);
  h.hasIntensities = hasIntensities;
}

// Works as ReadRanking does up to the swap, then builds a model from the problem just put in
// place. The handle returned is the very one kept in h.model, not a second copy.
std::shared_ptr<ModelHandle> ReadFunction(ProblemHandle& h, const py::object& given) {
  const std::string path = PathOf(given);
  bool hasIntensities = false;
  std::unique_ptr<Problem> read = CopyOfProblem(*h.problem);
  RunFileIo([&] { return ReadFunctionAt(*read, path, hasIntensities); });
  h.problem = std::move(read);
  h.hasIntensities = hasIntensities;
  FittedModel fitted = ModelOfProblem(*h.problem, SolveOptions{}, ModelStatus::Loaded);
  h.model = LoadedModel(*h.problem, std::move(fitted), kSearchThreshold);
  // Cleared last, after ModelOfProblem and LoadedModel have taken what they need from the problem.
  h.problem->modelAccepted = 0;
  return h.model;
}

// Everything to be written is first gathered in a private Problem, and only that copy is handed to
// the writer. The caller's problem is never changed, and replacing it from another thread during
// the write has no effect on the file.
void Write(const ProblemHandle& h, const py::object& given, std::shared_ptr<ModelHandle> model, int xmcdaVersion) {
  const std::string path = PathOf(given);
  // Checked for every format, also those that have no XMCDA version, and before anything is copied
  // or written.
  if (xmcdaVersion != 2 && xmcdaVersion != 3) throw py::value_error("xmcda_version must be 2 or 3");
  // May still be null afterwards, when the problem has no model either; the branch without a model
  // below then applies.
  if (!model) model = h.model;
  std::unique_ptr<Problem> written;
  std::optional<XmcdaFit> fit;
  // A ranking file keeps the problem's ranking; the files of a model keep the ranking it was fitted to.
  if (FormatOfName(path).holds == FormatHolds::kRanking) model = nullptr;
  // ProblemWithModel returns null and fills fault when the model can't be joined to this problem.
  // That becomes a ValueError before the file is touched.
  if (model) {
    std::string fault;
    written = ProblemWithModel(*h.problem, model->fitted, model->accepted, &fault);
    if (!written) throw py::value_error(fault);
    fit = XmcdaFitOf(model->fitted);
  } else {
    // Without a model the accepted mark is cleared on the copy, so the writer isn't told of an
    // accepted model. The fit stays empty as well.
    written = CopyOfProblem(*h.problem);
    written->modelAccepted = 0;
  }
  RunFileIo([&] { return WriteFileAt(*written, path, xmcdaVersion, fit); });
}

// Matches without regard to case, so "Tableau" and "TABLEAU" both choose the tableau engine. An
// unknown name is quoted in the error as it was given, not folded.
EngineKind EngineOf(const std::string& name) {
  std::string folded = name;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (EngineKind kind : {EngineKind::Auto, EngineKind::Tableau, EngineKind::Library})
    if (folded == EngineName(kind)) return kind;
  throw py::value_error("engine: \"" + name + "\" is none of auto, tableau and library");
}

// None gives the caller's own default. As 0 is refused, a default of 0.0, which SolveOptionsOf
// passes, can't be mistaken for a limit somebody asked for.
double PositiveSeconds(const py::object& given, double none, const char* what) {
  if (given.is_none()) return none;
  const double seconds = given.cast<double>();
  // Written as !(seconds > 0) so that NaN is refused too, since each comparison with it is false.
  // Infinity passes that test and is caught by isfinite.
  if (!(seconds > 0) || !std::isfinite(seconds)) throw py::value_error(std::string(what) + " must be a positive number of seconds");
  return seconds;
}

ScriptSolveOptions SolveOptionsOf(const py::object& threshold, bool concave, bool ideal, bool antiIdeal,
                                  const py::object& intensities, const std::string& engine, const py::object& timeLimit,
                                  const py::object& jobs) {
  ScriptSolveOptions options;
  if (!threshold.is_none()) options.threshold = static_cast<float>(threshold.cast<double>());
  options.concave = concave;
  options.ideal = ideal;
  options.antiIdeal = antiIdeal;
  // The bool test has to come first: False, the default, is not None and would otherwise reach
  // py::iter, which raises for a bool.
  if (py::isinstance<py::bool_>(intensities)) {
    options.rankingIntensities = intensities.cast<bool>();
  } else if (!intensities.is_none()) {
    std::vector<float> values;
    for (const py::handle v : py::iter(intensities)) values.push_back(static_cast<float>(v.cast<double>()));
    options.intensities = values;
  }
  options.engine = EngineOf(engine);
  options.timeLimit = PositiveSeconds(timeLimit, 0.0, "time_limit");
  // None leaves the default that ScriptSolveOptions has for jobs.
  if (!jobs.is_none()) {
    options.jobs = jobs.cast<int>();
    if (options.jobs < 0) throw py::value_error("jobs must be 0 (one per core) or more");
  }
  return options;
}

// The solve's progress as events: a new row waits for the callback, an iteration does not.
SolveProgressCallbacks SolveProgress(ScriptRun& run) {
  SolveProgressCallbacks progress;
  // Without a watcher the callbacks stay empty, so the solve has nothing to post.
  if (!run.Watched()) return progress;
  // The three callbacks share this one event, and the shared_ptr keeps it alive after this
  // function has returned. run is captured by reference instead, so it must outlive the solve;
  // Solve and Explain keep it on their stack for that time.
  auto row = std::make_shared<ProgressEvent>();
  row->stage = "pass";
  // Resetting the step makes the post-optimality LPs count from 1 again: after passes 1, 2 and 3
  // the stage changes, the step goes to 0, and the next step callback posts 1. Nothing is posted
  // here.
  progress.postoptimality = [row] {
    row->stage = "post-optimality";
    row->step = 0;
  };
  progress.step = [row, &run](float) {
    ++row->step;
    // The iteration count belongs to one LP, so each new row starts it at 0 again.
    row->iteration = 0;
    run.Post(*row, true);
  };
  progress.iteration = [row, &run](int iteration) {
    row->iteration = iteration;
    run.Post(*row, false);
  };
  return progress;
}

// Tells on the exception that stopped a run where the run stopped (Python 3.11
// shows notes below the traceback).
void NoteWhereStopped(py::error_already_set& error, const std::string& where) {
  py::object raised = error.value();
  // The check for add_note lets this run on Python versions before 3.11, where the exception
  // simply goes on without a note.
  if (py::hasattr(raised, "add_note")) raised.attr("add_note")("korplus: " + where);
}

// Any post-optimality entry means the passes were over, so those are looked at first. With three
// passes and no such entry the text says pass 3; a stop before the first pass was recorded says
// pass 1, not pass 0.
std::string WhereStopped(const SolveReport& report) {
  if (!report.postopt.empty()) return "the solve stopped in post-optimality LP " + std::to_string(report.postopt.size());
  return "the solve stopped in pass " + std::to_string(std::max<size_t>(report.passes.size(), 1));
}

[[noreturn]] void SolveFailed(const ScriptMessage& message) { throw FaultRaised{SolveFault(message.caption, message.text)}; }
[[noreturn]] void SolveFailed(const std::string& text) { throw FaultRaised{SolveFault("Error", text)}; }

// A solve of the problem in run, the model it found as a handle; every way it
// can end without one is raised.
std::shared_ptr<ModelHandle> SolveIn(ScriptRun& run, const ProblemHandle& h, const ScriptSolveOptions& script) {
  // PrepareSolve and the solve work on this copy, which keeps the caller's problem as it was. The
  // copy ends up in the model handle, so a model carries the problem it was solved with.
  std::unique_ptr<Problem> problem = CopyOfProblem(*h.problem);
  SolveOptions options;
  // A fault in the options or the problem is a ValueError; from the run onwards failures are
  // raised through SolveFailed instead.
  if (auto fault = PrepareSolve(*problem, h.hasIntensities, script, options)) throw py::value_error(*fault);
  ScriptSolveWatch watch;
  watch.progress = SolveProgress(run);
  watch.stop = run.StopFlag();
  // Lives outside the lambda so that the catch below can still read the report when Run raises
  // after the solve has returned.
  ScriptSolveRun result;
  try {
    run.Run([&] { result = RunScriptSolve(std::move(problem), options, script.timeLimit, watch); });
  } catch (py::error_already_set& error) {
    // The Python exception, such as a KeyboardInterrupt or one from the progress callback, is
    // passed on unchanged in type. It only gains a note, and only when the solve really ended as
    // Stopped.
    if (result.report.outcome == SolveOutcome::Stopped) NoteWhereStopped(error, WhereStopped(result.report));
    throw;
  }
  // A problem refused before solving explains itself in its last message, so that one is raised
  // when there is any.
  if (!result.checked) {
    if (result.messages.empty()) SolveFailed("the problem cannot be solved");
    SolveFailed(result.messages.back());
  }
  // Tested before the Stopped outcome, so that a run which also ended as Stopped still gets the
  // message naming the time limit.
  if (result.timedOut)
    SolveFailed(FormatMessage("the time limit of %g s was reached: the solve stopped", script.timeLimit));
  const SolveReport& report = result.report;
  if (report.outcome == SolveOutcome::Stopped) SolveFailed("the solve was stopped");
  // The first error message says why there is no model; the general text is used only when none of
  // the messages is an error.
  if (!report.model) {
    for (const ScriptMessage& m : result.messages)
      if (IsErrorMessage(m)) SolveFailed(m);
    SolveFailed("no function was found: an LP could not be built or solved");
  }
  auto model = std::make_shared<ModelHandle>();
  // The fitted model and the outcome have to be read before the report is moved below, because
  // report refers to the very object that is moved from.
  model->fitted = *report.model;
  model->accepted = report.outcome == SolveOutcome::Accepted;
  model->solved = true;
  model->mode = result.mode;
  model->report = std::move(result.report);
  model->messages = std::move(result.messages);
  model->problem = std::move(result.problem);
  model->thresholdSource = options.mode == ThresholdMode::UserThreshold ? kGivenThreshold : kFittedThreshold;
  return model;
}

std::shared_ptr<ModelHandle> Solve(const ProblemHandle& h, const py::object& threshold, bool concave, bool ideal,
                                   bool antiIdeal, const py::object& intensities, const std::string& engine,
                                   const py::object& timeLimit, const py::object& progress, const py::object& jobs) {
  // The arguments are converted before the ScriptRun is made, so a bad one raises without a run
  // having begun. The model is only returned; problem.model is not set.
  const ScriptSolveOptions script =
      SolveOptionsOf(threshold, concave, ideal, antiIdeal, intensities, engine, timeLimit, jobs);
  ScriptRun run(progress);
  return SolveIn(run, h, script);
}

std::set<std::string> AnalysesOf(const py::object& only) {
  const std::vector<std::string>& names = AnalysisNames();
  if (only.is_none()) return {names.begin(), names.end()};
  std::vector<std::string> asked;
  // A str must be caught before the loop over an iterable, since iterating it would give single
  // characters: "ranks" would be looked up as "r", "a" and so on.
  if (py::isinstance<py::str>(only)) {
    const std::string list = TextOf(only, "only");
    // For "ranks,weights" the first comma is at 5, giving "ranks" and start 6. No further comma is
    // found, so the end 13 is used, giving "weights", and start 14 ends the loop. Spaces are not
    // trimmed, so a name with one before it is unknown.
    for (size_t start = 0; start <= list.size();) {
      const size_t comma = std::min(list.find(',', start), list.size());
      asked.push_back(list.substr(start, comma - start));
      start = comma + 1;
    }
  } else {
    for (const py::handle name : py::iter(only)) asked.push_back(TextOf(name, "an analysis"));
  }
  // As a set, it merges names given twice and drops the order they were asked in.
  std::set<std::string> run;
  for (const std::string& name : asked) {
    if (std::find(names.begin(), names.end(), name) == names.end())
      throw py::value_error("only: no analysis is called '" + name + "'");
    run.insert(name);
  }
  return run;
}

std::shared_ptr<ExplanationHandle> Explain(const ProblemHandle& h, std::shared_ptr<ModelHandle> model, int samples,
                                           const py::object& seed, const py::object& only, const py::object& timeLimit,
                                           const py::object& progress, double margin, double discrimination,
                                           const py::object& suggest) {
  ScriptExplainOptions options;
  options.run = AnalysesOf(only);
  if (!suggest.is_none()) {
    // bool is a subclass of int in Python, so True would pass as 1 without the second test.
    if (!py::isinstance<py::int_>(suggest) || py::isinstance<py::bool_>(suggest))
      throw py::type_error("suggest must be an int or None");
    // Compared as Python ints before the cast, so a number too large for a C++ int gets this
    // message about the range and not a failed conversion. The seed below is handled the same way.
    if (suggest < py::int_(1) || suggest > py::int_(1000000)) throw py::value_error("suggest must lie in 1 ... 1000000");
    options.suggest = suggest.cast<int>();
  }
  if (samples < 1 || samples > 10000000) throw py::value_error("samples must lie in 1 ... 10000000");
  options.samples = samples;
  if (!seed.is_none()) {
    if (!py::isinstance<py::int_>(seed) || py::isinstance<py::bool_>(seed)) throw py::type_error("seed must be an int or None");
    if (seed < py::int_(0) || seed > py::int_(std::numeric_limits<unsigned long long>::max()))
      throw py::value_error("seed must lie in 0 ... 2**64 - 1");
    options.seed = seed.cast<unsigned long long>();
  }
  options.timeLimit = PositiveSeconds(timeLimit, kDefaultTimeLimit, "time_limit");
  // The negated form refuses NaN as well as negative numbers.
  if (!(margin >= 0) || !(discrimination >= 0)) throw py::value_error("margin and discrimination must not be negative");
  options.margin = margin;
  options.discrimination = discrimination;

  // One run serves both the solve that may be needed first and the analyses, so the progress
  // callback and a stop reach either of them.
  ScriptRun run(progress);
  if (!model) model = h.model;
  if (!model) {
    model = SolveIn(run, h, ScriptSolveOptions{});
  } else {
    // The joined problem is thrown away; the call only checks that the model fits the problem it
    // was passed with. SolveIn's own result needs no such check, as it was just found from this
    // problem.
    std::string fault;
    if (!ProblemWithModel(*h.problem, model->fitted, model->accepted, &fault)) throw py::value_error(fault);
  }
  // The model is explained over the LP it was fitted with: its own copy of the problem.
  auto explanation = std::make_shared<ExplanationHandle>();
  explanation->problem = CopyOfProblem(*model->problem);
  Explanation& e = explanation->explanation;
  e.accepted = model->accepted;
  e.thresholdSource = model->thresholdSource;
  // The earlier source is kept as the fallback, for example "intensities, else fitted".
  if (model->fitted.options.mode == ThresholdMode::Intensities) e.thresholdSource = "intensities, else " + e.thresholdSource;
  options.cancel = run.StopFlag();
  if (run.Watched())
    options.progress = [&run](const std::string& analysis, int done, int total) {
      ProgressEvent event;
      event.stage = analysis;
      event.step = done;
      // A total of 0 counts as finished, which also avoids dividing by zero; 3 done of 4 gives
      // 0.75.
      event.share = total > 0 ? static_cast<double>(done) / total : 1.0;
      // Only the first event of an analysis, with nothing done yet, is posted to wait for the
      // callback; later ones are not, so a slow callback doesn't hold the analysis up at each
      // step.
      run.Post(event, done == 0);
    };
  // Starts as Failed so that an exception raised before the analyses returned isn't taken for a
  // cancelled run.
  ExplainOutcome outcome = ExplainOutcome::Failed;
  try {
    run.Run([&] { outcome = RunScriptExplain(*explanation->problem, model->fitted, options, e); });
  } catch (py::error_already_set& error) {
    if (outcome == ExplainOutcome::Cancelled) NoteWhereStopped(error, "the analyses stopped in " + e.reached);
    throw;
  }
  if (outcome != ExplainOutcome::Done) SolveFailed(ExplainOutcomeText(outcome));
  // Built once, after the run and from the finished explanation. The attributes and to_dict() read
  // this stored JSON, so later changes to e would not show in them.
  explanation->json = ExplainJson(e, *explanation->problem);
  return explanation;
}

}  // namespace

void DefineFunctions(py::module_& module) {
  module.def("read", &Read, py::arg("path"), R"(Reads a problem: a .kor problem, a .pc problem, a .csv table, an XMCDA file
(.xml) or a folder of XMCDA files read as one document.

An XMCDA file brings the reference ranking and the model it holds (as
problem.ranking and problem.model). A file that cannot be read raises
korplus.FileError naming the file, the line and the cause; what the reader
warns of comes as a korplus.FileWarning.)");
  module.def("read_ranking", &ReadRanking, py::arg("problem"), py::arg("path"),
             R"(Replaces problem's reference ranking by that of a ranking file (.r01) or the
ranks of an XMCDA file (.xml), its alternatives matched by name. Raises
korplus.FileError and leaves the ranking as it was when the file cannot be used.)");
  module.def("read_function", &ReadFunction, py::arg("problem"), py::arg("path"),
             R"(Loads a utility function file (.f01) into problem, as the desktop's Load
function does: its criteria become the criteria in use, its ranking the
reference ranking, and its model problem.model, which is returned.)");
  module.def("write", &Write, py::arg("problem"), py::arg("path"), py::arg("model") = py::none(), py::kw_only(),
             py::arg("xmcda_version") = 3, R"(Writes problem in the format its file name says: a problem (.kor, .csv, or
.xml in XMCDA 3.1.1, or 2.2.1 with xmcda_version=2, with the reference ranking
and, with a model, the model and its final ranking), the reference ranking
(.r01), or with an accepted model its function file (.f01), its final ranking
file (.z01) or the final ranking as text (.t01).

model defaults to problem.model. Every file is written crash-safely: a failed
write raises korplus.FileError and leaves the previous file as it was.)");
  // The py::arg entries are matched to the parameters of Solve by position, so both lists must
  // keep the same order. jobs comes after kw_only and can only be given by name.
  module.def("solve", &Solve, py::arg("problem"), py::arg("threshold") = py::none(), py::arg("concave") = false,
             py::arg("ideal") = false, py::arg("anti_ideal") = false, py::arg("intensities") = false,
             py::arg("engine") = "auto", py::arg("time_limit") = py::none(), py::arg("progress") = py::none(),
             py::kw_only(), py::arg("jobs") = py::none(),
             R"(Finds a utility model that reproduces problem's reference ranking as closely
as possible, and returns it as a Model; problem stays as it was.

By default the thresholds are searched (mode "auto"); threshold=D solves with
the threshold D (0 < D <= 1); intensities=True with the preference intensities
of the ranking, or a list of one intensity per class from the best. concave
looks for concave utilities; ideal and anti_ideal add the ideal and the
anti-ideal alternative to the ranking while solving. engine chooses the LP
engine: "auto" (by the LP's size), "tableau" or "library". Every question of
the run is answered Yes: the model offered is accepted (Model.accepted is False
only when no function could be offered). jobs solves up to that many of the
run's LPs at once (None or 0: one per core; 1: one after the other); the model
and every figure are the same for every count.

progress, when given, is called with a korplus.Progress at every pass and
post-optimality LP and as the iterations go. The GIL is released while the
solve runs. Ctrl+C (KeyboardInterrupt), or an exception raised by progress,
stops the solve and is raised. A problem that cannot be solved, or a solve that
time_limit (seconds) stopped, raises korplus.SolveError.)");
  // time_limit stays None in the signature and is replaced by kDefaultTimeLimit inside Explain,
  // while samples, margin and discrimination have their defaults here.
  module.def("explain", &Explain, py::arg("problem"), py::arg("model") = py::none(), py::arg("samples") = kDefaultSamples,
             py::arg("seed") = py::none(), py::arg("only") = py::none(), py::arg("time_limit") = py::none(),
             py::arg("progress") = py::none(), py::kw_only(), py::arg("margin") = kDefaultMargin,
             py::arg("discrimination") = kDefaultDiscrimination, py::arg("suggest") = py::none(),
             R"(Explains a model over the models compatible with it (those whose sum of errors,
in the LP the model was fitted with, stays within margin of the best) and
returns a korplus.Explanation.

model defaults to problem.model, else to the model korplus.solve(problem)
finds. It answers whether the ranking is consistent (some model keeps every
statement by more than discrimination) and, when not, up to five smallest sets
of statements to give up; the pairs the model breaks; the weight ranges; the
necessary and possible preference; each alternative's extreme ranks; its rank
acceptability and the pairwise winning shares over samples compatible models
drawn by hit-and-run, the same for the same seed (None: the default seed, 1);
and a representative model; with suggest=N the N unranked alternatives whose
place the compatible models agree on least (the entropy of their rank
acceptability, the sample drawn for them). only names some of the analyses: "disagreements",
"resolutions", "weights", "preferences", "ranks", "acceptability",
"representative" (a list, or one string separated by commas). time_limit bounds
the search for statements to give up (2 s by default); the extreme ranks take
ten times as long.

progress, Ctrl+C and the GIL as for solve(); progress sees the analysis under
way and its share done.)");
}

#pragma once
// What the parts of the korplus module share: the handles Python holds for a
// problem and a model, the faults raised as korplus.Error, and the turning of
// the core's texts and reports into Python values. Names from the files are
// UTF-8; bytes that are not are passed through as surrogates, so that a name
// handed back to the module matches again.
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

#include "model/problem.h"
#include "python/script_fault.h"
#include "python/script_json.h"
#include "python/script_messages.h"
#include "solver/fitted_model.h"
#include "solver/solve_report.h"

namespace py = pybind11;

// A fitted model: the model value, the problem that holds it in its criteria
// (for utilities and the final ranking), and for a solved model the run that
// found it. Never changed once made, so that Python may share it.
struct ModelHandle {
  FittedModel fitted;
  std::shared_ptr<Problem> problem;
  bool accepted = false;
  bool solved = false;  // the report, the mode and the messages are a solve's
  std::string mode;
  SolveReport report;
  std::vector<ScriptMessage> messages;
  std::string thresholdSource;  // how an explanation names the threshold of its LP
};

// A problem as a script holds it: the problem, whether its ranking carries
// preference intensities, and the model it holds (a file's, or one set).
struct ProblemHandle {
  std::unique_ptr<Problem> problem = std::make_unique<Problem>();
  bool hasIntensities = false;
  std::shared_ptr<ModelHandle> model;
};

// Thrown inside the module; raised in Python as korplus.FileError or
// korplus.SolveError with the fault's file, line, cause and caption.
struct FaultRaised {
  ScriptFault fault;
};

py::str Text(const std::string& text);
std::string TextOf(const py::handle& object, const char* what);
py::object ToPython(const Json& json);
// A float as the module hands it out: the double of its shortest decimal,
// as korplus-cli's JSON prints it.
py::float_ Number(float value);

// Issues every warning among messages as a korplus.FileWarning.
void WarnOf(const std::vector<ScriptMessage>& messages);

// The model a file brought into problem (ImportedModel), or that a function
// file loaded into it, as a handle.
std::shared_ptr<ModelHandle> LoadedModel(const Problem& problem, FittedModel fitted, std::string source);

void DefineErrors(py::module_& module);
void DefineProblem(py::module_& module);
void DefineModel(py::module_& module);
void DefineExplanation(py::module_& module);
void DefineFunctions(py::module_& module);

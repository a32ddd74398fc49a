// The module's errors and warnings, and the Python values of the core's texts.
#include <cmath>

#include "python/bindings.h"
#include "python/script_problem.h"

namespace {

// The exception and warning types, made once with the module and kept for its lifetime.
PyObject* errorType = nullptr;
PyObject* fileErrorType = nullptr;
PyObject* solveErrorType = nullptr;
PyObject* fileWarningType = nullptr;

constexpr const char* kErrorDoc =
    "A file or a problem that KOR+ refuses, in the words korplus-cli prints.\n\n"
    "str(error) is the message; its attributes say more where it knows them:\n"
    "file (the file it is about), line (the line of that file), cause (what is\n"
    "wrong, without the file and line) and caption (\"Error!\", \"Information\", ...).";
constexpr const char* kFileErrorDoc = "A file that cannot be read or written.";
constexpr const char* kSolveErrorDoc =
    "A problem that cannot be solved or explained: too few ranked alternatives or\n"
    "criteria in use, a time limit reached, an LP that could not be solved.";
constexpr const char* kFileWarningDoc =
    "What a reader says of a file it read all the same: a recovery copy an\n"
    "interrupted save left beside it, two alternatives of the same name, ...";

// Returns a new reference that the caller keeps. On failure Python has already set its error,
// which the throw carries on. Entries of attributes become class attributes of the new type.
PyObject* NewType(const char* name, const char* doc, PyObject* base, PyObject* attributes = nullptr) {
  PyObject* type = PyErr_NewExceptionWithDoc(name, doc, base, attributes);
  if (!type) throw py::error_already_set();
  return type;
}

// Creates the exception object first, because the attributes must be set on an instance, then
// leaves it as Python's pending error instead of throwing in C++. The type pointers must already
// be set by DefineErrors.
void RaiseFault(const ScriptFault& fault) {
  // Every kind other than File becomes a SolveError.
  py::handle type(fault.kind == ScriptFaultKind::File ? fileErrorType : solveErrorType);
  py::object error = type(Text(fault.text));
  error.attr("file") = fault.file.empty() ? py::object(py::none()) : py::object(Text(fault.file));
  error.attr("line") = fault.line > 0 ? py::object(py::int_(fault.line)) : py::object(py::none());
  error.attr("cause") = Text(fault.cause);
  error.attr("caption") = Text(fault.caption);
  PyErr_SetObject(type.ptr(), error.ptr());
}

}  // namespace

py::str Text(const std::string& text) {
  // Bytes that are not valid UTF-8 become lone surrogates instead of raising: a stray byte 0xE9
  // turns into U+DCE9, which TextOf encodes back to 0xE9.
  PyObject* object = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (!object) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(object);
}

// The reverse of Text, with the same error handler, so that odd bytes survive a round trip. The
// argument what names the offending value in the TypeError.
std::string TextOf(const py::handle& object, const char* what) {
  if (!py::isinstance<py::str>(object))
    throw py::type_error(std::string(what) + " must be a str, not " + std::string(py::str(object.get_type().attr("__name__"))));
  PyObject* bytes = PyUnicode_AsEncodedString(object.ptr(), "utf-8", "surrogateescape");
  if (!bytes) throw py::error_already_set();
  // Takes over the new reference, so the bytes object is released after the string has been copied
  // out of it.
  const py::bytes held = py::reinterpret_steal<py::bytes>(bytes);
  return std::string(held);
}

py::object ToPython(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return py::none();
    case Json::value_t::boolean: return py::bool_(json.get<bool>());
    case Json::value_t::number_integer: return py::int_(json.get<long long>());
    // Kept apart from the signed case because values above 2^63 - 1 fit only the unsigned type.
    case Json::value_t::number_unsigned: return py::int_(json.get<unsigned long long>());
    case Json::value_t::number_float: return py::float_(json.get<double>());
    case Json::value_t::string: return Text(json.get_ref<const std::string&>());
    case Json::value_t::array: {
      py::list list;
      for (const Json& item : json) list.append(ToPython(item));
      return list;
    }
    case Json::value_t::object: {
      py::dict dict;
      // Nested values convert by recursion, so depth in the JSON is depth on the call stack.
      for (const auto& [key, value] : json.items()) dict[Text(key)] = ToPython(value);
      return dict;
    }
    default: return py::none();
  }
}

py::float_ Number(float value) {
  // Where JsonFloat yields null, the float itself is widened to double, so the caller gets a
  // Python float and never None.
  const Json json = JsonFloat(value);
  return py::float_(json.is_null() ? static_cast<double>(value) : json.get<double>());
}

void WarnOf(const std::vector<ScriptMessage>& messages) {
  // PyErr_WarnEx returns nonzero when the warning filters turn the warning into an exception; the
  // loop then stops and the remaining messages go unreported.
  for (const ScriptMessage& m : messages)
    if (m.kind == kor::MessageKind::Warning && PyErr_WarnEx(fileWarningType, m.text.c_str(), 2) != 0)
      throw py::error_already_set();
}

std::shared_ptr<ModelHandle> LoadedModel(const Problem& problem, FittedModel fitted, std::string source) {
  auto model = std::make_shared<ModelHandle>();
  model->fitted = std::move(fitted);
  // The flag below is set on the handle's own problem, so the caller's const problem is left as it
  // was.
  model->problem = CopyOfProblem(problem);
  // A file's model counts as accepted, as after Load function: its final ranking marks the reference alternatives.
  model->problem->modelAccepted = 1;
  model->accepted = true;
  model->thresholdSource = std::move(source);
  return model;
}

// Creates the base type before the two errors derived from it, and all types before the translator
// that raises them is registered.
void DefineErrors(py::module_& module) {
  py::dict attributes;
  // Class-level defaults: an error raised from Python code, without RaiseFault, still reads None
  // for these four instead of failing with AttributeError.
  for (const char* name : {"file", "line", "cause", "caption"}) attributes[name] = py::none();
  errorType = NewType("korplus.Error", kErrorDoc, PyExc_Exception, attributes.ptr());
  fileErrorType = NewType("korplus.FileError", kFileErrorDoc, errorType);
  solveErrorType = NewType("korplus.SolveError", kSolveErrorDoc, errorType);
  // Derives from UserWarning and not from errorType, so catching korplus.Error does not catch a
  // file warning that the filters have turned into an exception.
  fileWarningType = NewType("korplus.FileWarning", kFileWarningDoc, PyExc_UserWarning);
  module.add_object("Error", py::handle(errorType));
  module.add_object("FileError", py::handle(fileErrorType));
  module.add_object("SolveError", py::handle(solveErrorType));
  module.add_object("FileWarning", py::handle(fileWarningType));
  // Catches FaultRaised alone; any other exception leaves the lambda again, and pybind11 offers it
  // to the other translators.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const FaultRaised& fault) {
      RaiseFault(fault.fault);
    }
  });
}

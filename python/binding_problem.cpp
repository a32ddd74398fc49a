// korplus.Problem: criteria, alternatives and their evaluations, the reference
// ranking with its intensities, and the model the problem holds.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <set>

#include "files/number_text.h"
#include "python/bindings.h"
#include "python/script_problem.h"

namespace {

// The rows of a table in the CSV layout that describe its criteria.
const std::set<std::string> kDescribingRows = {"unit", "direction", "breakpoints", "decimals"};

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which the bytes of a non-ASCII UTF-8 name are wherever char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A Python str is itself iterable, so without the first check "abc" would pass as the three names
// "a", "b" and "c". Any other iterable is taken, a tuple as well as a list.
std::vector<std::string> Texts(const py::handle& list, const char* what) {
  if (py::isinstance<py::str>(list)) throw py::type_error(std::string(what) + " must be a list of str, not a str");
  std::vector<std::string> texts;
  for (const py::handle item : py::iter(list)) texts.push_back(TextOf(item, what));
  return texts;
}

// A value given for every criterion at once, or one per criterion.
template <class T, class Convert>
std::vector<T> PerCriterion(const py::handle& given, size_t criteria, const char* what, Convert convert) {
  // None gives an empty vector, which goes into the ScriptTable as "not given". A lone str or int
  // is converted and repeated: "cost" for three criteria gives three equal entries. Anything else
  // is iterated and must yield one item per criterion, so a caller gets either nothing or a full
  // set.
  std::vector<T> values;
  if (given.is_none()) return values;
  if (py::isinstance<py::str>(given) || py::isinstance<py::int_>(given)) return std::vector<T>(criteria, convert(given));
  for (const py::handle item : py::iter(given)) values.push_back(convert(item));
  if (values.size() != criteria)
    throw py::value_error(std::to_string(values.size()) + " " + what + " for " + std::to_string(criteria) + " criteria");
  return values;
}

int GainOf(const py::handle& item) {
  const std::string text = TextOf(item, "a direction");
  const auto gain = DirectionOf(text);
  if (!gain) throw py::value_error("\"" + text + "\" is not a direction (gain, cost, max or min)");
  return *gain;
}

int IntegerOf(const py::handle& item) {
  // In Python bool is a subclass of int, so without the second test True would be taken as 1. A
  // bool given alone also passes the int test in PerCriterion and is stopped here.
  if (!py::isinstance<py::int_>(item) || py::isinstance<py::bool_>(item))
    throw py::type_error("breakpoints and decimals must be int");
  return item.cast<int>();
}

// The evaluations as floats, as the problem stores them, from anything numpy takes as a table.
std::vector<float> TableValues(const py::handle& given, size_t rows, size_t columns) {
  py::module_ numpy = py::module_::import("numpy");
  // The array type asks for contiguous, row-major doubles, whatever layout or element type the
  // script gave. The flat loop below relies on that: element k belongs to row k / columns and
  // column k % columns.
  py::array_t<double, py::array::c_style | py::array::forcecast> array = numpy.attr("asarray")(given, "float64");
  // Must come before the data is read: the loop runs over rows * columns elements, and a smaller
  // array would be read past its end.
  if (array.ndim() != 2 || static_cast<size_t>(array.shape(0)) != rows || static_cast<size_t>(array.shape(1)) != columns) {
    std::string shape = "(";
    // Spells the shape as numpy does, with the trailing comma of a one-element tuple: a flat array
    // of three values shows as (3,).
    for (py::ssize_t d = 0; d < array.ndim(); ++d) shape += (d ? ", " : "") + std::to_string(array.shape(d));
    throw py::value_error("values has the shape " + shape + (array.ndim() == 1 ? ",)" : ")") + ", the table needs (" +
                          std::to_string(rows) + ", " + std::to_string(columns) + ")");
  }
  std::vector<float> values(rows * columns);
  const double* data = array.data();
  for (size_t k = 0; k < values.size(); ++k) {
    values[k] = static_cast<float>(data[k]);
    // Tested after the narrowing to float, because a double such as 1e39 is finite but becomes
    // infinite as a float. The message counts from 1: with 3 columns, k = 7 is alternative 3 (7 /
    // 3 + 1) on criterion 2 (7 % 3 + 1).
    if (!std::isfinite(values[k]))
      throw py::value_error("the value of alternative " + std::to_string(k / columns + 1) + " on criterion " +
                            std::to_string(k % columns + 1) + " is not a finite number");
  }
  return values;
}

// Both forms of from_table() end here. The handle is new, so when ProblemFromTable reports a fault
// the exception discards it, and Python never sees a partly filled problem.
std::unique_ptr<ProblemHandle> FromTable(const ScriptTable& table) {
  auto handle = std::make_unique<ProblemHandle>();
  if (auto fault = ProblemFromTable(*handle->problem, table)) throw py::value_error(*fault);
  return handle;
}

// One cell of a DataFrame as a number: a number, or a text read as the CSV reader reads one.
float CellValue(const py::handle& cell, const std::string& row, const std::string& column) {
  const std::string where = "row \"" + row + "\": ";
  if (py::isinstance<py::str>(cell)) {
    const std::string text = TextOf(cell, "a value");
    float v = 0;
    // Asked before parsing, so that a blank cell is reported as a missing value and not as a text
    // that is no number.
    if (std::string(TrimBlanks(text)).empty()) throw py::value_error(where + "no value in the column \"" + column + "\"");
    if (!ParseFloatText(text, v))
      throw py::value_error(where + "\"" + text + "\" in the column \"" + column + "\" is not a number");
    return v;
  }
  if (cell.is_none()) throw py::value_error(where + "no value in the column \"" + column + "\"");
  const double v = cell.cast<double>();
  // pandas marks a gap in a column of numbers with NaN, so NaN is reported as a missing value.
  // Infinities are left to the test after the narrowing, which also catches doubles too large for
  // a float.
  if (std::isnan(v)) throw py::value_error(where + "no value in the column \"" + column + "\"");
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) throw py::value_error(where + "the value in the column \"" + column + "\" is not a finite number");
  return f;
}

std::string CellText(const py::handle& cell) {
  if (py::isinstance<py::str>(cell)) return std::string(TrimBlanks(TextOf(cell, "a cell")));
  // A gap read by pandas arrives as the float NaN. Without this line it would turn into the text
  // "nan" and, for example, become a unit.
  if (py::isinstance<py::float_>(cell) && std::isnan(cell.cast<double>())) return "";
  return std::string(py::str(cell));
}

// Appends one entry per criterion to the vector that kind names. The cells must be in the order of
// table.criteria, with the names column already left out, since position alone ties a cell to its
// criterion. An empty cell is allowed for a unit, the breakpoints and the decimals, but not for a
// direction.
void Describe(ScriptTable& table, const std::string& kind, const std::vector<py::object>& cells) {
  const size_t m = table.criteria.size();
  if (kind == "unit") {
    for (const auto& cell : cells) table.units.push_back(CellText(cell));
    return;
  }
  if (kind == "direction") {
    for (size_t j = 0; j < m; ++j) {
      const std::string text = CellText(cells[j]);
      if (text.empty()) throw py::value_error("the criterion \"" + table.criteria[j] + "\" has no direction");
      const auto gain = DirectionOf(text);
      if (!gain) throw py::value_error("\"" + text + "\" is not a direction (gain, cost, max or min)");
      table.gains.push_back(*gain);
    }
    return;
  }
  std::vector<int>& target = kind == "breakpoints" ? table.breakpoints : table.decimals;
  for (size_t j = 0; j < m; ++j) {
    const std::string text = CellText(cells[j]);
    int v = 2;
    float number = 0;
    // An empty cell keeps the default; pandas reads whole numbers of a column with gaps as floats.
    if (!text.empty() && !ParseIntText(text, v)) {
      // Reached when the text does not parse as an int. "3.0" parses as a float equal to its floor
      // and gives 3, while "2.5" is refused.
      if (!ParseFloatText(text, number) || number != std::floor(number))
        throw py::value_error("\"" + text + "\" is not a number of " + kind);
      v = static_cast<int>(number);
    }
    target.push_back(v);
  }
}

// A DataFrame in the layout of the CSV format: the alternatives' names in the
// index (or a column "alternative"), a column per criterion, and first the
// optional rows "unit", "direction", "breakpoints" and "decimals".
ScriptTable TableOfFrame(const py::object& frame) {
  ScriptTable table;
  std::vector<py::object> columns;
  // The iterator holds a label only until it moves on, so each one is borrowed into an object with
  // a reference of its own.
  for (const py::handle c : frame.attr("columns")) columns.push_back(py::reinterpret_borrow<py::object>(c));
  // Stays -1 when no column is called "alternative" in any letter case; the names then come from
  // the index. If several columns match, the last one gives the names and the others count as
  // criteria.
  int namesColumn = -1;
  for (size_t c = 0; c < columns.size(); ++c)
    if (py::isinstance<py::str>(columns[c]) && Lower(TextOf(columns[c], "a column")) == "alternative") namesColumn = static_cast<int>(c);
  // py::str also accepts labels that are not text: a column labelled with the int 2020 becomes the
  // criterion "2020".
  for (size_t c = 0; c < columns.size(); ++c)
    if (static_cast<int>(c) != namesColumn) table.criteria.push_back(std::string(py::str(columns[c])));
  // tolist() turns numpy's values into plain Python objects, which the type tests in CellText and
  // CellValue work on.
  py::list rows = frame.attr("values").attr("tolist")();
  py::list index = frame.attr("index").attr("tolist")();
  std::vector<std::string> described;
  bool describing = true;
  for (size_t r = 0; r < rows.size(); ++r) {
    py::list row = rows[r];
    std::string name = namesColumn >= 0 ? CellText(row[static_cast<size_t>(namesColumn)]) : CellText(index[r]);
    std::vector<py::object> cells;
    // Skips the same column as the loop that filled table.criteria, so cells[j] belongs to
    // table.criteria[j].
    for (size_t c = 0; c < row.size(); ++c)
      if (static_cast<int>(c) != namesColumn) cells.push_back(row[c]);
    const std::string kind = Lower(name);
    // A row describes the criteria only while no alternative has been met and its kind has not
    // appeared yet. After the rows "unit" and "direction", a second "unit" row is therefore an
    // alternative named "unit", and it ends the describing rows.
    if (describing && kDescribingRows.count(kind) && std::find(described.begin(), described.end(), kind) == described.end()) {
      described.push_back(kind);
      Describe(table, kind, cells);
      continue;
    }
    describing = false;
    table.alternatives.push_back(name);
    // Adds the values row after row, the same layout that TableValues produces for the form with
    // separate arguments.
    for (size_t j = 0; j < cells.size(); ++j) table.values.push_back(CellValue(cells[j], name, table.criteria[j]));
  }
  return table;
}

// Recognises a DataFrame by its attributes, so pandas need not be imported to ask the question.
bool IsDataFrame(const py::handle& object) {
  return py::hasattr(object, "columns") && py::hasattr(object, "index") && py::hasattr(object, "iloc");
}

std::unique_ptr<ProblemHandle> ProblemOfTable(const py::object& alternatives, const py::object& criteria,
                                              const py::object& values, const py::object& directions,
                                              const py::object& breakpoints, const py::object& units,
                                              const py::object& decimals) {
  if (IsDataFrame(alternatives)) {
    if (!criteria.is_none() || !values.is_none())
      throw py::type_error("a DataFrame holds the whole table: give it alone");
    return FromTable(TableOfFrame(alternatives));
  }
  if (criteria.is_none() || values.is_none())
    throw py::type_error("from_table() needs the alternatives, the criteria and the values (or a DataFrame)");
  ScriptTable table;
  // The names are read first because their counts fix the shape that TableValues demands and the
  // length that PerCriterion checks.
  table.alternatives = Texts(alternatives, "the names of the alternatives");
  table.criteria = Texts(criteria, "the names of the criteria");
  const size_t m = table.criteria.size();
  table.values = TableValues(values, table.alternatives.size(), m);
  table.gains = PerCriterion<int>(directions, m, "directions", GainOf);
  table.breakpoints = PerCriterion<int>(breakpoints, m, "breakpoint counts", IntegerOf);
  table.decimals = PerCriterion<int>(decimals, m, "decimal counts", IntegerOf);
  table.units = PerCriterion<std::string>(units, m, "units", [](const py::handle& u) { return TextOf(u, "a unit"); });
  return FromTable(table);
}

// Builds a new list at each read, so a script that changes the list it got does not change the
// problem. The field function turns one Criterion into a Python value.
template <class Field>
py::list PerCriterionList(const ProblemHandle& h, Field field) {
  py::list list;
  for (int j = 0; j < h.problem->criterionCount; ++j) list.append(field(h.problem->criteria[j]));
  return list;
}

py::array_t<float> Values(const ProblemHandle& h) {
  const Problem& p = *h.problem;
  py::array_t<float> array({static_cast<py::ssize_t>(p.alternativeCount), static_cast<py::ssize_t>(p.criterionCount)});
  auto view = array.mutable_unchecked<2>();
  // Where an alternative holds fewer values than there are criteria, the rest of its row is NaN
  // instead of a read past the end of its vector.
  for (int i = 0; i < p.alternativeCount; ++i)
    for (int j = 0; j < p.criterionCount; ++j)
      view(i, j) = j < static_cast<int>(p.alternatives[i].Value.size()) ? p.alternatives[i].Value[j] : NAN;
  // The array is a copy, so writing to it could not reach the problem. With the flag off, numpy
  // raises an error on such a write instead of letting it go unnoticed.
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

py::list Ranking(const ProblemHandle& h) {
  py::list classes;
  for (const auto& names : RankingClasses(*h.problem)) {
    py::list group;
    for (const std::string& name : names) group.append(Text(name));
    classes.append(group);
  }
  return classes;
}

// Collects all classes before touching the problem, so an item of the wrong type raises with the
// old ranking still in place. None and [] both leave classes empty, which clears the ranking.
// ["A", ["B", "C"]] gives two classes, the first holding A alone.
void SetRanking(ProblemHandle& h, const py::object& given) {
  std::vector<std::vector<std::string>> classes;
  if (!given.is_none()) {
    if (py::isinstance<py::str>(given)) throw py::type_error("the ranking is a list of classes, not a str");
    for (const py::handle group : py::iter(given)) {
      // A class of one alternative may be given by its name alone.
      if (py::isinstance<py::str>(group))
        classes.push_back({TextOf(group, "a name")});
      else
        classes.push_back(Texts(group, "the names of a class"));
    }
  }
  if (auto fault = SetRankingClasses(*h.problem, classes)) throw py::value_error("ranking: " + *fault);
  // Intensities go one to a class, so those of the old ranking mean nothing for the new one. The
  // line is reached only once the ranking has been accepted; a refused one leaves the flag as it
  // was.
  h.hasIntensities = false;
}

py::object Intensities(const ProblemHandle& h) {
  if (!h.hasIntensities) return py::none();
  py::list values;
  // Number gives the shortest decimal: 0.1 held as a float reads as 0.1, where a plain widening to
  // double would show 0.10000000149011612.
  for (float v : ClassIntensities(*h.problem)) values.append(Number(v));
  return values;
}

void SetIntensities(ProblemHandle& h, const py::object& given) {
  if (given.is_none()) {
    // Only the flag is lowered and the problem itself is left alone; Intensities goes by the flag
    // and returns None from then on.
    h.hasIntensities = false;
    return;
  }
  std::vector<float> values;
  for (const py::handle v : py::iter(given)) values.push_back(static_cast<float>(v.cast<double>()));
  if (auto fault = SetClassIntensities(*h.problem, values)) throw py::value_error("intensities: " + *fault);
  // Set only after SetClassIntensities has accepted the values, so a refused assignment does not
  // make the ranking count as having intensities.
  h.hasIntensities = true;
}

// The problem is duplicated but the model is shared, which works because a ModelHandle never
// changes once made. The flag must be copied separately, as it lives in the handle and not in the
// Problem. copy(), __copy__ and __deepcopy__ all come here.
std::unique_ptr<ProblemHandle> Copy(const ProblemHandle& h) {
  auto copy = std::make_unique<ProblemHandle>();
  copy->problem = CopyOfProblem(*h.problem);
  copy->hasIntensities = h.hasIntensities;
  copy->model = h.model;
  return copy;
}

std::string Summary(const ProblemHandle& h) {
  const Problem& p = *h.problem;
  int ranked = 0;
  // Counts alternatives and not classes: a ranking of one class with A and one with B and C gives
  // 3.
  for (const auto& names : RankingClasses(p)) ranked += static_cast<int>(names.size());
  return "<korplus.Problem: " + std::to_string(p.alternativeCount) + " alternatives, " +
         std::to_string(p.criterionCount) + " criteria, " + std::to_string(ranked) + " ranked" +
         (h.model ? ", with a model>" : ">");
}

}  // namespace

// Registers the Python class over ProblemHandle. The properties without a setter compute their
// value from the problem at each read; ranking, intensities and model can be assigned. In
// from_table, units and decimals come after kw_only, so a script must pass them by name.
void DefineProblem(py::module_& module) {
  py::class_<ProblemHandle>(module, "Problem", R"(A decision problem: criteria, alternatives evaluated on them, a reference
ranking of some alternatives and, when it holds one, a fitted model.

Problems come from korplus.read() or Problem.from_table(). Solving or writing
a problem never changes it; assigning its ranking, intensities or model does.)")
      .def_static("from_table", &ProblemOfTable, py::arg("alternatives"), py::arg("criteria") = py::none(),
                  py::arg("values") = py::none(), py::arg("directions") = py::none(),
                  py::arg("breakpoints") = py::none(), py::kw_only(), py::arg("units") = py::none(),
                  py::arg("decimals") = py::none(),
                  R"(A problem from a table.

alternatives and criteria are lists of names, values a 2-D array (anything
numpy takes) of one row per alternative and one column per criterion.
directions gives each criterion "gain" or "cost" ("max", "min"; gain by
default), breakpoints the number of breakpoints of its utility function (2 to
9; 2 by default), units and decimals its unit and the decimals its values are
shown with; each may be one value for every criterion.

alternatives may instead be a pandas DataFrame in the layout of the CSV format:
the names in its index (or a column "alternative"), a column per criterion,
and first, optionally, the rows "unit", "direction", "breakpoints" and
"decimals" (as pandas.read_csv("flat.csv", index_col=0) reads it).

A name that holds a control character or is longer than 39 bytes (a unit: 9)
is refused with ValueError, as is a value that is not a finite number.)")
      .def_property_readonly(
          "alternatives",
          [](const ProblemHandle& h) {
            py::list names;
            for (int i = 0; i < h.problem->alternativeCount; ++i) names.append(Text(h.problem->alternatives[i].Name));
            return names;
          },
          "The names of the alternatives, in the problem's order.")
      .def_property_readonly(
          "criteria", [](const ProblemHandle& h) { return PerCriterionList(h, [](const Criterion& c) { return Text(c.name); }); },
          "The names of the criteria, in the problem's order.")
      .def_property_readonly(
          "units", [](const ProblemHandle& h) { return PerCriterionList(h, [](const Criterion& c) { return Text(c.unit); }); },
          "The unit of each criterion (\"\" for none).")
      .def_property_readonly(
          "directions",
          [](const ProblemHandle& h) {
            // Only the value 1 reads as "gain"; any other direction is shown as "cost".
            return PerCriterionList(h, [](const Criterion& c) { return py::str(c.direction == 1 ? "gain" : "cost"); });
          },
          "\"gain\" or \"cost\" for each criterion.")
      .def_property_readonly(
          "breakpoints", [](const ProblemHandle& h) { return PerCriterionList(h, [](const Criterion& c) { return c.Breaks; }); },
          "The number of breakpoints of each criterion's utility function.")
      .def_property_readonly(
          "decimals", [](const ProblemHandle& h) { return PerCriterionList(h, [](const Criterion& c) { return c.decimals; }); },
          "The decimals each criterion's values are shown with.")
      .def_property_readonly(
          "in_use", [](const ProblemHandle& h) { return PerCriterionList(h, [](const Criterion& c) { return c.Active != 0; }); },
          "Whether each criterion is in use (a solve fits functions of those only).")
      .def_property_readonly("values", &Values,
                             "The evaluations: a read-only float32 array, one row per alternative, one column per criterion.")
      .def_property("ranking", &Ranking, &SetRanking, R"(The reference ranking: a list of classes from the most preferred, each a list of
the names of alternatives judged equally good, e.g.
[["Old Town loft"], ["Riverside studio", "Park view flat"], ["Campus room"]].

Assign a list of classes to rank (a class of one may be its name alone), [] to
clear. Names match as in korplus-cli's --order: blanks at their end and, while
only one alternative fits, letter case do not count. Assigning a ranking
clears its intensities.)")
      .def_property("intensities", &Intensities, &SetIntensities, R"(The preference intensity of each class of the ranking, from the most preferred,
or None when the ranking has none. Assign one value per class, each within
(0, 1] and below the one before; solve(..., intensities=True) uses them.)")
      .def_property(
          "model", [](const ProblemHandle& h) { return h.model; },
          [](ProblemHandle& h, std::shared_ptr<ModelHandle> model) { h.model = std::move(model); },
          "The model the problem holds (a Model, or None): read from its file, or assigned.")
      .def("copy", &Copy, "A copy of the problem, its ranking and its model.")
      .def("__copy__", &Copy)
      .def("__deepcopy__", [](const ProblemHandle& h, const py::object&) { return Copy(h); }, py::arg("memo"))
      .def("__repr__", [](const ProblemHandle& h) { return Text(Summary(h)); });
}

#pragma once
// XMCDA v3 (schema 3.1.1, and 2.2.1 on request): the decision-aiding community's
// exchange format. XMCDA 2.0.0 to 2.2.x, 3.x and 4 are read.
// A problem is written as alternatives, criteria, criteriaScales (directions and
// the evaluated range), criteriaValues (breakpoints, unit, decimals) and the
// performanceTable; the reference ranking, a model and its final ranking are
// optional parts of the same file. Reading takes one file or several (the web
// services keep one element per file) and matches everything by id; a file
// that is refused leaves the problem as it was.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "port/fault.h"

class Problem;
struct FittedModel;
struct SolveOptions;

inline constexpr const char* kXmcdaNamespace = "http://www.decision-deck.org/2019/XMCDA-3.1.1";
inline constexpr const char* kXmcdaSchemaLocation =
    "http://www.decision-deck.org/2019/XMCDA-3.1.1 http://www.decision-deck.org/xmcda/_downloads/XMCDA-3.1.1.xsd";
// XMCDA 2.2.1, which many of the community's programs still speak.
inline constexpr const char* kXmcda2Namespace = "http://www.decision-deck.org/2012/XMCDA-2.2.1";
inline constexpr const char* kXmcda2SchemaLocation =
    "http://www.decision-deck.org/2012/XMCDA-2.2.1 http://www.decision-deck.org/xmcda/_downloads/XMCDA-2.2.1.xsd";

// The mcdaConcept attributes that tell this program's values apart.
namespace xmcda_concept {
inline constexpr const char* kBreakpoints = "breakpoints";
inline constexpr const char* kUnit = "unit";
inline constexpr const char* kDecimals = "decimals";
inline constexpr const char* kReferenceRanks = "referenceRanks";
inline constexpr const char* kIntensities = "preferenceIntensities";
inline constexpr const char* kUtilities = "utilities";
inline constexpr const char* kFinalRanks = "finalRanks";
// How the robust ordinal regression programs give a criterion's direction (0
// for a gain, 1 for a cost) and the characteristic points of its function.
inline constexpr const char* kPreferenceDirection = "preferenceDirection";
inline constexpr const char* kCharacteristicPoints = "numberOfCharacteristicPoints";
// XMCDA 2: the criteria element that holds the value functions.
inline constexpr const char* kValueFunctions = "valueFunctions";
// The programParameters (XMCDA 2: methodParameters) that say what LP the
// model was fitted with, and its parameters.
inline constexpr const char* kFittedModel = "fittedModel";
inline constexpr const char* kFittedThreshold = "fittedThreshold";
inline constexpr const char* kIdealInLp = "idealInLp";
inline constexpr const char* kAntiIdealInLp = "antiIdealInLp";
// The parameter that keeps the encoding of a problem read from a file of
// Windows-1252 names, so that a problem that goes through XMCDA (a recovery
// copy) saves back in the bytes it came in.
inline constexpr const char* kNameEncoding = "nameEncoding";
}  // namespace xmcda_concept

// What a model file keeps of the LP its model was fitted with, so that the
// analyses of a model read back range over that LP again.
struct XmcdaFit {
  float threshold = 0;  // 0 < threshold <= 1
  bool ideal = false;   // the ideal entry was in the LP
  bool antiIdeal = false;
  bool operator==(const XmcdaFit&) const = default;
};

// What model keeps of its LP; nothing when it knows no threshold.
std::optional<XmcdaFit> XmcdaFitOf(const FittedModel& model);

// The ids the alternatives and criteria have in the files (in the problem's
// order), so that results refer to them as the files do.
struct XmcdaIds {
  std::vector<std::string> alternatives, criteria;
};

// What a save writes beside the problem.
struct XmcdaParts {
  bool ranking = false;       // the reference ranking (and its intensities when they are used)
  bool model = false;         // the marginal utility function of every criterion in use
  bool finalRanking = false;  // the utilities and ranks of the alternatives in use
  int version = 3;            // 3 writes XMCDA 3.1.1, 2 writes XMCDA 2.2.1
  std::optional<XmcdaFit> fit;  // written with the model, when both are asked for
};

// The parts a problem holds now: the ranking when it ranks two alternatives or
// more, the model and the final ranking while the model is accepted.
XmcdaParts AvailableXmcdaParts(Problem& problem);

// Writes the problem (and the parts asked for) to path. A fault leaves any
// previous file as it was.
[[nodiscard]] Outcome SaveXmcda(Problem& problem, const std::string& path, const XmcdaParts& parts);

// What an import found beside the problem.
struct XmcdaFound {
  bool ranking = false;
  bool model = false;
  int version = 3;  // the version the files were in: 2 for XMCDA 2.x, else 3 (known also when their data are refused)
  std::optional<XmcdaFit> fit;  // the LP the model was fitted with, when the files keep it
  // The name every alternative and criterion was given, with its id, in the files' order.
  std::vector<std::pair<std::string, std::string>> alternatives, criteria;
};

// The ids of found for the alternatives and criteria of problem as they stand
// now (a solve may have moved the criteria in use to the front), matched by name.
XmcdaIds IdsOf(const Problem& problem, const XmcdaFound& found);

// The concepts of the pairs a program step writes (XMCDA 2: alternativesComparisons).
inline constexpr const char* kNecessaryPreferences = "necessaryPreferences";
inline constexpr const char* kPossiblePreferences = "possiblePreferences";

// The results a program step writes, each a file of its own: the value
// functions of the accepted model, the utilities and the ranks of its final ranking.
enum class XmcdaResult { kValueFunctions, kUtilities, kRanks };
[[nodiscard]] Outcome SaveXmcdaResult(Problem& problem, const std::string& path, XmcdaResult result, const XmcdaIds& ids, int version);

// A range per criterion (criteria given by their position in problem), as
// criteriaValues of intervals under mcdaConcept.
struct XmcdaInterval {
  int criterion;
  double lower, upper;
};
[[nodiscard]] Outcome SaveXmcdaCriteriaIntervals(Problem& problem, const std::string& path, const char* mcdaConcept,
                                                 const std::vector<XmcdaInterval>& ranges, const XmcdaIds& ids, int version);
// Pairs of alternatives (positions in problem), as an alternatives matrix
// (XMCDA 3) or alternativesComparisons (XMCDA 2) under mcdaConcept.
[[nodiscard]] Outcome SaveXmcdaAlternativePairs(Problem& problem, const std::string& path, const char* mcdaConcept,
                                                const std::vector<std::pair<int, int>>& pairs, const XmcdaIds& ids, int version);

// The messages of a program step and its status ("ok", "error": the data were
// refused), as XMCDA 3's programExecutionResult or XMCDA 2's methodMessages.
struct XmcdaMessage {
  bool error = false;
  std::string text;
};
[[nodiscard]] Outcome SaveXmcdaMessages(const std::string& path, const std::string& status,
                                        const std::vector<XmcdaMessage>& messages, int version);

// The files a path names: a folder stands for its ".xml" files (in the order
// of their names), read as one document; a file stands for itself.
std::vector<std::string> XmcdaFilesOf(const std::string& path);

// Replaces the problem by the one the files describe, with its reference
// ranking and its model when they hold them (a model makes the problem solved:
// criteria in use first, modelAccepted 1). A refusal is one fault naming the
// file, the element and its line, and leaves the problem as it was.
[[nodiscard]] Outcome ImportXmcda(Problem& problem, const std::vector<std::string>& paths, XmcdaFound* found = nullptr);

// The model an import brought (held by problem), taken as fitted with options
// but at the threshold and with the extreme entries of the LP the files keep
// (found.fit); without them, ModelOfProblem's model.
FittedModel ImportedModel(Problem& problem, const XmcdaFound& found, const SolveOptions& options);

// Replaces only the reference ranking by the ranks the files hold; alternatives
// are matched by the names the files give their ids (or by the ids themselves),
// letter case ignored. The problem is left as it was on a refusal.
[[nodiscard]] Outcome LoadXmcdaRanking(Problem& problem, const std::vector<std::string>& paths);

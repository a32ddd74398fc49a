/*
 * Turns the live problem into a snapshot the analyses can work on, and writes a model they found
 * back into it. The increments of all criteria lie end to end in one vector, and each alternative
 * becomes a row of coefficients over it, so that a utility is a dot product. TakeAnalysisProblem
 * must take the criteria first, since the rows need their offsets, then the entries, then the
 * statements between neighbouring entries. AdoptModel reads a solution by the same offsets, so the
 * problem's criteria must still stand in the snapshot's order.
 */
#include "analysis/analysis_problem.h"

#include <algorithm>

#include "model/problem.h"

double AnalysisCriterion::Weight() const {
  double sum = 0;
  for (double w : current) sum += w;
  return sum;
}

// The shorter vector ends the sum, so x may carry further variables after the increments.
double AnalysisProblem::Utility(const std::vector<double>& coef, const std::vector<double>& x) {
  double sum = 0;
  for (size_t t = 0; t < coef.size() && t < x.size(); ++t) sum += coef[t] * x[t];
  return sum;
}

namespace {

// The linear interpolation of the increments below value v, as the ranking rows write it:
// 1 on every interval below v's interval, the covered share on v's own.
void AddCoefficients(Criterion& c, int first, float v, std::vector<double>& coef) {
  // Needs at least two breakpoints. The clamp keeps j on an interval, so j + 1 can be read even
  // for a value at or past the last breakpoint.
  const int j = std::clamp(c.LeftBreakpointOf(v), 0, c.Breaks - 2);
  const double left = c.breakpoints.elements[j], right = c.breakpoints.elements[j + 1];
  // The share of the interval not covered: between 10 and 20, v = 15 gives 0.5. Both differences
  // change sign together, so descending breakpoints work too. An interval of no width counts as
  // covered.
  const double q = right != left ? std::clamp((right - v) / (right - left), 0.0, 1.0) : 0.0;
  for (int t = 0; t < j; ++t) coef[first + t] = 1.0;
  coef[first + j] = 1.0 - q;
}

AnalysisAlternative RealAlternative(Problem& problem, const AnalysisProblem& out, int alt) {
  AnalysisAlternative a;
  a.name = problem.alternatives[alt].Name;
  a.alternative = alt;
  a.coef.assign(out.increments, 0.0);
  for (size_t i = 0; i < out.criteria.size(); ++i)
    AddCoefficients(problem.criteria[i], out.criteria[i].firstIncrement, problem.alternatives[alt].Value[i], a.coef);
  a.utility = problem.UtilityOf(alt);
  return a;
}

// The ideal reaches the best value of every criterion, the anti-ideal none.
AnalysisAlternative ExtremeAlternative(const AnalysisProblem& out, int index) {
  AnalysisAlternative a;
  a.name = index == kIdealIndex ? "ideal" : "anti-ideal";
  a.alternative = index;
  a.coef.assign(out.increments, index == kIdealIndex ? 1.0 : 0.0);
  double u = 0;
  for (const auto& c : out.criteria) u += c.Weight();
  a.utility = index == kIdealIndex ? static_cast<float>(u) : 0.0f;
  return a;
}

// The bounds are tested before the alternative is read, and the length of Value because
// RealAlternative reads one value per criterion in use.
bool UsableEntry(Problem& problem, int alt) {
  return alt >= 0 && alt < problem.alternativeCount && problem.alternatives[alt].IsUsed &&
         static_cast<int>(problem.alternatives[alt].Value.size()) >= problem.criteriaInUse;
}

void TakeCriteria(Problem& problem, AnalysisProblem& out) {
  int first = 0;
  for (int i = 0; i < problem.criteriaInUse; ++i) {
    Criterion& c = problem.criteria[i];
    AnalysisCriterion ac;
    ac.name = c.name;
    ac.firstIncrement = first;
    // Breakpoints bound the increments: criteria with 3 and 4 of them take 2 and 3 increments,
    // starting at 0 and 2, 5 in all.
    ac.increments = c.Breaks - 1;
    for (int t = 0; t + 1 < c.Breaks; ++t)
      ac.current.push_back(static_cast<double>(c.utilities.elements[t + 1]) - c.utilities.elements[t]);
    first += ac.increments;
    out.criteria.push_back(std::move(ac));
  }
  out.increments = first;
}

// The intensities replace the threshold only when they are confirmed and all
// the asked differences add up to at most 1; then each positive one is asked.
std::vector<double> PreferenceRightSides(Problem& problem, bool intensities, const std::vector<int>& ranked,
                                         double threshold) {
  std::vector<double> rhs(ranked.size(), threshold);
  if (!intensities || !problem.ranking.intensitiesOn) return rhs;
  ReferenceRanking& order = problem.ranking;
  // Summed in float at each step, so the test against 1 sees single-precision rounding.
  float total = 0.0f;
  for (size_t k = 0; k + 1 < ranked.size(); ++k)
    if (order.Pref(ranked[k], ranked[k + 1]) == 1.0f)
      total = static_cast<float>(total + static_cast<float>(order.intensity.elements[ranked[k]] - order.intensity.elements[ranked[k + 1]]));
  if (total > 1.0f) return rhs;
  // Indifferent pairs may get a value here too; TakeAnalysisProblem asks 0 of them whatever it is.
  for (size_t k = 0; k + 1 < ranked.size(); ++k) {
    const float d = static_cast<float>(order.intensity.elements[ranked[k]] - order.intensity.elements[ranked[k + 1]]);
    if (d > 0.0f) rhs[k] = d;
  }
  return rhs;
}

}  // namespace

// Returns 0 without a criterion in use or with fewer than two usable ranked entries; the problem's
// criteria may have been reordered by then, and out may hold criteria without entries.
int TakeAnalysisProblem(Problem& problem, const FittedModel& model, AnalysisProblem& out) {
  out = AnalysisProblem{};
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  if (problem.criteriaInUse < 1) return 0;
  problem.MarkUsableAlternatives();
  TakeCriteria(problem, out);
  const SolveOptions& options = model.options;
  const bool intensities = options.mode == ThresholdMode::Intensities;
  out.concave = options.concave;
  out.threshold = model.threshold;
  // The extremes join the ranking where the model's LP held them.
  out.ideal = model.ideal;
  out.antiIdeal = model.antiIdeal;

  ReferenceRanking& order = problem.ranking;
  std::vector<int> ranked;  // the entries of the ranking that take part
  for (int k = 0; k < order.entryCount; ++k)
    if (UsableEntry(problem, order.alternativeIndex.elements[k])) ranked.push_back(k);
  if (ranked.size() < 2) return 0;
  const std::vector<double> rhs = PreferenceRightSides(problem, intensities, ranked, out.threshold);

  if (out.ideal) out.entries.push_back(ExtremeAlternative(out, kIdealIndex));
  for (int k : ranked) out.entries.push_back(RealAlternative(problem, out, order.alternativeIndex.elements[k]));
  if (out.antiIdeal) out.entries.push_back(ExtremeAlternative(out, kAntiIdealIndex));

  // With the ideal in front, entry e is ranked[e - 1]. Three ranked entries between both extremes
  // give k = -1, 0, 1, 2, of which only 0 and 1 join two entries of the ranking itself.
  const int offset = out.ideal ? 1 : 0;
  for (size_t e = 0; e + 1 < out.entries.size(); ++e) {
    AnalysisStatement s;
    s.upper = static_cast<int>(e);
    const int k = static_cast<int>(e) - offset;  // position in ranked of the upper entry
    const bool own = k >= 0 && k + 1 < static_cast<int>(ranked.size());
    s.droppable = own;
    const bool preferred = !own || order.Pref(ranked[k], ranked[k + 1]) == 1.0f;
    s.relation = preferred ? Relation::Preferred : Relation::Indifferent;
    s.rhs = preferred ? (own ? rhs[k] : out.threshold) : 0.0;
    // Follows the mode alone, even where the right side stayed at the threshold.
    s.exact = preferred && intensities;
    out.statements.push_back(s);
  }
  // Indifferent neighbours share a class: a before b, b level with c, c before d gives 0, 1, 1, 2.
  int cls = 0;
  out.entryClass.push_back(0);
  for (const auto& s : out.statements) out.entryClass.push_back(cls += s.relation == Relation::Preferred);

  for (int a = 0; a < problem.alternativeCount; ++a)
    if (UsableEntry(problem, a)) out.alternatives.push_back(RealAlternative(problem, out, a));
  return 1;
}

int AdoptModel(Problem& problem, const AnalysisProblem& snapshot, const std::vector<double>& x) {
  if (static_cast<int>(x.size()) < snapshot.increments) return 0;
  for (size_t i = 0; i < snapshot.criteria.size() && static_cast<int>(i) < problem.criteriaInUse; ++i) {
    Criterion& c = problem.criteria[i];
    const AnalysisCriterion& ac = snapshot.criteria[i];
    c.Defined = 1;
    c.utilities.elements[0] = 0.0f;
    double sum = 0;
    for (int t = 1; t < c.Breaks && t <= ac.increments; ++t) {
      // Negative increments count as 0, so the utilities never fall along the breakpoints: 0.2,
      // -0.1, 0.3 gives 0, 0.2, 0.2, 0.5.
      sum += std::max(0.0, x[ac.firstIncrement + t - 1]);
      c.utilities.elements[t] = static_cast<float>(sum);
    }
  }
  problem.ComputeUtilities();
  return 1;
}

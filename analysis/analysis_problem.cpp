#include "analysis/analysis_problem.h"

#include <algorithm>

#include "model/problem.h"
#include "solver/solve_driver.h"

double AnalysisCriterion::Weight() const {
  double sum = 0;
  for (double w : current) sum += w;
  return sum;
}

double AnalysisProblem::Utility(const std::vector<double>& coef, const std::vector<double>& x) {
  double sum = 0;
  for (size_t t = 0; t < coef.size() && t < x.size(); ++t) sum += coef[t] * x[t];
  return sum;
}

namespace {

// The linear interpolation of the increments below value v, as the ranking rows write it:
// 1 on every interval below v's interval, the covered share on v's own.
void AddCoefficients(CRIT& c, int first, float v, std::vector<double>& coef) {
  const int j = std::clamp(c.GetLeftBreak(v), 0, c.Breaks - 2);
  const double left = c.Alfa.Row[j], right = c.Alfa.Row[j + 1];
  const double q = right != left ? std::clamp((right - v) / (right - left), 0.0, 1.0) : 0.0;
  for (int t = 0; t < j; ++t) coef[first + t] = 1.0;
  coef[first + j] = 1.0 - q;
}

AnalysisAlternative RealAlternative(MAIN& problem, const AnalysisProblem& out, int alt) {
  AnalysisAlternative a;
  a.name = problem.Alt[alt].Name;
  a.alternative = alt;
  a.coef.assign(out.increments, 0.0);
  for (size_t i = 0; i < out.criteria.size(); ++i)
    AddCoefficients(problem.Crit[i], out.criteria[i].firstIncrement, problem.Alt[alt].Value[i], a.coef);
  a.utility = problem.UTForAlt(alt);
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

bool UsableEntry(MAIN& problem, int alt) {
  return alt >= 0 && alt < problem.AlNumber && problem.Alt[alt].IsUsed &&
         static_cast<int>(problem.Alt[alt].Value.size()) >= problem.UCrNumber;
}

void TakeCriteria(MAIN& problem, AnalysisProblem& out) {
  int first = 0;
  for (int i = 0; i < problem.UCrNumber; ++i) {
    CRIT& c = problem.Crit[i];
    AnalysisCriterion ac;
    ac.name = c.CritName;
    ac.firstIncrement = first;
    ac.increments = c.Breaks - 1;
    for (int t = 0; t + 1 < c.Breaks; ++t)
      ac.current.push_back(static_cast<double>(c.UTValue.Row[t + 1]) - c.UTValue.Row[t]);
    first += ac.increments;
    out.criteria.push_back(std::move(ac));
  }
  out.increments = first;
}

// The intensities replace the threshold only when they are confirmed and all
// the asked differences add up to at most 1; then each positive one is asked.
std::vector<double> PreferenceRightSides(MAIN& problem, const std::vector<int>& ranked, double threshold) {
  std::vector<double> rhs(ranked.size(), threshold);
  if (!problem.USESCALE || !problem.KOROrd.ScaleOn) return rhs;
  KOROrder& order = problem.KOROrd;
  float total = 0.0f;
  for (size_t k = 0; k + 1 < ranked.size(); ++k)
    if (order.Pref(ranked[k], ranked[k + 1]) == 1.0f)
      total = static_cast<float>(total + static_cast<float>(order.SCALE.Row[ranked[k]] - order.SCALE.Row[ranked[k + 1]]));
  if (total > 1.0f) return rhs;
  for (size_t k = 0; k + 1 < ranked.size(); ++k) {
    const float d = static_cast<float>(order.SCALE.Row[ranked[k]] - order.SCALE.Row[ranked[k + 1]]);
    if (d > 0.0f) rhs[k] = d;
  }
  return rhs;
}

}  // namespace

float AnalysisThreshold(MAIN& problem) {
  if (problem.RightVAL > 0.0f && problem.RightVAL <= 1.0f) return problem.RightVAL;
  float thresholds[kSearchSteps];
  SearchThresholds(problem.KOROrd.NumberOfDiffClasses(), problem.IDE || problem.ANTI, thresholds);
  return thresholds[0];
}

int TakeAnalysisProblem(MAIN& problem, AnalysisProblem& out) {
  out = AnalysisProblem{};
  problem.UCrNumber = problem.CritForUse();
  if (problem.UCrNumber < 1) return 0;
  problem.SetActiveAlts();
  TakeCriteria(problem, out);
  out.concave = problem.Concave != 0;
  out.threshold = AnalysisThreshold(problem);

  KOROrder& order = problem.KOROrd;
  std::vector<int> ranked;  // the entries of the ranking that take part
  for (int k = 0; k < order.AltNumber; ++k)
    if (UsableEntry(problem, order.RealIndex.Row[k])) ranked.push_back(k);
  if (ranked.size() < 2) return 0;
  const std::vector<double> rhs = PreferenceRightSides(problem, ranked, out.threshold);

  // The extremes join the ranking in the threshold modes only, as in a solve.
  const bool extremes = !problem.USESCALE;
  if (extremes && problem.IDE) out.entries.push_back(ExtremeAlternative(out, kIdealIndex));
  for (int k : ranked) out.entries.push_back(RealAlternative(problem, out, order.RealIndex.Row[k]));
  if (extremes && problem.ANTI) out.entries.push_back(ExtremeAlternative(out, kAntiIdealIndex));

  const int offset = extremes && problem.IDE ? 1 : 0;
  for (size_t e = 0; e + 1 < out.entries.size(); ++e) {
    AnalysisStatement s;
    s.upper = static_cast<int>(e);
    const int k = static_cast<int>(e) - offset;  // position in ranked of the upper entry
    const bool own = k >= 0 && k + 1 < static_cast<int>(ranked.size());
    s.droppable = own;
    const bool preferred = !own || order.Pref(ranked[k], ranked[k + 1]) == 1.0f;
    s.relation = preferred ? Relation::Preferred : Relation::Indifferent;
    s.rhs = preferred ? (own ? rhs[k] : out.threshold) : 0.0;
    s.exact = preferred && problem.USESCALE;
    out.statements.push_back(s);
  }
  int cls = 0;
  out.entryClass.push_back(0);
  for (const auto& s : out.statements) out.entryClass.push_back(cls += s.relation == Relation::Preferred);

  for (int a = 0; a < problem.AlNumber; ++a)
    if (UsableEntry(problem, a)) out.alternatives.push_back(RealAlternative(problem, out, a));
  return 1;
}

int AdoptModel(MAIN& problem, const AnalysisProblem& snapshot, const std::vector<double>& x) {
  if (static_cast<int>(x.size()) < snapshot.increments) return 0;
  for (size_t i = 0; i < snapshot.criteria.size() && static_cast<int>(i) < problem.UCrNumber; ++i) {
    CRIT& c = problem.Crit[i];
    const AnalysisCriterion& ac = snapshot.criteria[i];
    c.Defined = 1;
    c.UTValue.Row[0] = 0.0f;
    double sum = 0;
    for (int t = 1; t < c.Breaks && t <= ac.increments; ++t) {
      sum += std::max(0.0, x[ac.firstIncrement + t - 1]);
      c.UTValue.Row[t] = static_cast<float>(sum);
    }
  }
  problem.CalcUtilitys();
  return 1;
}

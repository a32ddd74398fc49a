/*
 * Ranked lines are built in one pass from a problem: alternatives that can be evaluated get their
 * utility, are sorted by it, then numbered and formatted. The order matters, because the rank
 * comes from the sorted neighbours and ListedLine reads the finished rank, so the stored text is
 * written last. The printed form is made on demand from the same fields.
 */
#include "model/final_ranking.h"

#include <algorithm>

#include "model/problem.h"
#include "model/reference_ranking.h"
#include "port/message_text.h"

namespace {

// An alternative without an evaluation for every criterion in use has no utility.
bool CanBeRanked(const Problem& problem, const Alternative& alt) {
  // Both the count and the real size are tested, as the index operator of Alternative does, so
  // that UtilityOf reads no missing evaluation.
  return alt.IsUsed == 1 && alt.CritNumber >= problem.criteriaInUse &&
         static_cast<int>(alt.Value.size()) >= problem.criteriaInUse;
}

}  // namespace

std::vector<FinalRankingLine> ComputeFinalRanking(Problem& problem) {
  std::vector<FinalRankingLine> lines;
  // Which alternatives the reference ranking holds, read once rather than searched per alternative.
  const int count = std::min(problem.alternativeCount, static_cast<int>(problem.alternatives.size()));
  // A negative count is raised to 0 here, since as a size_t it would ask for a huge array.
  std::vector<bool> ranked(static_cast<size_t>(std::max(count, 0)), false);
  const ReferenceRanking& reference = problem.ranking;
  for (int e = 0; e < reference.entryCount && e < reference.alternativeIndex.VarNumber; ++e) {
    const int alt = reference.alternativeIndex.Row[e];
    // Negative entries stand for no stored alternative and mark nothing.
    if (alt >= 0 && alt < count) ranked[static_cast<size_t>(alt)] = true;
  }
  for (int k = 0; k < count; ++k) {
    if (!CanBeRanked(problem, problem.alternatives[k])) continue;
    FinalRankingLine line;
    line.alternative = k;
    line.utility = problem.UtilityOf(k);
    line.reference = problem.modelAccepted == 1 && ranked[static_cast<size_t>(k)];
    line.name = problem.alternatives[k].Name;
    lines.push_back(std::move(line));
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const FinalRankingLine& a, const FinalRankingLine& b) { return a.utility > b.utility; });
  // A rank holds every line tied with its first one.
  int rank = 1;
  float top = lines.empty() ? 0.0f : lines[0].utility;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each line is compared with the head of its group, not with the line before it, so a chain of
    // near ties cannot stretch a rank. Two tied lines and a lower one get 1, 1, 2.
    if (i > 0 && !UtilitiesTie(lines[i].utility, top)) {
      ++rank;
      top = lines[i].utility;
    }
    lines[i].rank = rank;
    lines[i].text = ListedLine(lines[i]);
  }
  return lines;
}

std::string ListedLine(const FinalRankingLine& line) {
  return FormatMessage(line.reference ? "r.%3d. U=%.3f    %s" : "  %3d. U=%.3f    %s", line.rank, line.utility,
                       line.name.c_str());
}

std::string PrintedLine(const FinalRankingLine& line) {
  return FormatMessage(line.reference ? "%3d. U=%.3f    [R] %s" : "%3d. U=%.3f    %s", line.rank, line.utility,
                       line.name.c_str());
}

std::vector<std::string> ListedTexts(const std::vector<FinalRankingLine>& lines) {
  std::vector<std::string> texts;
  for (const FinalRankingLine& line : lines) texts.push_back(line.text);
  return texts;
}

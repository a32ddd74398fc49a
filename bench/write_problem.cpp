// Writes the benchmarks' generated problem of N alternatives, all ranked, for
// the command line and other solvers:
//
//   write_problem [--criteria M] [--ties SHARE] [--ranked R] [--intensities] [--xml] N FOLDER
//
// makes FOLDER/benchN.kor and its reference ranking FOLDER/benchN.r01, or with
// --xml one exchange file FOLDER/benchN.xml holding both. M criteria (8 by
// default); SHARE the share of ties among the ranking's relations (classes of
// one to three by default); R of the N alternatives ranked (all by default);
// --intensities gives the ranking preference intensities, evenly spaced from
// the best class down. With M, SHARE, R or the intensities given the names
// carry them: benchN-cM-tSHARE-rR-i.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/generated_problem.h"
#include "files/problem_file.h"
#include "files/ranking_file.h"
#include "files/xmcda_file.h"
#include "model/problem.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: write_problem [--criteria M] [--ties SHARE] [--ranked R] [--intensities] [--xml] ALTERNATIVES FOLDER\n");
  return 2;
}

// Intensities from 0.95 for the best class down, evenly spaced, summing their differences to at most 0.9.
void GiveIntensities(Problem& problem) {
  const int classes = problem.ranking.ClassCount();
  std::vector<float> values;
  for (int c = 0; c < classes; ++c) values.push_back(0.95f - 0.9f * static_cast<float>(c) / static_cast<float>(classes));
  problem.ranking.SetClassIntensities(values);
  problem.ranking.intensitiesOn = 1;
  problem.useIntensities = 1;
}

}  // namespace

int main(int argc, char** argv) {
  GeneratedShape shape;
  bool xml = false;
  bool intensities = false;
  int ranked = 0;
  std::string suffix;
  int a = 1;
  for (; a < argc && std::strncmp(argv[a], "--", 2) == 0; ++a) {
    const std::string option = argv[a];
    if (option == "--xml") {
      xml = true;
    } else if (option == "--criteria" && a + 1 < argc) {
      shape.criteria = std::atoi(argv[++a]);
      suffix += std::string("-c") + argv[a];
    } else if (option == "--ties" && a + 1 < argc) {
      shape.tieShare = std::atof(argv[++a]);
      suffix += std::string("-t") + argv[a];
    } else if (option == "--ranked" && a + 1 < argc) {
      ranked = std::atoi(argv[++a]);
      suffix += std::string("-r") + argv[a];
    } else if (option == "--intensities") {
      intensities = true;
    } else {
      return Usage();
    }
  }
  if (argc - a != 2) return Usage();
  const int alternatives = std::atoi(argv[a]);
  if (ranked == 0) ranked = alternatives;
  if (alternatives < 2 || shape.criteria < 2 || shape.tieShare > 1.0 || ranked < 2 || ranked > alternatives) {
    std::fprintf(stderr,
                 "write_problem: at least two alternatives and two criteria, a share of ties up to 1, "
                 "two to all alternatives ranked\n");
    return 2;
  }
  if (intensities) suffix += "-i";
  const std::string stem = std::string(argv[a + 1]) + "/bench" + std::to_string(alternatives) + suffix;
  Problem problem;
  GenerateProblem(problem, alternatives, ranked, BenchSeed(alternatives), shape);
  if (intensities) GiveIntensities(problem);
  XmcdaParts parts;
  parts.ranking = true;
  Outcome saved = xml ? SaveXmcda(problem, stem + ".xml", parts) : SaveProblem(problem, stem + ".kor");
  if (saved && !xml) saved = SaveRankingFile(problem, stem + ".r01");
  if (saved) return 0;
  std::fprintf(stderr, "write_problem: %s\n", saved.error().text.c_str());
  return 1;
}

// Writes the benchmarks' generated problem of N alternatives as a problem file
// and its reference ranking as a ranking file, for the command line and other
// solvers: write_problem N FOLDER makes FOLDER/benchN.kor and FOLDER/benchN.r01.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/problem_file.h"
#include "bench/generated_problem.h"
#include "files/ranking_file.h"
#include "model/problem.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_problem ALTERNATIVES FOLDER\n");
    return 2;
  }
  const int alternatives = std::atoi(argv[1]);
  if (alternatives < 2) {
    std::fprintf(stderr, "write_problem: at least two alternatives\n");
    return 2;
  }
  const std::string stem = std::string(argv[2]) + "/bench" + std::to_string(alternatives);
  Problem problem;
  GenerateProblem(problem, alternatives, alternatives, BenchSeed(alternatives));
  if (!SaveProblem(problem, stem + ".kor")) return 1;
  RankSave status = RankSave::kFailed;
  RankingFileWriter(&problem, stem + ".r01", &status);
  return status == RankSave::kSaved ? 0 : 1;
}

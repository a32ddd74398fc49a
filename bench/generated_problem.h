#pragma once
// The generated problems the benchmarks run on.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/problem.h"

inline constexpr int kCriteria = 8;

// How the generated ranking ties its alternatives.
struct GeneratedShape {
  int criteria = kCriteria;
  // Below 0: classes of one to three alternatives; else the share of the
  // relations between neighbours that are ties, each drawn on its own.
  double tieShare = -1.0;
};

// Alternatives with random evaluations on 8 criteria (or as many as shape
// asks) of 2 to 9 breakpoints, gain and cost mixed, the first `ranked` of them
// ranked by a hidden additive utility with noise (so that some rankings
// cannot be reproduced) in classes of one to three, or with the share of ties shape asks.
inline void GenerateProblem(Problem& problem, int alternatives, int ranked, unsigned seed,
                            const GeneratedShape& shape = {}) {
  const int criteria = shape.criteria;
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(0.0f, 100.0f), weight(0.1f, 1.0f), noise(-4.0f, 4.0f);
  std::uniform_int_distribution<int> classSize(1, 3);
  std::bernoulli_distribution tie(shape.tieShare < 0.0 ? 0.0 : shape.tieShare);
  for (int j = 0; j < criteria; ++j) {
    problem.AppendCriterion("criterion " + std::to_string(j + 1));
    problem.criteria[j].SetBreaks(2 + j % 8);
    problem.criteria[j].SetDirection(j % 3 == 0 ? 0 : 1);
  }
  std::vector<float> hidden(criteria);
  for (float& w : hidden) w = weight(random);
  std::vector<std::pair<float, int>> scored;
  for (int i = 0; i < alternatives; ++i) {
    problem.AppendAlternative("alternative " + std::to_string(i + 1));
    float score = 0.0f;
    for (int j = 0; j < criteria; ++j) {
      const float v = static_cast<float>(static_cast<int>(value(random) * 10.0f)) / 10.0f;
      problem.alternatives[i][j] = v;
      score += hidden[j] * (problem.criteria[j].direction == 1 ? v : 100.0f - v);
    }
    if (i < ranked) scored.push_back({score + noise(random) * criteria, i});
  }
  std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  problem.ranking.Allocate(ranked);
  int flag = 0, left = classSize(random);
  for (int k = 0; k < ranked; ++k) {
    if (shape.tieShare >= 0.0) {
      if (k > 0 && !tie(random)) flag = 1 - flag;
    } else if (left == 0) {
      flag = 1 - flag;
      left = classSize(random);
    }
    problem.ranking.alternativeIndex[k] = scored[k].second;
    problem.ranking.classFlag[k] = flag;
    --left;
  }
}

// The seed of the benchmarks' problem of this many alternatives, all ranked.
inline unsigned BenchSeed(int alternatives) { return 1000u + static_cast<unsigned>(alternatives); }

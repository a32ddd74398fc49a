#pragma once
// A polytope {x >= 0 : A·x = b} written in the coordinates of a basis taken
// at one of its vertices: the nonbasic columns move on their own, each within
// its bound, and the basic ones follow, x_B = B⁻¹·b - B⁻¹·N·x_N.
//
// Where a polytope is a small neighbourhood of one vertex (the models within
// a narrow margin of the least sum of errors crowd around the optimum of the
// ranking LP), these coordinates make it nearly a simplex whose faces are
// the coordinates' own bounds: a walk along them is cut short only by the
// bound of the coordinate it moves, and not by whichever of many oblique
// faces happens to lie nearest.
#include <vector>

#include "solver/lp_engine.h"

struct VertexFrame {
  int columns = 0;
  std::vector<int> basic;      // per row kept (dependent rows are dropped), its basic column
  std::vector<int> nonbasic;   // the frame's coordinates
  std::vector<double> base;    // per row kept: its basic column's value when every nonbasic one is 0
  // Per coordinate, the rows whose basic value it moves and by how much:
  // x[basic[i]] decreases by rate times the coordinate's increase.
  struct Rate {
    int row;
    double rate;
  };
  std::vector<std::vector<Rate>> rates;

  // The basic values of x from its nonbasic ones.
  void Complete(std::vector<double>& x) const;
};

// The frame of a basis that holds the columns `vertex` (a point of the
// polytope) has above 0, the largest first, completed by the others in their
// order. False when lp's rows do not hold at vertex.
bool BuildVertexFrame(const LpData& lp, const std::vector<double>& vertex, VertexFrame& out);

// The bytes BuildVertexFrame takes for an LP of this size.
long long VertexFrameMemory(long long rows, long long cols);

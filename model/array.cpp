/*
 * Manages a matrix's rows as one block, which Create installs only once each row has its storage,
 * so a failed Create leaves the matrix unchanged.
 */
#include "model/array.h"

int Arr::Create(int rows, int vars) {
  if (Rows > 0 && Ar) return 1;
  if (rows <= 0) return 0;
  Arr1D<float>* block = new (std::nothrow) Arr1D<float>[static_cast<size_t>(rows)];
  if (!block) return 0;
  int ok = 1;
  for (int r = 0; r < rows; ++r) ok = block[r].Produce(vars) && ok;
  if (!ok) {
    delete[] block;
    return 0;
  }
  Ar = block;
  Rows = rows;
  Vars = vars;
  return 1;
}

int Arr::ResizeRows(int vars) {
  if (!Ar) return 1;
  int ok = 1;
  // Resize stands before && so that later rows are still resized after one fails.
  for (int r = 0; r < Rows; ++r) ok = Ar[r].Resize(vars) && ok;
  Vars = vars;
  return ok;
}

int Arr::Destroy() {
  if (!Ar) return 0;
  delete[] Ar;
  Ar = nullptr;
  Rows = Vars = 0;
  return 1;
}

void Arr::Zero() {
  for (int r = 0; r < Rows; ++r) Ar[r].Zero();
}

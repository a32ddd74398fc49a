#pragma once
// Bounds-tested one-dimensional arrays and the float matrix of the simplex tableau.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "model/index_fault.h"

template <class T>
class Arr1D {
 public:
  using MyT = T;

  int VarNumber = 0;  // number of elements; 0 exactly when Row is null
  T* Row = nullptr;   // one contiguous block of VarNumber elements

  Arr1D() = default;
  ~Arr1D() { Kill(); }
  Arr1D(const Arr1D&) = delete;
  Arr1D& operator=(const Arr1D&) = delete;
  Arr1D(Arr1D&& other) noexcept { Swap(other); }
  Arr1D& operator=(Arr1D&& other) noexcept {
    if (this != &other) {
      Kill();
      Swap(other);
    }
    return *this;
  }

  // Forgets any storage without releasing it: for arrays placed in raw memory.
  void Ini() {
    VarNumber = 0;
    Row = nullptr;
  }

  int Produce(int n) {
    Kill();
    if (n < 0) return 0;
    if (n == 0) return 1;
    T* block = Obtain(n);
    if (!block) return 0;
    Row = block;
    VarNumber = n;
    return 1;
  }

  T& operator[](int i) {
    if (i >= 0 && i < VarNumber) return Row[i];
    ReportIndexFault(kArrayIndexFault + std::to_string(i));
    if (Row) return Row[0];
    // An array without storage has no first element to fall back on.
    Dummy = T{};
    return Dummy;
  }
  const T& operator[](int i) const { return const_cast<Arr1D&>(*this)[i]; }

  // The elements in order, for range-for loops and the standard algorithms.
  T* begin() { return Row; }
  T* end() { return Row + VarNumber; }
  const T* begin() const { return Row; }
  const T* end() const { return Row + VarNumber; }

  // Resizing to 0 never empties an array; Kill does that. A block that cannot
  // be obtained leaves the old elements in place.
  int Resize(int n) {
    if (n == VarNumber || n <= 0 || !Row) return 1;
    T* block = Obtain(n);
    if (!block) return 0;
    std::copy(Row, Row + std::min(VarNumber, n), block);
    delete[] Row;
    Row = block;
    VarNumber = n;
    return 1;
  }

  int EjectElNr(int i) {
    if (i < 0 || i >= VarNumber) return VarNumber;
    std::copy(Row + i + 1, Row + VarNumber, Row + i);
    Resize(VarNumber - 1);
    return VarNumber;
  }

  int Kill() {
    if (!Row) return 0;
    delete[] Row;
    Row = nullptr;
    VarNumber = 0;
    return 1;
  }

  void Zero() { std::fill(Row, Row + VarNumber, T{}); }

  void Swap(Arr1D& other) noexcept {
    std::swap(VarNumber, other.VarNumber);
    std::swap(Row, other.Row);
  }

 private:
  static T* Obtain(int n) { return new (std::nothrow) T[static_cast<size_t>(n)]{}; }

  T Dummy{};
};

// A counted set of rows of equal length: float rows for the program's data,
// double rows for the simplex tableau.
template <class T>
class ArrOf {
 public:
  int Rows = 0;
  int Vars = 0;
  Arr1D<T>* Ar = nullptr;

  ArrOf() = default;
  ~ArrOf() { Destroy(); }
  ArrOf(const ArrOf&) = delete;
  ArrOf& operator=(const ArrOf&) = delete;

  int Create(int rows, int vars) {
    if (Rows > 0 && Ar) return 1;
    if (rows <= 0) return 0;
    Arr1D<T>* block = new (std::nothrow) Arr1D<T>[static_cast<size_t>(rows)];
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

  int ResizeRows(int vars) {
    if (!Ar) return 1;
    int ok = 1;
    for (int r = 0; r < Rows; ++r) ok = Ar[r].Resize(vars) && ok;
    Vars = vars;
    return ok;
  }

  int Destroy() {
    if (!Ar) return 0;
    delete[] Ar;
    Ar = nullptr;
    Rows = Vars = 0;
    return 1;
  }

  void Zero() {
    for (int r = 0; r < Rows; ++r) Ar[r].Zero();
  }
};

using Arr = ArrOf<float>;

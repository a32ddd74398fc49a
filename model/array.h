#pragma once
// Bounds-tested one-dimensional arrays and the float matrix of the simplex tableau.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "model/index_fault.h"

template <class T>
class CheckedArray {
 public:
  using MyT = T;

  int count = 0;             // number of elements; 0 exactly when elements is null
  T* elements = nullptr;   // one contiguous block of count elements

  CheckedArray() = default;
  ~CheckedArray() { Kill(); }
  CheckedArray(const CheckedArray&) = delete;
  CheckedArray& operator=(const CheckedArray&) = delete;
  CheckedArray(CheckedArray&& other) noexcept { Swap(other); }
  CheckedArray& operator=(CheckedArray&& other) noexcept {
    if (this != &other) {
      Kill();
      Swap(other);
    }
    return *this;
  }

  // Forgets any storage without releasing it: for arrays placed in raw memory.
  void Ini() {
    count = 0;
    elements = nullptr;
  }

  int Produce(int n) {
    Kill();
    if (n < 0) return 0;
    if (n == 0) return 1;
    T* block = Obtain(n);
    if (!block) return 0;
    elements = block;
    count = n;
    return 1;
  }

  T& operator[](int i) {
    if (i >= 0 && i < count) return elements[i];
    ReportIndexFault(kArrayIndexFault + std::to_string(i));
    if (elements) return elements[0];
    // An array without storage has no first element to fall back on.
    Dummy = T{};
    return Dummy;
  }
  const T& operator[](int i) const { return const_cast<CheckedArray&>(*this)[i]; }

  // The elements in order, for range-for loops and the standard algorithms.
  T* begin() { return elements; }
  T* end() { return elements + count; }
  const T* begin() const { return elements; }
  const T* end() const { return elements + count; }

  // Resizing to 0 never empties an array; Kill does that. A block that cannot
  // be obtained leaves the old elements in place.
  int Resize(int n) {
    if (n == count || n <= 0 || !elements) return 1;
    T* block = Obtain(n);
    if (!block) return 0;
    std::copy(elements, elements + std::min(count, n), block);
    delete[] elements;
    elements = block;
    count = n;
    return 1;
  }

  int EjectElNr(int i) {
    if (i < 0 || i >= count) return count;
    std::copy(elements + i + 1, elements + count, elements + i);
    Resize(count - 1);
    return count;
  }

  int Kill() {
    if (!elements) return 0;
    delete[] elements;
    elements = nullptr;
    count = 0;
    return 1;
  }

  void Zero() { std::fill(elements, elements + count, T{}); }

  void Swap(CheckedArray& other) noexcept {
    std::swap(count, other.count);
    std::swap(elements, other.elements);
  }

 private:
  static T* Obtain(int n) { return new (std::nothrow) T[static_cast<size_t>(n)]{}; }

  T Dummy{};
};

// A counted set of rows of equal length: float rows for the program's data,
// double rows for the simplex tableau.
template <class T>
class CheckedMatrix {
 public:
  int Rows = 0;
  int Vars = 0;
  CheckedArray<T>* Ar = nullptr;

  CheckedMatrix() = default;
  ~CheckedMatrix() { Destroy(); }
  CheckedMatrix(const CheckedMatrix&) = delete;
  CheckedMatrix& operator=(const CheckedMatrix&) = delete;

  int Create(int rows, int vars) {
    if (Rows > 0 && Ar) return 1;
    if (rows <= 0) return 0;
    CheckedArray<T>* block = new (std::nothrow) CheckedArray<T>[static_cast<size_t>(rows)];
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

using Arr = CheckedMatrix<float>;

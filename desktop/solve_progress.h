#pragma once
// The window in which a solve runs, as the port's progress calls reach it: the
// platform finds it behind the owner handle that the solve passes along.
#include <QString>

class SolveProgress {
 public:
  virtual ~SolveProgress() = default;
  virtual void NextStep(float threshold) = 0;
  virtual void PrepPost() = 0;
  virtual void DispKendall(float kendall) = 0;
  virtual void DispIter(int iteration) = 0;
  virtual void SetSolveCaption(const QString& caption) = 0;
  virtual void SetSolveButtonText(const QString& text) = 0;
};

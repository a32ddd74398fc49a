#pragma once
// A test's own work put into a document: built in document.problem() as a
// test builds a problem, then taken as read, or changed as the user's steps.
#include <functional>
#include <initializer_list>
#include <string>

#include "desktop/problem_document.h"
#include "functions/workspace.h"
#include "model/problem.h"

// What the test built in document.problem() becomes the document's work, as a
// file read would make it: nothing unsaved, the model (when the problem holds
// one) with status and fit, the problem's file file.
inline void TakeAsWork(ProblemDocument& document, ModelStatus status = ModelStatus::None, FittedModel fit = {},
                       const std::string& file = {}) {
  fit.status = status;
  document.Replace(document.problem(), {file, WorkFormat::kKor, {}, {}}, fit);
}

// A reference ranking of the given alternatives (flags alternate from class to
// class), as one step of the user's.
inline void RankAsStep(ProblemDocument& document, std::initializer_list<int> alternatives,
                       std::initializer_list<int> flags) {
  document.Record(QStringLiteral("Define ranking"), [&] {
    ReferenceRanking& ranking = document.problem().ranking;
    if (alternatives.size() == 0) {
      ranking.Destroy();
      return;
    }
    ranking.Allocate(static_cast<int>(alternatives.size()));
    int k = 0;
    for (int a : alternatives) ranking.alternativeIndex[k++] = a;
    k = 0;
    for (int f : flags) ranking.classFlag[k++] = f;
  });
}

// The problem's criteria taken as an accepted model, as one step.
inline void AcceptAsStep(ProblemDocument& document, ModelStatus status = ModelStatus::DefaultThreshold) {
  document.RecordModel(QStringLiteral("Accept model"), [&](FittedModel& fit) {
    document.problem().modelAccepted = 1;
    fit.status = status;
  });
}

// A new workspace on the work the test built in document.problem().
inline FunctionWorkspace* OpenWorkspace(ProblemDocument& document, ModelStatus status = ModelStatus::DefaultThreshold,
                                        const FittedModel& fit = {}, const std::string& file = {}) {
  TakeAsWork(document, status, fit, file);
  return new FunctionWorkspace(document);
}

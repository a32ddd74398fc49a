#pragma once
// A test's own work put into a document: built in document.problem() as a
// test builds a problem, then taken as read, or changed as the user's steps.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <string>

#include "desktop/problem_document.h"
#include "functions/workspace.h"
#include "model/problem.h"

// A copy of the example named, with the companions named beside it, in
// folder: a test that may save never writes beside the examples. The copies'
// times are now, the companions' too, so that a problem file finds the ranking
// and the model saved with it. The copy's path.
inline std::string CopyOfExample(const QString& folder, const char* name, std::initializer_list<const char*> beside = {}) {
  const QDir examples(QStringLiteral(KOR_EXAMPLES_DIR));
  const QDir into(folder);
  for (const char* file : beside) {
    QFile::remove(into.filePath(QString::fromLatin1(file)));
    QFile::copy(examples.filePath(QString::fromLatin1(file)), into.filePath(QString::fromLatin1(file)));
  }
  QFile::remove(into.filePath(QString::fromLatin1(name)));
  QFile::copy(examples.filePath(QString::fromLatin1(name)), into.filePath(QString::fromLatin1(name)));
  // Copies keep the example's read-only mode when it has one; a test may write them.
  for (const QString& file : into.entryList(QDir::Files))
    QFile::setPermissions(into.filePath(file), QFile::ReadOwner | QFile::WriteOwner);
  return into.filePath(QString::fromLatin1(name)).toStdString();
}

// A copy of the example problem alone, without the ranking and the model saved
// beside the example, made once for the whole test program.
inline const std::string& ExampleAlone() {
  static QTemporaryDir folder;
  static const std::string copy = CopyOfExample(folder.path(), "flat.kor");
  return copy;
}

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

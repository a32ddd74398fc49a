#pragma once
// Rankings written as text in the GUI tests: "A B | C" is the class {A, B}
// preferred to the class {C}.
#include <QList>
#include <QString>
#include <QStringList>

struct RankingText {
  QStringList names;  // best first
  QList<int> flags;   // the class flag of each name, alternating from class to class
};

inline RankingText ParseRanking(const QString& ranking) {
  RankingText parsed;
  const QStringList classes = ranking.split('|', Qt::SkipEmptyParts);
  for (int c = 0; c < classes.size(); ++c)
    for (const QString& name : classes[c].split(' ', Qt::SkipEmptyParts)) {
      parsed.names << name;
      parsed.flags << c % 2;
    }
  return parsed;
}

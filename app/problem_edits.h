#pragma once
// Every edit of the problem made from the main window, the performance table
// and the list editor: the same model operations, the same questions and
// messages, and each edit one step on the undo stack.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "model/problem_snapshot.h"

class Problem;
class ProblemDocument;
class QUndoStack;
class QWidget;

// The list editor's rules for a new name: an empty name, or one already listed
// (the comparison ignores case), adds nothing and says nothing. 1 when added;
// a new alternative invalidates the model, a new criterion does not.
int AddAlternativeNamed(Problem& problem, const std::string& name);
int AddCriterionNamed(Problem& problem, const std::string& name);
// The name an alternative or a criterion is listed under (criteria in the case
// convention: capitals while used).
QString ListedAlternativeName(const Problem& problem, int alternative);
QString ListedCriterionName(const Problem& problem, int criterion);
// Asks "Delete alternative \n<name> ?" / "Delete criterion\n<name> ?" and warns
// when the problem refuses. 1 when deleted (the model is then invalid).
// shown: the name as the asking list shows it (empty: the listed name).
int DeleteAlternativeAsked(QWidget* owner, Problem& problem, int alternative, const QString& shown = {});
int DeleteCriterionAsked(QWidget* owner, Problem& problem, int criterion, const QString& shown = {});
// The rename dialog's rule: a name already listed (ignoring case) is refused
// with "Such alternative already exists!". 1 when renamed.
int RenameAlternativeChecked(Problem& problem, int alternative, const std::string& name);
// The criterion dialog's rule: an empty or unchanged name is not stored.
int RenameCriterionChecked(Problem& problem, int criterion, const std::string& name);

// A value typed into a cell or the values editor: refused, with the values
// editor's message, unless the whole text is a decimal number.
bool ReadValueOrSay(QWidget* owner, const QString& text, float* value);

// Spreadsheet text: lines of tab-separated cells; the line break that ends a
// copied block makes no line of its own.
QList<QStringList> SplitBlock(const QString& block);
QString JoinBlock(const QList<QStringList>& rows);

class ProblemEdits : public QObject {
  Q_OBJECT
 public:
  ProblemEdits(ProblemDocument& document, QWidget* owner);

  // Runs change on the problem as one undoable step named text. A change that
  // leaves the problem as it was keeps no step. true when something changed.
  bool Record(const QString& text, const std::function<void()>& change);

  bool SetValue(int alternative, int criterion, const QString& text);
  struct CellText {
    int alternative;
    int criterion;
    QString text;
  };
  // Pasted cells, one undoable step, together with the alternatives and
  // criteria added for them (named "Alternative 11", "Criterion 7"; cells may
  // name them by the numbers they will take). A block with a cell that is no
  // number changes nothing; other cells outside the problem are left out.
  bool Paste(const std::vector<CellText>& cells, int addAlternatives = 0, int addCriteria = 0);
  // Whether every cell of a block to paste is a number; says which is not.
  bool CheckPasted(const std::vector<CellText>& cells, int addAlternatives = 0, int addCriteria = 0) const;
  bool AddAlternative(const QString& name);
  bool AddCriterion(const QString& name);
  bool DeleteAlternative(int alternative);
  bool DeleteCriterion(int criterion);
  bool RenameAlternative(int alternative, const QString& name);
  bool RenameCriterion(int criterion, const QString& name);

  Problem& problem() const;
  QUndoStack& Stack() const;
  ProblemDocument& Document() const { return document_; }

 signals:
  // The problem changed: by an edit, an undo or a redo.
  void problemChanged();

 private:
  // "Rent of Old Town loft": the cell as the user finds it in the table.
  QString CellName(const CellText& cell, int addAlternatives, int addCriteria) const;

  ProblemDocument& document_;
  Problem& problem_;
  QWidget* owner_;
};

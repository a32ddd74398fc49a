/*
 * Checks and carries out changes to a problem's alternatives, criteria and values. The free
 * functions work on a Problem directly and return 1 when it changed and 0 when it did not, which
 * also serves the list editor. ProblemEdits wraps the same functions in Record, so that the
 * document takes each edit as one named step. Typed or pasted numbers are read before Record is
 * called, so unreadable text never starts a step, while names are checked and deletions confirmed
 * inside the recorded change.
 */
#include "app/problem_edits.h"

#include <QStringList>
#include <algorithm>

#include "desktop/editor_fields.h"
#include "desktop/owner.h"
#include "desktop/problem_document.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

// The delete question shows this much of a name.
constexpr int kQuestionNameLength = 15;

// Ignores case, so "Cost" is taken once "cost" is listed. Both sides must be in their shown form,
// not the stored one.
bool NameTaken(const QStringList& names, const QString& name) {
  for (const QString& listed : names)
    if (listed.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList AlternativeNames(const Problem& problem) {
  QStringList names;
  for (int i = 0; i < problem.alternativeCount; ++i) names << ListedAlternativeName(problem, i);
  return names;
}

QStringList CriterionNames(const Problem& problem) {
  QStringList names;
  for (int j = 0; j < problem.criterionCount; ++j) names << ListedCriterionName(problem, j);
  return names;
}

}  // namespace

QString ListedAlternativeName(const Problem& problem, int alternative) {
  return shown_name(problem.alternatives[static_cast<size_t>(alternative)].Name);
}

// Criteria show as the user typed them; the table greys those out of use.
QString ListedCriterionName(const Problem& problem, int criterion) {
  return shown_name(problem.criteria[static_cast<size_t>(criterion)].CritName);
}

// Refuses an empty or taken name without a message; the caller learns of it only from the 0. The
// accepted model is dropped only after the append has succeeded.
int AddAlternativeNamed(Problem& problem, const std::string& name) {
  if (name.empty() || NameTaken(AlternativeNames(problem), shown_name(name))) return 0;
  if (!problem.AppendAlternative(name)) return 0;
  problem.modelAccepted = 0;
  return 1;
}

// The name is compared with the other criteria only, so an alternative may bear the same name.
int AddCriterionNamed(Problem& problem, const std::string& name) {
  if (name.empty() || NameTaken(CriterionNames(problem), shown_name(name))) return 0;
  return Told(problem.AppendCriterion(name)) ? 1 : 0;
}

namespace {

// The caller's text wins, and the listed name stands in when that text is empty. A name of 20
// characters is cut to its first 15 before the conversion to UTF-8.
std::string QuestionName(const QString& shown, const QString& listed) {
  return (shown.isEmpty() ? listed : shown).left(kQuestionNameLength).toStdString();
}

}  // namespace

// Returns 0 for an index out of range, for a No and for a failed deletion, and only the last of
// these gives a warning. The range is tested first because the question reads the name at that
// index.
int DeleteAlternativeAsked(QWidget* owner, Problem& problem, int alternative, const QString& shown) {
  if (alternative < 0 || alternative >= problem.alternativeCount) return 0;
  const std::string name = QuestionName(shown, ListedAlternativeName(problem, alternative));
  if (!AskYesNo(OwnerOf(owner), "Delete alternative \n" + name + " ?")) return 0;
  if (!problem.DeleteAlternative(alternative)) {
    ShowWarning(OwnerOf(owner), "Can't delete alternative!");
    return 0;
  }
  problem.modelAccepted = 0;
  return 1;
}

int DeleteCriterionAsked(QWidget* owner, Problem& problem, int criterion, const QString& shown) {
  if (criterion < 0 || criterion >= problem.criterionCount) return 0;
  const std::string name = QuestionName(shown, ListedCriterionName(problem, criterion));
  if (!AskYesNo(OwnerOf(owner), "Delete criterion\n" + name + " ?")) return 0;
  if (!Told(problem.DeleteCriterion(criterion))) {
    ShowWarning(OwnerOf(owner), "Can't delete criterion!");
    return 0;
  }
  // Reached only after a confirmed and successful deletion, so a No leaves the accepted model in
  // force.
  problem.modelAccepted = 0;
  return 1;
}

// Unlike AddAlternativeNamed, this tells the user when the name is taken.
int RenameAlternativeChecked(Problem& problem, int alternative, const std::string& name) {
  // An empty name is no name: one that did not fit was refused already.
  if (alternative < 0 || alternative >= problem.alternativeCount || name.empty()) return 0;
  if (NameTaken(AlternativeNames(problem), shown_name(name))) {
    ShowInfo("Such alternative already exists!");
    return 0;
  }
  problem.alternatives[static_cast<size_t>(alternative)].SetName(name);
  return 1;
}

int RenameCriterionChecked(Problem& problem, int criterion, const std::string& name) {
  if (criterion < 0 || criterion >= problem.criterionCount) return 0;
  Criterion& c = problem.criteria[static_cast<size_t>(criterion)];
  // An unchanged name returns 0 before Define is called, so the criterion is not touched.
  if (name.empty() || name == c.CritName) return 0;
  c.Define(name);
  return 1;
}

// The value may be used only when this returns true; on false the user has already seen the
// message.
bool ReadValueOrSay(QWidget* owner, const QString& text, float* value) {
  if (read_decimal_number(text, value)) return true;
  ShowError(OwnerOf(owner), NotANumberMessage(text));
  return false;
}

// Accepts both line endings by dropping every carriage return. "1\t2\r\n3\t4\r\n" splits into two
// lines and an empty one after the final newline; that last one is removed, leaving two rows of
// two cells. Only one such line is removed, an empty block gives no rows, and rows may differ in
// length.
QList<QStringList> SplitBlock(const QString& block) {
  QStringList lines = QString(block).remove(u'\r').split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QList<QStringList> rows;
  for (const QString& line : lines) rows << line.split(u'\t');
  return rows;
}

QString JoinBlock(const QList<QStringList>& rows) {
  QString block;
  // Each row ends in a newline, the last one too, which SplitBlock drops again when it reads the
  // block back.
  for (const QStringList& row : rows) block += row.join(u'\t') + u'\n';
  return block;
}

// The owner is the QObject parent and so deletes this object with itself. problem_ is bound once,
// so the document must go on using the same Problem object.
ProblemEdits::ProblemEdits(ProblemDocument& document, QWidget* owner)
    : QObject(owner), document_(document), problem_(document.problem()), owner_(owner) {
  // Passes the document's signal on, so a listener needs to know only this class.
  connect(&document_, &ProblemDocument::edited, this, &ProblemEdits::problemChanged);
}

Problem& ProblemEdits::problem() const { return problem_; }

QUndoStack& ProblemEdits::Stack() const { return document_.Stack(); }

// The changes passed in capture their callers' locals by reference, so they must have run by the
// time this returns.
bool ProblemEdits::Record(const QString& text, const std::function<void()>& change) {
  return document_.Record(text, change);
}

namespace {

// A value stored as the values editor stores it: a changed value invalidates the model.
void StoreValue(Problem& problem, int alternative, int criterion, float value) {
  Alternative& alt = problem.alternatives[static_cast<size_t>(alternative)];
  // An alternative may hold fewer values than there are criteria: with 2 values and 5 criteria, 3
  // are added, so that the index below exists.
  if (alt.CritNumber < problem.criterionCount) alt.AddCrits(problem.criterionCount - alt.CritNumber);
  // Storing the same value again keeps the accepted model.
  if (alt[criterion] == value) return;
  alt[criterion] = value;
  problem.modelAccepted = 0;
}

}  // namespace

bool ProblemEdits::SetValue(int alternative, int criterion, const QString& text) {
  if (alternative < 0 || alternative >= problem_.alternativeCount || criterion < 0 || criterion >= problem_.criterionCount)
    return false;
  float value = 0;
  if (!ReadValueOrSay(owner_, text, &value)) return false;
  return Record(tr("Edit value"), [&] { StoreValue(problem_, alternative, criterion, value); });
}

namespace {

// Names for rows or columns added by a paste: "<prefix> <number>", the number
// counted on from the last one, skipping any name already listed.
QStringList NewNames(QStringList listed, const QString& prefix, int count) {
  QStringList names;
  // With 3 names listed, one of them "Alternative 5", and a count of 2, the numbers start at 4:
  // "Alternative 4" is taken up, 5 is skipped and "Alternative 6" completes the list.
  for (int number = static_cast<int>(listed.size()) + 1; names.size() < count; ++number) {
    const QString name = QStringLiteral("%1 %2").arg(prefix).arg(number);
    if (NameTaken(listed, name)) continue;
    names << name;
    listed << name;
  }
  return names;
}

QStringList NewAlternativeNames(const Problem& problem, int count) {
  return NewNames(AlternativeNames(problem), QStringLiteral("Alternative"), count);
}

QStringList NewCriterionNames(const Problem& problem, int count) {
  return NewNames(CriterionNames(problem), QStringLiteral("Criterion"), count);
}

// The limits are parameters because CheckPasted tests against the size the table is to reach, and
// Paste against the size it has once the rows and columns are added.
bool InBlock(const ProblemEdits::CellText& cell, int alternatives, int criteria) {
  return cell.alternative >= 0 && cell.alternative < alternatives && cell.criterion >= 0 && cell.criterion < criteria;
}

}  // namespace

// A cell beyond the table is named as Paste would name its row or column. With 4 alternatives and
// 3 to add, index 5 takes entry 1 of the new names, "Alternative 6" if no such names are listed
// yet. The indices must not be negative, which CheckPasted makes sure of through InBlock.
QString ProblemEdits::CellName(const CellText& cell, int addAlternatives, int addCriteria) const {
  const int alternatives = problem_.alternativeCount, criteria = problem_.criterionCount;
  const QString alternative = cell.alternative < alternatives
                                  ? ListedAlternativeName(problem_, cell.alternative)
                                  : NewAlternativeNames(problem_, addAlternatives).value(cell.alternative - alternatives);
  const QString criterion = cell.criterion < criteria
                                ? ListedCriterionName(problem_, cell.criterion)
                                : NewCriterionNames(problem_, addCriteria).value(cell.criterion - criteria);
  return tr("%1 of %2").arg(criterion, alternative);
}

// Stops at the first unreadable cell and names it in the message. Cells outside the enlarged table
// are passed over unread, since Paste will not store them.
bool ProblemEdits::CheckPasted(const std::vector<CellText>& cells, int addAlternatives, int addCriteria) const {
  const int alternatives = problem_.alternativeCount + std::max(0, addAlternatives);
  const int criteria = problem_.criterionCount + std::max(0, addCriteria);
  for (const CellText& cell : cells) {
    float value = 0;
    if (!InBlock(cell, alternatives, criteria) || read_decimal_number(cell.text, &value)) continue;
    ShowError(OwnerOf(owner_),
              NotANumberMessage(cell.text) + " (" + CellName(cell, addAlternatives, addCriteria).toStdString() + ")");
    return false;
  }
  return true;
}

bool ProblemEdits::Paste(const std::vector<CellText>& cells, int addAlternatives, int addCriteria) {
  addAlternatives = std::max(0, addAlternatives);
  addCriteria = std::max(0, addCriteria);
  // The whole block is checked before anything is recorded, so one bad cell leaves the problem as
  // it was.
  if (!CheckPasted(cells, addAlternatives, addCriteria)) return false;
  // Worked out before the change from the same counts that CellName uses, so a message and a later
  // paste agree on the names.
  const QStringList newAlternatives = NewAlternativeNames(problem_, addAlternatives);
  const QStringList newCriteria = NewCriterionNames(problem_, addCriteria);
  return Record(tr("Paste values"), [&] {
    const NameEncoding encoding = problem_.nameEncoding;
    for (const QString& name : newCriteria) AddCriterionNamed(problem_, stored_name(name, kMaxNameLength, encoding));
    for (const QString& name : newAlternatives) AddAlternativeNamed(problem_, stored_name(name, kMaxNameLength, encoding));
    for (const CellText& cell : cells) {
      float value = 0;
      // The counts are read afresh after the additions, so a cell whose row or column was not
      // added is skipped instead of being written out of range.
      if (!InBlock(cell, problem_.alternativeCount, problem_.criterionCount) || !read_decimal_number(cell.text, &value))
        continue;
      StoreValue(problem_, cell.alternative, cell.criterion, value);
    }
  });
}

// The return value is that of Record; a name refused by AddAlternativeNamed just leaves the
// problem unchanged.
bool ProblemEdits::AddAlternative(const QString& name) {
  return Record(tr("Add alternative"),
                [&] { AddAlternativeNamed(problem_, stored_name(name, kMaxNameLength, problem_.nameEncoding)); });
}

bool ProblemEdits::AddCriterion(const QString& name) {
  return Record(tr("Add criterion"),
                [&] { AddCriterionNamed(problem_, stored_name(name, kMaxNameLength, problem_.nameEncoding)); });
}

// The question is asked within the recorded change, so after a No that change has altered nothing.
bool ProblemEdits::DeleteAlternative(int alternative) {
  return Record(tr("Delete alternative"), [&] { DeleteAlternativeAsked(owner_, problem_, alternative); });
}

bool ProblemEdits::DeleteCriterion(int criterion) {
  return Record(tr("Delete criterion"), [&] { DeleteCriterionAsked(owner_, problem_, criterion); });
}

// The message about a taken name also appears from within the change, which then leaves the old
// name standing.
bool ProblemEdits::RenameAlternative(int alternative, const QString& name) {
  return Record(tr("Rename alternative"), [&] {
    RenameAlternativeChecked(problem_, alternative, stored_name(name, kMaxNameLength, problem_.nameEncoding));
  });
}

bool ProblemEdits::RenameCriterion(int criterion, const QString& name) {
  return Record(tr("Rename criterion"),
                [&] {
                  RenameCriterionChecked(problem_, criterion, stored_name(name, kMaxNameLength, problem_.nameEncoding));
                });
}

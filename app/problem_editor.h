#pragma once
#include <QListWidgetItem>
// The list editor: adds, deletes and opens the problem's criteria and
// alternatives. Every change is made on the problem at once; there is no undo.
#include <QDialog>
#include <memory>

class Problem;
class QListWidget;
namespace Ui {
class ProblemEditorForm;
}

class ProblemEditor : public QDialog {
  Q_OBJECT

 public:
  ProblemEditor(QWidget* parent, Problem& problem);
  ~ProblemEditor() override;

  void Add();
  void Delete();
  void Edit();
  void Done() { accept(); }
  void Help();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidgetItem* CriterionItem(int criterion) const;
  void FillLists();
  void ActivateCriteria(bool moveFocus);
  void ActivateAlternatives(bool moveFocus);
  void OpenAlternative(int row);
  void OpenCriterion(int row);
  QListWidget* ActiveList() const;

  std::unique_ptr<Ui::ProblemEditorForm> ui_;
  QListWidget* criterionList_;
  QListWidget* alternativeList_;
  int AltActive = 1;
  int LastAlt = 0;
  int LastCrit = 0;
  Problem* problem_;
};

// The Edit command: the list editor on the problem, run modally.
void RunProblemEditor(QWidget* parent, Problem& problem);

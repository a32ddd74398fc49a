#pragma once
// The values editor: one alternative's evaluations on every criterion, one line
// per criterion, edited one at a time in the value field.
#include <QDialog>
#include <QString>
#include <memory>

class Alternative;
class Criterion;
class Problem;
class QListWidget;
namespace Ui {
class ValuesEditorForm;
}

class ValuesEditor : public QDialog {
  Q_OBJECT

 public:
  // father: the list editor's alternatives list, where a new name is shown.
  ValuesEditor(QWidget* parent, Problem& problem, int alternative, QListWidget* father);
  ~ValuesEditor() override;

  void Prev();
  void Next();
  void Scroller();
  void EditValue();
  void ChangeName();
  void done(int result) override;

  // Stores the value field into the selected line's evaluation.
  void StoreEntry();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString LineOf(int criterion, bool cased) const;
  void ShowEntry();

  std::unique_ptr<Ui::ValuesEditorForm> ui_;
  Criterion* criteria_;
  Alternative* DataA;
  Problem* problem_;
  QListWidget* list_;
  QListWidget* Father;
  int altIndex_;
  QString shownText_;  // what the value field was last filled with
};

#pragma once
// The criterion-values dialog: the range of a criterion's scale to use and the
// decimals its values are shown with.
#include <QDialog>
#include <memory>

class Criterion;
class Problem;
class QLineEdit;
namespace Ui {
class CriterionValuesDialogForm;
}

// Shown when the range to use would begin and end at one value.
inline constexpr const char* kEmptyRangeMessage = "The minimum and the maximum to use must differ";

class CriterionValuesDialog : public QDialog {
  Q_OBJECT

 public:
  CriterionValuesDialog(QWidget* parent, Problem& problem, Criterion& criterion);
  ~CriterionValuesDialog() override;

  void MinToUse();
  void MaxToUse();
  void Help();
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a bound field was last filled with; a field still showing it was not
  // edited and stands for the exact value behind the rounded text.
  struct Shown {
    QString text;
    float value = 0;
    bool copied = false;  // filled by Min-> or Max->: applied even though not typed
  };

  void ShowFields();
  // Applies the edited fields; false, with a message and nothing changed, for a
  // range to use whose ends meet.
  bool ApplyFields();
  void Fill(QLineEdit* field, Shown& shown, float value, bool copied);
  // The value a bound field asks for; false when it asks for no change.
  bool Requested(const QLineEdit* field, const Shown& shown, float* value) const;

  std::unique_ptr<Ui::CriterionValuesDialogForm> ui_;
  Problem* problem_;
  Criterion* criterion_;
  Shown min_;
  Shown max_;
};

#pragma once
// The page settings of the PDF printer, which has no driver dialog of its own:
// the paper size and the orientation of the pages it writes.
#include <QDialog>
#include <QPageLayout>
#include <memory>

namespace Ui {
class PdfPageDialogForm;
}

class PdfPageDialog : public QDialog {
  Q_OBJECT
 public:
  PdfPageDialog(QWidget* parent, const QPageLayout& layout);
  ~PdfPageDialog() override;

  // The layout as the user left it: the margins unchanged.
  QPageLayout Layout() const;

 private:
  std::unique_ptr<Ui::PdfPageDialogForm> ui_;
  QPageLayout layout_;
};

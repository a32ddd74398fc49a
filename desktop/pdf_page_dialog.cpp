/*
 * Turns a page layout into the state of a small form and, once the user is done, the form back
 * into a layout. The constructor keeps a copy of the layout it is given; Layout() changes paper
 * size and orientation on another copy, so calling it leaves the dialog as it was.
 */
#include "desktop/pdf_page_dialog.h"

#include <QPageSize>

#include "ui_pdf_page_dialog.h"

namespace {
constexpr QPageSize::PageSizeId kPaperSizes[] = {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3,
                                                 QPageSize::A5};
}

PdfPageDialog::PdfPageDialog(QWidget* parent, const QPageLayout& layout)
    : QDialog(parent), ui_(std::make_unique<Ui::PdfPageDialogForm>()), layout_(layout) {
  ui_->setupUi(this);
  for (QPageSize::PageSizeId id : kPaperSizes) ui_->pageSizeBox->addItem(QPageSize::name(id), int(id));
  const int current = ui_->pageSizeBox->findData(int(layout.pageSize().id()));
  // findData gives -1 for a paper size outside the five offered; index 0, A4, is then selected,
  // and Layout() returns A4.
  ui_->pageSizeBox->setCurrentIndex(current >= 0 ? current : 0);
  (layout.orientation() == QPageLayout::Landscape ? ui_->landscapeButton : ui_->portraitButton)->setChecked(true);
  connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PdfPageDialog::~PdfPageDialog() = default;

QPageLayout PdfPageDialog::Layout() const {
  QPageLayout layout = layout_;
  layout.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(ui_->pageSizeBox->currentData().toInt())));
  layout.setOrientation(ui_->landscapeButton->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  return layout;
}

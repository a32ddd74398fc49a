#pragma once
// The About box: the program's name and version.
#include <QDialog>
#include <memory>

namespace Ui { class AboutDialogForm; }

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent);
  ~AboutDialog() override;

 private:
  std::unique_ptr<Ui::AboutDialogForm> ui_;
};

// "KOR+ method 1.0.0"
QString ProgramNameAndVersion();

#pragma once
// One criterion's marginal utility chart in a window of its own, drawn as the
// workspace draws its charts but without mouse input, zones or previews. The
// criterion dialog shows one for the criterion it edits.
#include <QWidget>

class Criterion;

class UtilityShape : public QWidget {
  Q_OBJECT

 public:
  // A window of its own that belongs to parent and goes away with it.
  UtilityShape(QWidget* parent, const QString& title, Criterion* criterion);

  QSize sizeHint() const override { return {200, 200}; }
  const Criterion* Shown() const { return criterion_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Criterion* criterion_;
};

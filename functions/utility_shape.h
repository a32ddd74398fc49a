#pragma once
// One criterion's marginal utility chart in a window of its own, drawn as the
// workspace draws its charts but without mouse input, zones or previews. The
// criterion dialog shows one for the criterion it edits.
#include <QWidget>

class CRIT;

class UTShape : public QWidget {
  Q_OBJECT

 public:
  // A window of its own that belongs to parent and goes away with it.
  UTShape(QWidget* parent, const QString& title, CRIT* criterion);

  QSize sizeHint() const override { return {200, 200}; }

  CRIT* DataC;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

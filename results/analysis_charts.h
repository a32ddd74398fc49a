#pragma once
// The pictures of the analysis window: the weight ranges as horizontal
// intervals on the scale 0 to 1, and the necessary and possible preference as
// a matrix of coloured cells, each with its legend.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class WeightRangeChart : public QWidget {
  Q_OBJECT
 public:
  struct Row {
    QString criterion;
    double min = 0, max = 0, current = 0, average = 0;
  };
  explicit WeightRangeChart(QWidget* parent = nullptr);
  void SetRows(std::vector<Row> rows);
  const std::vector<Row>& Rows() const { return rows_; }

  static QColor RangeColour();
  static QColor CurrentColour();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Row> rows_;
};

class PreferenceMatrix : public QWidget {
  Q_OBJECT
 public:
  enum class Cell { Same, Necessary, Possible, Never };
  explicit PreferenceMatrix(QWidget* parent = nullptr);
  // cells holds names.size() squared values, row a and column b: a compared with b.
  void SetMatrix(QStringList names, std::vector<Cell> cells);
  Cell At(int a, int b) const { return cells_[static_cast<size_t>(a * names_.size() + b)]; }
  int Count() const { return static_cast<int>(names_.size()); }

  static QColor ColourOf(Cell cell);
  static QString Meaning(Cell cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Geometry {
    int labelWidth = 0, top = 0, cell = 0;
  };
  Geometry Layout() const;

  QStringList names_;
  std::vector<Cell> cells_;
};

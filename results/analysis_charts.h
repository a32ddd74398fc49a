#pragma once
// The pictures of the analysis window: the weight ranges as horizontal
// intervals on the scale 0 to 1, and the necessary and possible preference as
// a matrix of coloured cells, each with its legend.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

// A picture of the analysis window, drawn into any rectangle in any palette:
// on the screen into the widget, in an export onto white paper.
class AnalysisPicture {
 public:
  virtual ~AnalysisPicture() = default;
  virtual void Draw(QPainter& painter, const QRect& area, const QPalette& palette, const QFont& font) const = 0;
  // The height its content takes at width: the picture drawn that high has no empty room below.
  virtual int ContentHeight(int width, const QFont& font) const = 0;
};

class WeightRangeChart : public QWidget, public AnalysisPicture {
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

  void Draw(QPainter& painter, const QRect& area, const QPalette& palette, const QFont& font) const override;
  int ContentHeight(int width, const QFont& font) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Row> rows_;
};

class PreferenceMatrix : public QWidget, public AnalysisPicture {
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

  void Draw(QPainter& painter, const QRect& area, const QPalette& palette, const QFont& font) const override;
  int ContentHeight(int width, const QFont& font) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Geometry {
    int labelWidth = 0, top = 0, cell = 0;
  };
  Geometry Layout(const QSize& area, const QFont& font) const;
  // The height of the legend under the matrix at width.
  static int LegendHeight(int width, const QFont& font);

  QStringList names_;
  std::vector<Cell> cells_;
};

// The best and the worst rank of every alternative as a bar over the ranks 1 … n.
class RankRangeChart : public QWidget, public AnalysisPicture {
  Q_OBJECT
 public:
  struct Row {
    QString alternative;
    int best = 1, worst = 1;
  };
  explicit RankRangeChart(QWidget* parent = nullptr);
  void SetRows(std::vector<Row> rows);
  const std::vector<Row>& Rows() const { return rows_; }

  void Draw(QPainter& painter, const QRect& area, const QPalette& palette, const QFont& font) const override;
  int ContentHeight(int width, const QFont& font) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Row> rows_;
};

// Shares in [0, 1] as a heat map, row by row, the share of a cell on hover:
// the rank acceptability (columns are ranks) or the pairwise winning (columns
// are the alternatives, numbered as the rows).
class ShareMatrix : public QWidget, public AnalysisPicture {
  Q_OBJECT
 public:
  explicit ShareMatrix(QWidget* parent = nullptr);
  // shares holds rows.size() x columns values; hover(a, b) words a cell.
  void SetShares(QStringList rows, int columns, std::vector<double> shares,
                 std::function<QString(int row, int column, double share)> hover);
  double At(int row, int column) const { return shares_[static_cast<size_t>(row * columns_ + column)]; }
  int Rows() const { return static_cast<int>(rows_.size()); }
  int Columns() const { return columns_; }
  QString HoverText(int row, int column) const;
  static QColor ColourOf(double share);
  // The cell at a point of the widget, or (-1, -1).
  std::pair<int, int> CellAt(QPoint point) const;

  void Draw(QPainter& painter, const QRect& area, const QPalette& palette, const QFont& font) const override;
  int ContentHeight(int width, const QFont& font) const override;

 signals:
  void cellPicked(int row, int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct Geometry {
    int labelWidth = 0, top = 0, cell = 0;
  };
  Geometry Layout(const QSize& area, const QFont& font) const;

  QStringList rows_;
  int columns_ = 0;
  std::vector<double> shares_;
  std::function<QString(int, int, double)> hover_;
};

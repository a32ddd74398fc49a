#pragma once
// Models, workspaces and chart probes for the tests of the function workspace.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include "app/main_menu.h"
#include "app/main_window.h"
#include "dialog_probes.h"
#include "functions/bounds_dialog.h"
#include "functions/compensation_dialog.h"
#include "functions/control_panel.h"
#include "functions/jump_dialog.h"
#include "functions/sub_control_panel.h"
#include "functions/transfer_dialog.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "model/problem.h"
#include "support/fake_platform.h"
#include "support/on_screen.h"
#include "support/scripted_file_chooser.h"
#include "support/work.h"

struct criteria {
  const char* name;
  int kind;  // 1 gain, 0 cost
  std::vector<float> utilities;
};

// Criteria on the scale [0, 10] with equally spaced breakpoints; alternatives
// one row of evaluations each; a ranking of the alternatives in this order,
// each in a class of its own.
inline void MakeModel(Problem& problem, const std::vector<criteria>& criteria, const std::vector<std::vector<float>>& alternatives,
                      const std::vector<int>& ranking) {
  problem.Produce(static_cast<int>(criteria.size()), static_cast<int>(alternatives.size()));
  for (size_t j = 0; j < criteria.size(); ++j) {
    Criterion& c = problem.criteria[j];
    c.CritName = criteria[j].name;
    c.CrKind = criteria[j].kind;
    c.Breaks = static_cast<int>(criteria[j].utilities.size());
    c.breakpoints.Produce(c.Breaks);
    c.utilities.Produce(c.Breaks);
    for (int i = 0; i < c.Breaks; ++i) {
      // Element 0 is the worst value: the top of the scale for a cost criterion.
      const float step = 10.0f * static_cast<float>(i) / static_cast<float>(c.Breaks - 1);
      c.breakpoints[i] = c.CrKind == 1 ? step : 10.0f - step;
      c.utilities[i] = criteria[j].utilities[static_cast<size_t>(i)];
    }
  }
  for (size_t a = 0; a < alternatives.size(); ++a) {
    problem.alternatives[a].SetName(std::string(1, static_cast<char>('A' + a)));
    for (size_t j = 0; j < criteria.size(); ++j) problem.alternatives[a][static_cast<int>(j)] = alternatives[a][j];
  }
  problem.criteriaInUse = static_cast<int>(criteria.size());
  problem.ranking.Allocate(static_cast<int>(ranking.size()));
  for (size_t k = 0; k < ranking.size(); ++k) {
    problem.ranking.alternativeIndex[static_cast<int>(k)] = ranking[k];
    problem.ranking.classFlag[static_cast<int>(k)] = static_cast<int>(k % 2);
  }
  problem.modelAccepted = 1;
  problem.ComputeUtilities();
}

// Three criteria: A is best on every one, B worst, so no change reorders them.
inline void ThreeCriteria(Problem& problem) {
  MakeModel(problem, {{"Price", 0, {0, 0.1f, 0.3f}}, {"", 1, {0, 0.2f, 0.4f, 0.5f}}, {"Comfort", 1, {0, 0.2f}}},
            {{0, 10, 10}, {10, 0, 0}}, {0, 1});
}

inline QStringList Titles(FunctionWorkspace& frame) {
  QStringList titles;
  for (int i = 0; i < frame.CritNumber(); ++i) titles << frame.WindowOf(i)->windowTitle();
  return titles;
}

inline QString TextOf(QWidget* parent, const char* id) { return parent->findChild<QLabel*>(id)->text(); }

inline void Press(QWidget* parent, const char* id) { parent->findChild<QPushButton*>(id)->click(); }

// The click position of breakpoint j of a chart.
inline QPoint PointOf(UtilityChart& chart, int j) {
  const ChartGeometry g = chart.Geometry();
  return {g.LeftX + GetXForBreak(chart.Breaks, PositionOfBreak(*chart.DataC, j), g.XSize),
          g.BottomY - chart.GetYForUt(chart.DataC->utilities[j])};
}

inline FittedModel CompensatedModel(bool compensation) {
  FittedModel model;
  model.options.compensation = compensation;
  return model;
}

// A workspace on screen, its charts of a known client size.
struct Workspace {
  // compensation: the solve options' compensation setting the model was fitted with.
  explicit Workspace(ProblemDocument& document, ModelStatus status = ModelStatus::DefaultThreshold,
                     bool compensation = false)
      : frame(OpenWorkspace(document, status, CompensatedModel(compensation))) {
    if (!ShowOnScreen(frame, QSize(900, 700))) QTest::qFail("the workspace never came on the screen", __FILE__, __LINE__);
  }
  ~Workspace() {
    if (frame) {
      frame->Exit();
      DeliverDeferredDeletes();
    }
  }
  void OpenEdit(int chart, int breakpoint) {
    frame->Session().ActChild = chart;
    frame->Change();
    UtilityChart& c = *frame->Chart(chart);
    const QPoint p = PointOf(c, breakpoint);
    c.WMLButtonDown(p.x(), p.y());
  }
  QPointer<FunctionWorkspace> frame;
};

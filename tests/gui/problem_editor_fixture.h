/*
 * Fills a Problem with named criteria and alternatives, reads the names back from the model or
 * from the dialog's lists, and shows or clicks dialogs through the object names of their controls.
 * A test can so compare the list lines with the model's names and see that both changed together.
 * The QVERIFY checks here leave only the helper they stand in: the test that called it is marked
 * as failed but runs on.
 */
#pragma once
// Building small problems and driving the problem editor's dialogs in their tests.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include "app/criterion_dialog.h"
#include "app/criterion_values_dialog.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/problem_editor.h"
#include "app/rename_dialog.h"
#include "app/values_editor.h"
#include "desktop/help.h"
#include "dialog_driving.h"
#include "dialog_probes.h"
#include "functions/utility_chart_painter.h"
#include "functions/utility_shape.h"
#include "model/problem.h"
#include "support/fake_platform.h"

inline void Build(Problem& problem, const QStringList& criteria, const QStringList& alternatives) {
  for (const QString& name : criteria) QVERIFY(problem.AppendCriterion(name.toStdString()));
  for (const QString& name : alternatives) QVERIFY(problem.AppendAlternative(name.toStdString()));
}

inline QStringList Lines(QWidget* dialog, const QString& list) {
  QStringList lines;
  auto* box = Control<QListWidget>(dialog, list);
  for (int i = 0; i < box->count(); ++i) lines << box->item(i)->text();
  return lines;
}

inline QStringList CriterionNames(const Problem& problem) {
  QStringList names;
  for (int j = 0; j < problem.criterionCount; ++j) names << QString::fromStdString(problem.criteria[j].CritName);
  return names;
}

inline QStringList AlternativeNames(const Problem& problem) {
  QStringList names;
  for (int i = 0; i < problem.alternativeCount; ++i) names << QString::fromStdString(problem.alternatives[i].Name);
  return names;
}

// Gives -1 when nothing is selected. It asks for the selection, because a list can keep a current
// row while no line is selected.
inline int SelectedRow(QWidget* dialog, const QString& list) {
  const auto items = Control<QListWidget>(dialog, list)->selectedItems();
  return items.isEmpty() ? -1 : Control<QListWidget>(dialog, list)->row(items.first());
}

inline void Click(QWidget* dialog, const QString& button) { Control<QAbstractButton>(dialog, button)->click(); }

// A number given as control name picks these overloads and does not compile, so 0 cannot turn into
// a string through a null pointer.
QStringList Lines(QWidget* dialog, int) = delete;
int SelectedRow(QWidget* dialog, int) = delete;
void Click(QWidget* dialog, int) = delete;

// Until the window is active, focusWidget() can be null and keys have no sure target.
inline void ShowActive(QWidget* dialog) {
  dialog->show();
  QVERIFY(QTest::qWaitForWindowActive(dialog));
}

// 38 letters and a two-byte letter: 39 characters but 40 bytes.
inline const QString kLongName = QString(38, u'a') + QStringLiteral("é");

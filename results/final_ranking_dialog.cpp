#include "results/final_ranking_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "desktop/fault_messages.h"
#include "desktop/file_chooser.h"
#include "desktop/help.h"
#include "desktop/screen_fit.h"
#include "desktop/owner.h"
#include "desktop/problem_document.h"
#include "files/file_names.h"
#include "files/final_ranking_file.h"
#include "model/final_ranking.h"
#include "model/reference_fit.h"
#include "port/messages.h"
#include "results/analysis_window.h"
#include "results/final_ranking_csv.h"
#include "results/final_ranking_print.h"
#include "results/fit_summary.h"
#include "ui_final_ranking_dialog.h"

namespace {
const char* const kRunTimeCaption = "Ranking of all alternatives";
constexpr char kFinalRankingLetter = 'z';
constexpr char kTextExportLetter = 't';
// What a table cell sorts by, where its text would sort wrongly ("10" before "9").
constexpr int kSortRole = Qt::UserRole;
// A loaded list marks reference alternatives but does not know their classes.
const QString kReferenceMark = QStringLiteral("R");

// The saved lists of a problem: its name with .z01, .z02, ... in its own folder.
std::string SavedListPattern(const std::string& problemPath) {
  std::string name;
  GetFileName(problemPath, name);
  return BesideProblem(problemPath, name + ".z??");
}

// A cell that sorts by a number of its own rather than by its text.
class SortedCell : public QTableWidgetItem {
 public:
  SortedCell(const QString& text, double key) : QTableWidgetItem(text) { setData(kSortRole, key); }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(kSortRole).toDouble() < other.data(kSortRole).toDouble();
  }
};

// The utility as a bar across its cell, the number over it: 0 an empty cell, 1 a full one.
class UtilityBarDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    const QVariant key = index.data(kSortRole);
    if (key.isValid()) {
      const double share = std::clamp(key.toDouble(), 0.0, 1.0);
      QRect bar = option.rect.adjusted(2, 3, -2, -3);
      bar.setWidth(static_cast<int>(bar.width() * share));
      QColor fill = option.palette.color(QPalette::Highlight);
      fill.setAlpha(90);
      painter->fillRect(bar, fill);
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, text);
  }
};

// The columns of a listed line: "r.  1. U=0.800    Car A". A line of another
// form keeps its whole text as the name.
struct ListedColumns {
  bool parsed = false;
  bool reference = false;
  int rank = 0;
  double utility = 0;
  QString name;
};

ListedColumns ParseListed(const std::string& line) {
  static const QRegularExpression form(QStringLiteral("^(r\\.|  ) *(\\d+)\\. U=(-?\\d+\\.\\d+) {4}(.*)$"));
  ListedColumns columns;
  const QString text = QString::fromStdString(line);
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) {
    columns.name = text;
    return columns;
  }
  columns.parsed = true;
  columns.reference = match.captured(1) == QStringLiteral("r.");
  columns.rank = match.captured(2).toInt();
  columns.utility = match.captured(3).toDouble();
  columns.name = match.captured(4);
  return columns;
}

}  // namespace

FinalRankingDialog::FinalRankingDialog(QWidget* parent, Problem* problem, int mode, const std::string& fileName)
    : QDialog(parent), ui_(std::make_unique<Ui::FinalRankingDialog>()), Data(problem), Mode(mode), cFileName(fileName) {
  ui_->setupUi(this);
  LB = ui_->rankingTable;
  // The dialog opens tall enough for the whole ranking, as far as the screen allows.
  LB->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  LB->setColumnCount(4);
  LB->setHorizontalHeaderLabels({tr("Rank"), tr("Alternative"), tr("Utility"), tr("Reference class")});
  // A first click on a column sorts it the way it is read: the best utility first, the rest ascending.
  for (int column = 0; column < LB->columnCount(); ++column) {
    const bool utility = column == static_cast<int>(FinalRankingColumn::kUtility);
    LB->horizontalHeaderItem(column)->setData(Qt::InitialSortOrderRole, utility ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
  LB->verticalHeader()->setVisible(false);
  // Rows as tall as a line of text and a little air: long rankings stay in view.
  LB->verticalHeader()->setDefaultSectionSize(LB->fontMetrics().lineSpacing() + 8);
  QHeaderView* header = LB->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(static_cast<int>(FinalRankingColumn::kName), QHeaderView::Stretch);
  header->setSortIndicatorShown(true);
  LB->setItemDelegateForColumn(static_cast<int>(FinalRankingColumn::kUtility), new UtilityBarDelegate(LB));
  // Ctrl+C copies the selected rows, with the column heads, for a spreadsheet.
  auto* copy = new QAction(tr("&Copy"), LB);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  LB->addAction(copy);
  LB->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(copy, &QAction::triggered, this, &FinalRankingDialog::CopyRows);
  connect(ui_->okButton, &QPushButton::clicked, this, &FinalRankingDialog::OK);
  connect(ui_->helpButton, &QPushButton::clicked, this, &FinalRankingDialog::HLP);
  connect(ui_->saveButton, &QPushButton::clicked, this, &FinalRankingDialog::Save);
  connect(ui_->loadButton, &QPushButton::clicked, this, &FinalRankingDialog::Load);
  connect(ui_->saveTextButton, &QPushButton::clicked, this, &FinalRankingDialog::SaveTXT);
  connect(ui_->saveCsvButton, &QPushButton::clicked, this, &FinalRankingDialog::SaveCsv);
  connect(ui_->printButton, &QPushButton::clicked, this, &FinalRankingDialog::Print);
  connect(ui_->analysisButton, &QPushButton::clicked, this, [this] {
    if (document_) {
      // A model the analysis puts in is a step of the work: every window that
      // shows it follows, this list with them.
      const FittedModel model = document_->CurrentModel();
      document_->Record(tr("Analysis model"), [&] { RunAnalysis(this, *Data, model); });
      return;
    }
    // Without a document the functions are taken as loaded, with the default options.
    if (RunAnalysis(this, *Data, ModelOfProblem(*Data, {}, ModelStatus::Loaded))) FillLB();
  });
  FillLB();
  FitToScreen(this);
}

FinalRankingDialog::FinalRankingDialog(QWidget* parent, ProblemDocument& document)
    : FinalRankingDialog(parent, &document.problem(), 0, document.FileName()) {
  document_ = &document;
  connect(&document, &ProblemDocument::changed, this, [this] {
    cFileName = document_->FileName();
    FillLB();
  });
}

FinalRankingDialog::~FinalRankingDialog() = default;

void FinalRankingDialog::FillLB() {
  setWindowTitle(QString::fromLatin1(kRunTimeCaption));
  const std::vector<FinalRankingLine> ranking = ComputeFinalRanking(*Data);
  const std::vector<int> classes = ReferenceClasses(Data->ranking, Data->alternativeCount);
  std::vector<int> lineClasses;
  for (const FinalRankingLine& line : ranking)
    lineClasses.push_back(line.reference ? classes[static_cast<size_t>(line.alternative)] : 0);
  ShowLines(ListedTexts(ranking), lineClasses);
  ShowFit();
}

void FinalRankingDialog::ShowLines(const std::vector<std::string>& lines, const std::vector<int>& classes) {
  lines_ = lines;
  // Rows go in unsorted, then the table takes the order the user chose; a
  // fresh dialog shows the ranking itself, best first.
  const int sortColumn = LB->horizontalHeader()->sortIndicatorSection();
  const Qt::SortOrder order = LB->horizontalHeader()->sortIndicatorOrder();
  LB->setSortingEnabled(false);
  LB->clearContents();
  LB->setRowCount(static_cast<int>(lines.size()));
  constexpr double kNoClass = std::numeric_limits<double>::max();
  for (int row = 0; row < LB->rowCount(); ++row) {
    const ListedColumns columns = ParseListed(lines[static_cast<size_t>(row)]);
    const int klass = classes.empty() ? 0 : classes[static_cast<size_t>(row)];
    auto* rank = new SortedCell(columns.parsed ? QString::number(columns.rank) : QString(), row);
    rank->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* name = new QTableWidgetItem(columns.name);
    auto* utility = new SortedCell(columns.parsed ? QString::asprintf("%.3f", columns.utility) : QString(), columns.utility);
    if (!columns.parsed) utility->setData(kSortRole, QVariant());
    const QString classText = klass > 0 ? QString::number(klass) : columns.reference ? kReferenceMark : QString();
    auto* reference = new SortedCell(classText, klass > 0 ? klass : columns.reference ? 0.5 : kNoClass);
    reference->setTextAlignment(Qt::AlignCenter);
    LB->setItem(row, static_cast<int>(FinalRankingColumn::kRank), rank);
    LB->setItem(row, static_cast<int>(FinalRankingColumn::kName), name);
    LB->setItem(row, static_cast<int>(FinalRankingColumn::kUtility), utility);
    LB->setItem(row, static_cast<int>(FinalRankingColumn::kReferenceClass), reference);
  }
  const bool fresh = sortColumn < 0 || sortColumn >= LB->columnCount();
  LB->horizontalHeader()->setSortIndicator(fresh ? static_cast<int>(FinalRankingColumn::kRank) : sortColumn,
                                           fresh ? Qt::AscendingOrder : order);
  LB->setSortingEnabled(true);
}

// How the model fits the reference ranking, under the table.
void FinalRankingDialog::ShowFit() {
  const std::optional<FitSummary> fit = SummariseFit(*Data);
  ui_->fitLine->setText(fit ? QString::fromStdString(FitSummaryText(*fit)) : QString());
}

QString FinalRankingDialog::SelectedRows() const {
  QStringList lines;
  QStringList heads;
  for (int c = 0; c < LB->columnCount(); ++c) heads << LB->horizontalHeaderItem(c)->text();
  lines << heads.join(u'\t');
  for (int row = 0; row < LB->rowCount(); ++row) {
    if (!LB->selectionModel()->isRowSelected(row, QModelIndex())) continue;
    QStringList cells;
    for (int c = 0; c < LB->columnCount(); ++c) cells << LB->item(row, c)->text();
    lines << cells.join(u'\t');
  }
  return lines.join(u'\n') + u'\n';
}

void FinalRankingDialog::CopyRows() {
  if (LB->selectionModel()->hasSelection()) QGuiApplication::clipboard()->setText(SelectedRows());
}

void FinalRankingDialog::OK() { accept(); }

void FinalRankingDialog::HLP() { ShowHelp(this, kFinalRankingHelp); }

bool FinalRankingDialog::ChooseTarget(char letter, std::string& path) {
  std::string proposed;
  GenFileName(cFileName, letter, proposed);
  const std::optional<std::string> chosen = CurrentFileChooser().SaveAsking(this, proposed);
  if (!chosen) return false;
  path = *chosen;
  return true;
}

void FinalRankingDialog::Save() {
  std::string path;
  if (!ChooseTarget(kFinalRankingLetter, path)) return;
  if (lines_.empty()) return;
  Told(SaveFinalRankingFile(path, lines_, Data->nameEncoding), kor::MessageKind::Error, OwnerOf(this));
}

void FinalRankingDialog::SaveTXT() {
  std::string path;
  if (!ChooseTarget(kTextExportLetter, path)) return;
  Told(SaveFinalRankingText(path, *Data), kor::MessageKind::Error, OwnerOf(this));
}

void FinalRankingDialog::SaveCsv() { SaveFinalRankingCsvAs(this, *Data, cFileName); }

void FinalRankingDialog::Print() { PrintFinalRanking(this, *Data, cFileName); }

void FinalRankingDialog::Load() {
  if (cFileName.empty()) return;
  const std::optional<std::string> chosen = CurrentFileChooser().Open(this, SavedListPattern(cFileName));
  // A cancelled dialog cancels silently, as every other file dialog does.
  if (!chosen) return;
  const Result<std::vector<std::string>> lines = LoadFinalRankingFile(*chosen);
  if (!lines) {
    ShowFaultIn(this, lines.error());
    return;
  }
  ShowLines(*lines, {});
  // The fit belongs to the model, not to the list loaded.
  ui_->fitLine->setText(tr("Saved list %1").arg(QString::fromStdString(std::filesystem::path(*chosen).filename().string())));
}

void RunFinalRanking(QWidget* parent, ProblemDocument& document) {
  FinalRankingDialog dialog(parent, document);
  dialog.exec();
}

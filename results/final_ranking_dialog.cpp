#include "results/final_ranking_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <filesystem>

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

// The saved lists of a problem: its name with .z01, .z02, ... in its own folder.
std::string SavedListPattern(const std::string& problemPath) {
  std::string name;
  GetFileName(problemPath, name);
  return BesideProblem(problemPath, name + ".z??");
}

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
    const QVariant share = index.data(FinalRankingModel::kShareRole);
    if (share.isValid()) {
      QRect bar = option.rect.adjusted(2, 3, -2, -3);
      bar.setWidth(static_cast<int>(bar.width() * std::clamp(share.toDouble(), 0.0, 1.0)));
      QColor fill = option.palette.color(QPalette::Highlight);
      fill.setAlpha(90);
      painter->fillRect(bar, fill);
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, text);
  }
};

}  // namespace

FinalRankingDialog::FinalRankingDialog(QWidget* parent, Problem* problem, const std::string& fileName)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FinalRankingDialog>()),
      problem_(problem),
      model_(new FinalRankingModel(this)),
      sorted_(new QSortFilterProxyModel(this)),
      fileName_(fileName) {
  ui_->setupUi(this);
  view_ = ui_->rankingTable;
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(FinalRankingModel::kSortRole);
  view_->setModel(sorted_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The dialog opens tall enough for the whole ranking, as far as the screen allows.
  view_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  view_->verticalHeader()->setVisible(false);
  // Rows as tall as a line of text and a little air: long rankings stay in view.
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().lineSpacing() + 8);
  QHeaderView* header = view_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(static_cast<int>(FinalRankingColumn::kName), QHeaderView::Stretch);
  header->setSortIndicatorShown(true);
  view_->setItemDelegateForColumn(static_cast<int>(FinalRankingColumn::kUtility), new UtilityBarDelegate(view_));
  // A fresh dialog shows the ranking itself, best first; a click on a head sorts by its column.
  view_->setSortingEnabled(true);
  view_->sortByColumn(static_cast<int>(FinalRankingColumn::kRank), Qt::AscendingOrder);
  // Ctrl+C copies the selected rows, with the column heads, for a spreadsheet.
  auto* copy = new QAction(tr("&Copy"), view_);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  view_->addAction(copy);
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(copy, &QAction::triggered, this, &FinalRankingDialog::CopyRows);
  connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->helpButton, &QPushButton::clicked, this, [this] { ShowHelp(this, kFinalRankingHelp); });
  connect(ui_->saveButton, &QPushButton::clicked, this, &FinalRankingDialog::Save);
  connect(ui_->loadButton, &QPushButton::clicked, this, &FinalRankingDialog::Load);
  connect(ui_->saveTextButton, &QPushButton::clicked, this, &FinalRankingDialog::SaveText);
  connect(ui_->saveCsvButton, &QPushButton::clicked, this, &FinalRankingDialog::SaveCsv);
  connect(ui_->printButton, &QPushButton::clicked, this, &FinalRankingDialog::Print);
  connect(ui_->analysisButton, &QPushButton::clicked, this, [this] {
    if (document_) {
      // A model the analysis puts in is a step of the work: every window that
      // shows it follows, this list with them.
      const FittedModel model = document_->CurrentModel();
      document_->Record(tr("Analysis model"), [&] { RunAnalysis(this, *problem_, model); });
      return;
    }
    // Without a document the functions are taken as loaded, with the default options.
    if (RunAnalysis(this, *problem_, ModelOfProblem(*problem_, {}, ModelStatus::Loaded))) FillList();
  });
  FillList();
  FitToScreen(this);
}

FinalRankingDialog::FinalRankingDialog(QWidget* parent, ProblemDocument& document)
    : FinalRankingDialog(parent, &document.problem(), document.FileName()) {
  document_ = &document;
  connect(&document, &ProblemDocument::changed, this, [this] {
    fileName_ = document_->FileName();
    FillList();
  });
}

FinalRankingDialog::~FinalRankingDialog() = default;

void FinalRankingDialog::FillList() {
  setWindowTitle(QString::fromLatin1(kRunTimeCaption));
  const std::vector<FinalRankingLine> ranking = ComputeFinalRanking(*problem_);
  ShowRows(RowsOfRanking(ranking, ReferenceClasses(problem_->ranking, problem_->alternativeCount)),
           ListedTexts(ranking));
  ShowFit();
}

void FinalRankingDialog::ShowRows(std::vector<FinalRankingRow> rows, std::vector<std::string> lines) {
  lines_ = std::move(lines);
  // The proxy keeps the order the user chose by a column's head.
  model_->SetRows(std::move(rows));
}

// How the model fits the reference ranking, under the table.
void FinalRankingDialog::ShowFit() {
  const std::optional<FitSummary> fit = SummariseFit(*problem_);
  ui_->fitLine->setText(fit ? QString::fromStdString(FitSummaryText(*fit)) : QString());
}

QString FinalRankingDialog::SelectedRows() const {
  QStringList lines;
  QStringList heads;
  for (int c = 0; c < sorted_->columnCount(); ++c) heads << sorted_->headerData(c, Qt::Horizontal).toString();
  lines << heads.join(u'\t');
  // In the order the table shows them.
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    if (!view_->selectionModel()->isRowSelected(row, QModelIndex())) continue;
    QStringList cells;
    for (int c = 0; c < sorted_->columnCount(); ++c) cells << sorted_->index(row, c).data().toString();
    lines << cells.join(u'\t');
  }
  return lines.join(u'\n') + u'\n';
}

void FinalRankingDialog::CopyRows() {
  if (view_->selectionModel()->hasSelection()) QGuiApplication::clipboard()->setText(SelectedRows());
}

bool FinalRankingDialog::ChooseTarget(char letter, std::string& path) {
  std::string proposed;
  GenFileName(fileName_, letter, proposed);
  const std::optional<std::string> chosen = CurrentFileChooser().SaveAsking(this, proposed);
  if (!chosen) return false;
  path = *chosen;
  return true;
}

void FinalRankingDialog::Save() {
  std::string path;
  if (!ChooseTarget(kFinalRankingLetter, path)) return;
  if (lines_.empty()) return;
  Told(SaveFinalRankingFile(path, lines_, problem_->nameEncoding), kor::MessageKind::Error, OwnerOf(this));
}

void FinalRankingDialog::SaveText() {
  std::string path;
  if (!ChooseTarget(kTextExportLetter, path)) return;
  Told(SaveFinalRankingText(path, *problem_), kor::MessageKind::Error, OwnerOf(this));
}

void FinalRankingDialog::SaveCsv() { SaveFinalRankingCsvAs(this, *problem_, fileName_); }

void FinalRankingDialog::Print() { PrintFinalRanking(this, *problem_, fileName_); }

void FinalRankingDialog::Load() {
  if (fileName_.empty()) return;
  const std::optional<std::string> chosen = CurrentFileChooser().Open(this, SavedListPattern(fileName_));
  // A cancelled dialog cancels silently, as every other file dialog does.
  if (!chosen) return;
  const Result<std::vector<std::string>> lines = LoadFinalRankingFile(*chosen);
  if (!lines) {
    ShowFaultIn(this, lines.error());
    return;
  }
  ShowRows(RowsOfListedLines(*lines), *lines);
  // The fit belongs to the model, not to the list loaded.
  ui_->fitLine->setText(tr("Saved list %1").arg(QString::fromStdString(std::filesystem::path(*chosen).filename().string())));
}

void RunFinalRanking(QWidget* parent, ProblemDocument& document) {
  FinalRankingDialog dialog(parent, document);
  dialog.exec();
}

#include "functions/edit_session.h"

#include "desktop/problem_document.h"
#include "functions/control_panel.h"
#include "functions/function_steps.h"
#include "functions/utility_chart.h"
#include "model/problem.h"

FunctionEditSession::FunctionEditSession(ProblemDocument& document, QObject* parent)
    : QObject(parent),
      DataM(&document.problem()),
      FS(document.Status()),
      CritNumber(document.problem().criteriaInUse),
      document_(document) {
  Bounds.ActTresh = ThresholdForStatus(FS, Fitted().threshold);
  Bounds.MINUT = 0.0f;
  Bounds.MAXUT = 1.0f;
  Bounds.ActKK = 1.0f;
  // An undo or a redo puts functions back, whichever window asked for it.
  connect(&document_, &ProblemDocument::restored, this, &FunctionEditSession::Restored);
}

const FittedModel& FunctionEditSession::Fitted() const { return document_.Fit(); }

QUndoStack& FunctionEditSession::FunctionSteps() { return document_.Stack(); }

void FunctionEditSession::AddChart(int n, UtilityChart* chart) {
  if (n < 0) return;
  if (static_cast<int>(charts_.size()) <= n) charts_.resize(static_cast<size_t>(n) + 1);
  charts_[static_cast<size_t>(n)] = chart;
}

UtilityChart* FunctionEditSession::Chart(int n) const {
  return n >= 0 && n < static_cast<int>(charts_.size()) ? charts_[static_cast<size_t>(n)].data() : nullptr;
}

int FunctionEditSession::AllowedFunction() { return ::AllowedFunction(*DataM, Bounds); }

float FunctionEditSession::ResetKendallReference() {
  Bounds.ActKK = CurrentKendall(*DataM);
  return Bounds.ActKK;
}

void FunctionEditSession::GlobalUpdate() {
  for (const auto& chart : charts_)
    if (chart) chart->update();
}

void FunctionEditSession::CalcZONES() {
  std::vector<float> maxZone, minZone;
  ::CalcZones(*DataM, Bounds, CritNumber, maxZone, minZone);
  for (int i = 0; i < ChartCount(); ++i) {
    UtilityChart* chart = Chart(i);
    if (chart && i < static_cast<int>(maxZone.size())) {
      chart->MaxZONE = maxZone[static_cast<size_t>(i)];
      chart->MinZONE = minZone[static_cast<size_t>(i)];
    }
  }
  GlobalUpdate();
}

void FunctionEditSession::DoAverage() {
  for (int i = 0; i < ChartCount(); ++i) {
    UtilityChart* chart = Chart(i);
    if (chart && chart->MaxUT() < kAverageBelow) chart->MoveAVE();
  }
}

void FunctionEditSession::AdoptLoaded() {
  FS = ModelStatus::Loaded;
  ZoneON = 0;
  for (int i = 0; i < ChartCount(); ++i) {
    if (UtilityChart* chart = Chart(i)) {
      chart->lDblMouse = 0;
      // The file may give a criterion other breakpoints.
      chart->Breaks = chart->DataC->Breaks;
      chart->MemUT.assign(static_cast<size_t>(chart->Breaks), 0.0f);
    }
  }
  GlobalUpdate();
}

void FunctionEditSession::Change() {
  if (arrangement_) arrangement_->ToggleModification();
}

void FunctionEditSession::HideBesideActive() {
  if (arrangement_) arrangement_->HideBesideModified();
}

UtilityChart* FunctionEditSession::PlaceBeside(int n, QWidget* dialog) {
  return arrangement_ ? arrangement_->ShowBeside(n, dialog) : nullptr;
}

bool FunctionEditSession::RecordFunctions(const QString& text, const std::function<void()>& change, int mergeKey) {
  return document_.RecordFunctions(text, change, mergeKey);
}

bool FunctionEditSession::RecordMade(const QString& text, FunctionSnapshot before, int mergeKey) {
  return document_.RecordFunctionsMade(text, std::move(before), mergeKey);
}

void FunctionEditSession::Restored() {
  // The functions put back are judged from where they are, as when an edit opens.
  ResetKendallReference();
  for (const auto& chart : charts_)
    if (chart && chart->Button && !chart->MoreOn) chart->Button->Refresh();
  GlobalUpdate();
  emit functionsRestored();
}

/*
 * Keeps the counters, labels and two bar states of a run's progress. Each change is pushed to the
 * bound view, if any, and lines go to the log for each item and each queue. Every operation except
 * SetView, SetEventPump and ResetRunTotals ends by pumping pending events. StartElementProgress
 * resets the per-queue counters that ObjectFinished reports, so it must come before a queue's
 * items. Run totals are cleared only by ResetRunTotals.
 */
#include "core/Progress.h"

#include "core/EventPump.h"
#include "core/Log.h"
#include "core/Text.h"

#include <algorithm>

namespace pelmora::core {

namespace {

// A bar at 0 with room for `steps` steps.
void ResetBar(ProgressBarState& bar, int steps) {
    bar.Position = 0;
    // A negative count gives an empty bar; with the default Step of 5, a count of 3 gives Max 15.
    bar.Max = bar.Step * std::max(steps, 0);
}

// One step on; a bar never runs past its maximum.
void StepBar(ProgressBarState& bar) {
    // Extra steps stop at Max: Position 15 plus 5 stays 15 when Max is 15.
    bar.Position = std::min(bar.Position + bar.Step, bar.Max);
}

} // namespace

TProgress::TProgress(TLog& log) : log_(log) {}

void TProgress::SetView(ProgressView* view) {
    view_ = view;
    // Binding replays the current labels and bars, so a newly attached view starts up to date;
    // null only detaches.
    if (view_) {
        view_->SetObjectLabel(objectLabel_);
        view_->SetElementLabel(elementLabel_);
        view_->SetObjectBar(objectBar_);
        view_->SetElementBar(elementBar_);
    }
}

void TProgress::ProcessEvents() {
    if (pump_)
        pump_->ProcessEvents();
}

void TProgress::StartObjectProgress(int n) {
    queueCount_ = n;
    ResetBar(objectBar_, n);
    // The element bar gets room for one step until StartElementProgress sets the real count.
    ResetBar(elementBar_, 1);
    if (view_) {
        view_->SetObjectBar(objectBar_);
        view_->SetElementBar(elementBar_);
    }
    ProcessEvents();
}

void TProgress::ShowObjectName(const std::string& name) {
    objectLabel_ = name;
    if (view_)
        view_->SetObjectLabel(objectLabel_);
    ProcessEvents();
}

void TProgress::ObjectFinished(const std::string& name) {
    StepBar(objectBar_);
    if (view_)
        view_->SetObjectBar(objectBar_);
    log_.AddEvent(Format("Przetworzono obiekt: %s\r\n"
                               "Liczba wszystkich elementów obiektu: %d\r\n"
                               "Liczba przetworzonych elementów obiektu: %d\r\n"
                               "Liczba nieprzetworzonych elementów obiektu: %d",
                               {name, total_, processed_, failed_}));
    ProcessEvents();
}

void TProgress::StartElementProgress(int n) {
    total_ = n;
    processed_ = 0;
    failed_ = 0;
    ResetBar(elementBar_, n);
    if (view_)
        view_->SetElementBar(elementBar_);
    // ShowElement(0) shows "0/n" without a log line, since only i > 0 is logged.
    ShowElement(0);
}

void TProgress::ShowElement(int i) {
    // For example, i = 2 with a total of 7 gives "2/7".
    const std::string position = std::to_string(i) + "/" + std::to_string(total_);
    elementLabel_ = position;
    if (view_)
        view_->SetElementLabel(elementLabel_);
    if (i > 0)
        log_.AddEvent("Przetwarzany element: " + position);
    ProcessEvents();
}

void TProgress::StepElement() {
    StepBar(elementBar_);
    if (view_)
        view_->SetElementBar(elementBar_);
    ProcessEvents();
}

void TProgress::ElementProcessed() {
    ++processed_;
    // Run totals are counted apart from the per-queue counts because StartElementProgress resets
    // only the latter.
    ++runProcessed_;
    log_.AddEvent("Obiekt przetworzony poprawnie");
    ProcessEvents();
}

void TProgress::ElementNotProcessed() {
    ++failed_;
    ++runFailed_;
    log_.AddEvent("Obiekt nieprzetworzony poprawnie");
    ProcessEvents();
}

void TProgress::ResetRunTotals() {
    runProcessed_ = 0;
    runFailed_ = 0;
}

void TProgress::ClearLabels() {
    objectLabel_.clear();
    elementLabel_.clear();
    if (view_) {
        view_->SetObjectLabel(objectLabel_);
        view_->SetElementLabel(elementLabel_);
    }
    ProcessEvents();
}

} // namespace pelmora::core

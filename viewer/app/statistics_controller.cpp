// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "statistics_controller.h"

#include <QJsonArray>

#include "chip_choice_button.h"
#include "instrument_session.h"
#include "measurement_chips.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

// Keeps the measurement statistics and the chips that show them in step with the live frames and
// the user's choice. Each live frame goes through AddFrame, which counts it unless it was the last
// one added, and then through ShowSoon, which limits how often the chips are redrawn. Changes of
// the choice from the button or a setup file meet in SetOptions, which updates statistics,
// settings, button and chips together. The counted state can be handed to a successor with
// TakeOver.
const char* const kChosenKey = "chosen";
constexpr std::chrono::milliseconds kChipRefresh{100};

}  // namespace

StatisticsController::StatisticsController(InstrumentSession* session, ChipChoiceButton* choice,
                                           MeasurementChips* chips, ViewerSettings* settings, QObject* parent)
    : QObject(parent), choice_(choice), chips_(chips), settings_(settings) {
    // Goes straight to the statistics, since SetOptions would write the choice just read back to
    // the settings.
    if (settings_ != nullptr) state_.statistics.Choose(settings_->Statistics());
    refresh_.setSingleShot(true);
    refresh_.setInterval(kChipRefresh);
    // With the 100 ms interval, frames at 0, 30 and 60 ms show the chips at 0 and once more at 100
    // with all three counted. If nothing is pending at 200 the timer stays stopped, and the next
    // frame shows at once.
    connect(&refresh_, &QTimer::timeout, this, [this] {
        if (!refreshPending_) return;
        refreshPending_ = false;
        ShowReadings();
        refresh_.start();
    });
    // A past frame from the history was counted when it came.
    connect(session, &InstrumentSession::liveFrameArrived, this, &StatisticsController::AddFrame);
    // `this`, not the chips: the chips outlive a language's rebuild.
    connect(session, &InstrumentSession::acquisitionStateChanged, this, [chips](AcquisitionState state) {
        chips->ShowStale(state == AcquisitionState::kOffline);
    });
    // The signal tells of changes only, so the state at the start has to be asked for.
    chips->ShowStale(session->acquisitionState() == AcquisitionState::kOffline);
    connect(choice, &ChipChoiceButton::toggled, this, &StatisticsController::Toggle);
    connect(chips, &MeasurementChips::resetClicked, this, &StatisticsController::Reset);
    choice_->SetChosen(Options());
    ShowReadings();
}

void StatisticsController::SetOptions(const StatisticsOptions& options) {
    state_.statistics.Choose(options);
    if (settings_ != nullptr) settings_->SetStatistics(options);
    choice_->SetChosen(Options());
    ShowReadings();
}

void StatisticsController::Toggle(const ChosenMeasurement& chosen) {
    // A copy, because Options() refers to the statistics' own options, which should change only
    // through SetOptions.
    StatisticsOptions options = Options();
    if (ToggleChosen(options, chosen)) {
        SetOptions(options);
    } else {
        choice_->SetChosen(Options());  // the menu's check goes back
    }
}

void StatisticsController::Reset() {
    // lastAdded is left alone, so the same frame shown again does not enter the fresh statistics.
    state_.statistics.Reset();
    ShowReadings();
}

void StatisticsController::SetReferences(std::function<MeasuredReferences()> references) {
    references_ = std::move(references);
}

void StatisticsController::ReferenceChanged(MeasuredSource reference) {
    state_.statistics.ResetSource(reference);
    ShowReadings();
}

void StatisticsController::TakeOver(const State& earlier) {
    // Brings lastAdded along with the statistics, without which the session's repeated last frame
    // would be counted twice.
    state_ = earlier;
    choice_->SetChosen(Options());
    ShowReadings();
}

// The session shows its last frame again to parts built anew: it was counted.
void StatisticsController::AddFrame(const std::shared_ptr<const ShownFrame>& frame) {
    // Compares pointers, not contents. Holding the shared pointer keeps the frame alive, so a new
    // frame cannot get the same address and be taken for it.
    if (frame != state_.lastAdded) {
        state_.statistics.Add(*frame, references_ ? references_() : MeasuredReferences{});
        state_.lastAdded = frame;
    }
    ShowSoon();
}

void StatisticsController::SetRefreshInterval(std::chrono::milliseconds interval) {
    refresh_.setInterval(interval);
}

void StatisticsController::ShowSoon() {
    // A zero interval bypasses the timer, and every frame shows at once.
    if (refresh_.interval() == 0) {
        ShowReadings();
    } else if (refresh_.isActive()) {
        refreshPending_ = true;
    } else {
        ShowReadings();
        refresh_.start();
    }
}

void StatisticsController::ShowReadings() {
    chips_->Show(state_.statistics.readings());
}

QJsonObject StatisticsController::SaveSetup() const {
    QJsonArray chosen;
    for (const std::string& key : KeysOf(Options())) chosen.append(QString::fromStdString(key));
    return QJsonObject{{kChosenKey, chosen}};
}

void StatisticsController::LoadSetup(const QJsonObject& section) {
    const QJsonValue chosen = section.value(kChosenKey);
    // Leaves the choice alone when there is no list, whereas an empty list is passed on as a
    // choice of nothing.
    if (!chosen.isArray()) return;
    std::vector<std::string> keys;
    for (const QJsonValue& key : chosen.toArray()) {
        if (key.isString()) keys.push_back(key.toString().toStdString());
    }
    SetOptions(OptionsOfKeys(keys));
}

}  // namespace qvscope

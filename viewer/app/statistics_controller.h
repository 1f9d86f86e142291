// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The chips under the screen: what is chosen (from the measurement dock,
// kept in the settings and in a setup file), each frame's values added to
// their statistics once however often the frame is shown again, and the
// reset. The chips are greyed while no instrument answers. Their texts
// follow the frames at most ten times a second, as a bench scope's readouts:
// faster they cannot be read, and relaying eight chips cost the UI thread
// half a millisecond a frame.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include "measurement_statistics.h"

namespace qvscope {

class ChipChoiceButton;
class InstrumentSession;
class MeasurementChips;
class ViewerSettings;
struct ShownFrame;

class StatisticsController : public QObject {
    Q_OBJECT
public:
    // What a controller built anew (in another language) takes over.
    struct State {
        MeasurementStatistics statistics;
        std::shared_ptr<const ShownFrame> lastAdded;
    };

    // `settings` (may be null) gives the choice at the start and keeps each change.
    StatisticsController(InstrumentSession* session, ChipChoiceButton* choice, MeasurementChips* chips,
                         ViewerSettings* settings, QObject* parent = nullptr);

    const StatisticsOptions& Options() const { return state_.statistics.options(); }
    void SetOptions(const StatisticsOptions& options);
    void Toggle(const ChosenMeasurement& chosen);
    void Reset();
    // R1..R4 as their owner holds them with each frame; empty until set.
    void SetReferences(std::function<MeasuredReferences()> references);
    // When a reference is taken, loaded or cleared.
    void ReferenceChanged(MeasuredSource reference);

    // How often the chips' texts follow the frames; zero: with every frame.
    void SetRefreshInterval(std::chrono::milliseconds interval);

    const State& state() const { return state_; }
    void TakeOver(const State& earlier);

    // {"chosen": ["CH1:frequency", ...]}; an unknown key is left out, a
    // missing or malformed list keeps the choice.
    QJsonObject SaveSetup() const;
    void LoadSetup(const QJsonObject& section);

private:
    void AddFrame(const std::shared_ptr<const ShownFrame>& frame);
    void ShowReadings();
    // Now, or when the refresh interval since the last showing has passed.
    void ShowSoon();

    ChipChoiceButton* choice_;
    MeasurementChips* chips_;
    ViewerSettings* settings_;
    std::function<MeasuredReferences()> references_;
    State state_;
    QTimer refresh_;
    bool refreshPending_ = false;
};

}  // namespace qvscope

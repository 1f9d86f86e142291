// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The frames qvscope's drawing benchmarks draw: both channels on at 500
// ns/div and 500 mV/div, `points` a channel spread over the ten divisions,
// each point's volts from `volts(channel, i, phase)`, where phase runs
// through five periods over the record.
#pragma once

#include <cstddef>
#include <memory>
#include <numbers>

#include "shown_frame.h"

namespace qv::bench {

template <typename Volts>
std::shared_ptr<qvscope::ShownFrame> ScreenFillingFrame(int points, Volts volts) {
    auto frame = std::make_shared<qvscope::ShownFrame>();
    qv::client::ScopeSettings& settings = frame->settings;
    settings.on = {true, true};
    settings.timeIndex = 6;  // 500 ns/div
    settings.triggerFraction = 0.5;
    for (int c = 0; c < 2; ++c) settings.scale[c] = qv::client::ChannelScale{5, 128, 0};
    const double span = 10 * qv::client::SecondsPerDivision(settings.timeIndex);
    for (int c = 1; c <= 2; ++c) {
        qvscope::ShownTrace trace;
        trace.channel = c;
        trace.scale = settings.scale[c - 1];
        trace.interval = span / points;
        trace.firstTime = -span / 2;
        trace.volts.resize(static_cast<std::size_t>(points));
        for (int i = 0; i < points; ++i) {
            trace.volts[i] = static_cast<float>(volts(c, i, 2 * std::numbers::pi * 5 * i / points));
        }
        frame->traces.push_back(std::move(trace));
    }
    return frame;
}

}  // namespace qv::bench

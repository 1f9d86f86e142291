// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Drawing one frame on qvscope's screen: two channels of 73,728 points each
// (the longest record interpolation gives) into a 1600 x 1000 image, through
// min/max decimation per pixel column, next to drawing every point as a
// polyline. The goal is at most 2 ms per frame for the decimated drawing.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <numbers>

#include "scope_painter.h"

namespace {

constexpr int kPoints = 73728;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// A square wave with noise on CH1 and a sine on CH2, filling the screen.
std::shared_ptr<qvscope::ShownFrame> LongFrame() {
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
        trace.interval = span / kPoints;
        trace.firstTime = -span / 2;
        trace.volts.resize(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const double phase = 2 * std::numbers::pi * 5 * i / kPoints;
            const double noise = 0.05 * std::sin(i * 12.9898);
            trace.volts[i] = static_cast<float>(c == 1 ? (std::sin(phase) > 0 ? 1.0 : -1.0) + noise : 0.5 * std::sin(phase));
        }
        frame->traces.push_back(std::move(trace));
    }
    return frame;
}

void BM_DrawDecimated(benchmark::State& state) {
    const auto frame = LongFrame();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const qvscope::ScreenLayout layout = qvscope::LayoutScreen(image.rect(), frame.get());
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        qvscope::PaintTraces(painter, layout, *frame);
    }
    state.counters["points"] = 2.0 * kPoints;
}
BENCHMARK(BM_DrawDecimated)->Unit(benchmark::kMillisecond);

void BM_DrawEveryPoint(benchmark::State& state) {
    const auto frame = LongFrame();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const qvscope::ScreenLayout layout = qvscope::LayoutScreen(image.rect(), frame.get());
    const qvscope::ScreenMapping& m = layout.mapping;
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setClipRect(layout.screen);
        for (const qvscope::ShownTrace& trace : frame->traces) {
            std::vector<QPointF> points(trace.volts.size());
            for (std::size_t i = 0; i < points.size(); ++i) {
                points[i] = QPointF(layout.screen.left() + m.XOfTime(trace.firstTime + i * trace.interval),
                                    layout.screen.top() + m.YOfVolts(trace.volts[i], trace.scale));
            }
            painter.setPen(QPen(Qt::yellow, 1));
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
    }
    state.counters["points"] = 2.0 * kPoints;
}
BENCHMARK(BM_DrawEveryPoint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

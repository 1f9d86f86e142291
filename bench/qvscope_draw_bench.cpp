// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Drawing one frame on qvscope's screen: two channels of 73,728 points each
// (the longest record interpolation gives) into a 1600 x 1000 image, through
// min/max decimation per pixel column, next to drawing every point as a
// polyline. The goal is at most 2 ms per frame for the decimated drawing.
// Then the UI thread's time for a frame as read (1200 points a channel)
// against time, in XY (1200 dots) and in roll (the full record of the
// screen), and the processor's time for a roll frame and for a fast frame
// the viewer stretches. Then the frame history's memory per frame at the
// record lengths a frame has, the drawing of a zoomed screen, and a frame as read with the four
// references under it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

#include <QVHardDll.h>

#include "frame_history.h"
#include "frame_processor.h"
#include "qvscope_bench_frames.h"
#include "scope_painter.h"

namespace {

constexpr int kPoints = 73728;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// A square wave with noise on CH1 and a sine on CH2, filling the screen.
std::shared_ptr<qvscope::ShownFrame> LongFrame() {
    return qv::bench::ScreenFillingFrame(kPoints, [](int channel, int i, double phase) {
        const double noise = 0.05 * std::sin(i * 12.9898);
        return channel == 1 ? (std::sin(phase) > 0 ? 1.0 : -1.0) + noise : 0.5 * std::sin(phase);
    });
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

// A frame as read at `timeIndex` in `format`: CH1 a sine, CH2 the same
// sine a quarter period later (a circle in XY), 1200 points each.
qvscope::RawFrame FrameAsRead() {
    qvscope::RawFrame raw;
    for (int c = 0; c < 2; ++c) {
        raw.samples[c].resize(QV_FRAME_LENGTH);
        for (int i = 0; i < QV_FRAME_LENGTH; ++i) {
            const double phase = 2 * std::numbers::pi * 3 * i / QV_FRAME_LENGTH + (c == 1 ? std::numbers::pi / 2 : 0.0);
            raw.samples[c][i] = static_cast<std::int16_t>(std::lround(127 + 80 * std::sin(phase)));
        }
    }
    return raw;
}

qv::client::ScopeSettings SettingsFor(int timeIndex, int format) {
    qv::client::ScopeSettings settings;
    settings.on = {true, true};
    for (int c = 0; c < 2; ++c) settings.scale[c] = qv::client::ChannelScale{5, 128, 0};
    settings.timeIndex = timeIndex;
    settings.triggerLevel = 128;
    settings.ytFormat = format;
    return settings;
}

// Roll at 200 ms/div with its record full: frames 200 ms apart on a fake clock.
struct RollFixture {
    std::chrono::steady_clock::time_point now{};
    qvscope::FrameProcessor processor{[this] { return now; }};
    qvscope::RawFrame raw = FrameAsRead();
    qv::client::ScopeSettings settings = SettingsFor(23, QV_FORMAT_ROLL);

    qvscope::ShownFrame Next() {
        now += std::chrono::milliseconds(200);
        return processor.Process(raw, settings, {});
    }
};

void DrawFrame(benchmark::State& state, const qvscope::ShownFrame& frame) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const qvscope::ScreenLayout layout = qvscope::LayoutScreen(image.rect(), &frame);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        qvscope::PaintTraces(painter, layout, frame);
    }
}

void BM_DrawYtFrameAsRead(benchmark::State& state) {
    qvscope::FrameProcessor processor;
    DrawFrame(state, processor.Process(FrameAsRead(), SettingsFor(12, QV_FORMAT_YT), {}));
}
BENCHMARK(BM_DrawYtFrameAsRead)->Unit(benchmark::kMillisecond);

void BM_DrawXy(benchmark::State& state) {
    qvscope::FrameProcessor processor;
    const qvscope::ShownFrame frame = processor.Process(FrameAsRead(), SettingsFor(12, QV_FORMAT_XY), {});
    if (frame.view != qvscope::ScreenView::kXy) state.SkipWithError("not drawn in XY");
    DrawFrame(state, frame);
}
BENCHMARK(BM_DrawXy)->Unit(benchmark::kMillisecond);

void BM_DrawRoll(benchmark::State& state) {
    RollFixture roll;
    qvscope::ShownFrame frame;
    for (int k = 0; k <= qvscope::kDivisionsX; ++k) frame = roll.Next();
    if (frame.view != qvscope::ScreenView::kRoll || frame.traces[0].volts.size() != 1000) {
        state.SkipWithError("the roll record is not full");
    }
    DrawFrame(state, frame);
}
BENCHMARK(BM_DrawRoll)->Unit(benchmark::kMillisecond);

// Not the UI thread's: the processor thread's share of a roll frame.
void BM_ProcessRollFrame(benchmark::State& state) {
    RollFixture roll;
    for (auto _ : state) benchmark::DoNotOptimize(roll.Next());
}
BENCHMARK(BM_ProcessRollFrame)->Unit(benchmark::kMicrosecond);

// Also the processor thread's: a 5 ns/div frame with the trigger's channel
// off, stretched by 80 in each method (0 step, 1 linear, 2 sin(x)/x).
void BM_ProcessSampledFastFrame(benchmark::State& state) {
    qvscope::FrameProcessor processor;
    qv::client::ScopeSettings settings = SettingsFor(0, QV_FORMAT_YT);
    settings.on = {false, true};
    qvscope::ProcessingOptions options;
    options.method = static_cast<qvscope::InterpolationMethod>(state.range(0));
    const qvscope::RawFrame raw = FrameAsRead();
    for (auto _ : state) benchmark::DoNotOptimize(processor.Process(raw, settings, options));
}
BENCHMARK(BM_ProcessSampledFastFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The history's bytes for a frame of `range(0)` points a channel, both on,
// and the frames the default 256 MiB then holds: the time is a Record's.
void BM_HistoryRecord(benchmark::State& state) {
    const auto points = static_cast<std::size_t>(state.range(0));
    auto frame = std::make_shared<qvscope::ShownFrame>();
    for (int c = 1; c <= 2; ++c) {
        qvscope::ShownTrace trace;
        trace.channel = c;
        trace.volts.assign(points, 0.0f);
        frame->traces.push_back(std::move(trace));
    }
    qvscope::FrameHistory history;
    for (auto _ : state) history.Record(frame);
    const double bytes = static_cast<double>(qvscope::FrameBytes(*frame));
    state.counters["bytes_per_frame"] = bytes;
    state.counters["frames_in_budget"] =
        std::min(static_cast<double>(qvscope::kDefaultHistoryFrames), std::floor(qvscope::kDefaultHistoryBytes / bytes));
}
BENCHMARK(BM_HistoryRecord)->Arg(QV_FRAME_LENGTH)->Arg(kPoints)->Unit(benchmark::kMicrosecond);

// The 73,728-point frame zoomed across by range(0), about the middle, into
// 1600 x 1000; from 1000 the samples are dots.
void BM_DrawZoomed(benchmark::State& state) {
    const auto frame = LongFrame();
    frame->sampleRate = kPoints / (10 * qv::client::SecondsPerDivision(frame->settings.timeIndex));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const qvscope::ViewWindow window = qvscope::ZoomedAcross({}, static_cast<double>(state.range(0)), 0.5);
    const qvscope::ScreenLayout layout = qvscope::LayoutScreen(image.rect(), frame.get(), window);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        qvscope::PaintTraces(painter, layout, *frame);
    }
    state.counters["dots"] = qvscope::SamplesShownAsDots(layout, *frame) ? 1 : 0;
}
BENCHMARK(BM_DrawZoomed)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// A frame as read with the four references R1-R4 (each a 1200-point trace)
// drawn under it: what the references add to a frame's painting.
void BM_DrawYtFrameWithFourReferences(benchmark::State& state) {
    qvscope::FrameProcessor processor;
    const qvscope::ShownFrame frame = processor.Process(FrameAsRead(), SettingsFor(12, QV_FORMAT_YT), {});
    qvscope::ReferenceTraces references;
    for (int slot = 0; slot < qvscope::kReferenceCount; ++slot) {
        std::optional<qvscope::ReferenceTrace> reference = qvscope::ReferenceOf(frame, 1 + slot % 2);
        reference->scale.zeroCode += 20 * slot;  // apart on the screen
        references.traces[slot] = std::move(reference);
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const qvscope::ScreenLayout layout = qvscope::LayoutScreen(image.rect(), &frame);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        qvscope::PaintReferences(painter, layout, frame, references);
        qvscope::PaintTraces(painter, layout, frame);
    }
}
BENCHMARK(BM_DrawYtFrameWithFourReferences)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

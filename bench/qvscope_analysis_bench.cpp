// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The cost per frame of qvscope's analyses at a 1600 x 1000 screen, with the
// records the window shows: 1,200 points a channel (a frame as read) and
// 73,728 (the longest interpolation gives). Each case takes its frames from
// one FrameStream (two channels, a square and a sine, with noise that
// differs from frame to frame, as a live signal's) and, for the UI thread,
// paints into one AnalysisScreen as the live view does: the empty screen,
// what the analysis adds, the traces. A new analysis is a new case over the
// same two.
//
//   BM_UiPlainFrame          the UI thread without any analysis: the baseline
//   BM_UiPersistence         persistence on (add the frame, fade, grade, paint the picture, the traces over it)
//   BM_UiEnvelopeFrame       a frame of the Envelope mode: its band and the traces
//   BM_UiPersistenceEnvelope both together
//   BM_WorkerAveraging       the worker's share of Average / Envelope over 64 frames
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "frame_averager.h"
#include "persistence_layer.h"
#include "qvscope_bench_frames.h"
#include "scope_painter.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kFramesInStream = 16;
constexpr int kAveragedFrames = 64;

// Frames of `points` a channel at 500 ns/div over the ten divisions: CH1 a
// square of five periods, CH2 a sine, each with noise of its own, so that
// the persistence picture and the average see a live signal.
class FrameStream {
public:
    explicit FrameStream(int points) {
        for (int k = 0; k < kFramesInStream; ++k) frames_.push_back(Make(points, k));
    }
    // The next of the stream's frames, as the session hands it on.
    const std::shared_ptr<const qvscope::ShownFrame>& Next() { return frames_[next_++ % frames_.size()]; }
    const qvscope::ShownFrame& First() const { return *frames_.front(); }

private:
    static std::shared_ptr<const qvscope::ShownFrame> Make(int points, int seed) {
        unsigned noise = 2654435761u * static_cast<unsigned>(seed + 1);
        return qv::bench::ScreenFillingFrame(points, [&noise](int channel, int, double phase) {
            noise = noise * 1103515245u + 12345u;
            const double jitter = 0.08 * (static_cast<int>((noise >> 16) % 201) - 100) / 100.0;
            const double wave = channel == 1 ? (std::sin(phase) > 0 ? 1.0 : -1.0) : 0.8 * std::sin(phase);
            return wave + jitter;
        });
    }

    std::vector<std::shared_ptr<const qvscope::ShownFrame>> frames_;
    std::size_t next_ = 0;
};

// The live view's drawing of a frame: the empty screen (kept as an image,
// copied whole), then `under` (what an analysis paints beneath the traces),
// the traces and the markers.
struct AnalysisScreen {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QImage empty{kWidth, kHeight, QImage::Format_RGB32};
    qvscope::ScreenLayout layout;

    explicit AnalysisScreen(const qvscope::ShownFrame& frame) : layout(qvscope::LayoutScreen(image.rect(), &frame)) {
        QPainter painter(&empty);
        qvscope::PaintEmptyScreen(painter, empty.rect());
    }
    template <typename Under>
    void Paint(const qvscope::ShownFrame& frame, Under&& under) {
        QPainter painter(&image);
        painter.drawImage(0, 0, empty);
        under(painter);
        qvscope::PaintFrameOverScreen(painter, image.rect(), &frame, qvscope::DisplayState{}, QRegion(image.rect()));
    }
};

// The frames of the Envelope mode: each of the stream's with the band of
// the last `kAveragedFrames`.
std::vector<std::shared_ptr<const qvscope::ShownFrame>> EnvelopeFrames(int points) {
    FrameStream stream(points);
    qvscope::FrameAverager averager;
    std::vector<std::shared_ptr<const qvscope::ShownFrame>> frames;
    for (int k = 0; k < kFramesInStream; ++k) {
        auto frame = std::make_shared<qvscope::ShownFrame>(*stream.Next());
        averager.Apply(frame->traces, frame->settings, 0, {qvscope::AcquisitionMode::kEnvelope, kAveragedFrames});
        frames.push_back(std::move(frame));
    }
    return frames;
}

// The share of the map's blocks that hold hits: what fading and grading read.
double HeldBlocks(const qvscope::PersistenceMap& map) {
    int held = 0;
    for (int y = map.firstRow(); y < map.endRow(); ++y) {
        for (int block = 0; block < map.blocksPerRow(); ++block) held += map.Occupied(y, block) ? 1 : 0;
    }
    return double(held) / (double(map.blocksPerRow()) * map.height());
}

void Label(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + " points a channel, " + std::to_string(kWidth) + " x " +
                   std::to_string(kHeight));
}

void BM_UiPlainFrame(benchmark::State& state) {
    FrameStream stream(static_cast<int>(state.range(0)));
    AnalysisScreen screen(stream.First());
    for (auto _ : state) screen.Paint(*stream.Next(), [](QPainter&) {});
    Label(state);
}
BENCHMARK(BM_UiPlainFrame)->Arg(1200)->Arg(73728)->Unit(benchmark::kMillisecond);

// Frames 16 ms apart on a fake clock, fading by a second's decay; the map
// starts full (a second of frames) as a running screen's is.
void BM_UiPersistence(benchmark::State& state) {
    FrameStream stream(static_cast<int>(state.range(0)));
    AnalysisScreen screen(stream.First());
    qvscope::PersistenceMap::Clock::time_point now{};
    qvscope::PersistenceLayer persistence;
    persistence.SetClock([&now] { return now; });
    persistence.SetOptions({qvscope::PersistenceMode::kDecay, 1.0});
    const auto step = [&] {
        now += std::chrono::milliseconds(16);
        const auto& frame = stream.Next();
        persistence.Add(frame, screen.layout);
        screen.Paint(*frame, [&](QPainter& painter) { persistence.Paint(painter, screen.layout.screen); });
    };
    for (int k = 0; k < 60; ++k) step();
    for (auto _ : state) step();
    Label(state);
    state.counters["heldBlocks%"] = 100.0 * HeldBlocks(persistence.map());
}
BENCHMARK(BM_UiPersistence)->Arg(1200)->Arg(73728)->Unit(benchmark::kMillisecond);

void BM_UiEnvelopeFrame(benchmark::State& state) {
    const auto frames = EnvelopeFrames(static_cast<int>(state.range(0)));
    AnalysisScreen screen(*frames.front());
    std::size_t next = 0;
    for (auto _ : state) screen.Paint(*frames[next++ % frames.size()], [](QPainter&) {});
    Label(state);
}
BENCHMARK(BM_UiEnvelopeFrame)->Arg(1200)->Arg(73728)->Unit(benchmark::kMillisecond);

void BM_UiPersistenceEnvelope(benchmark::State& state) {
    const auto frames = EnvelopeFrames(static_cast<int>(state.range(0)));
    AnalysisScreen screen(*frames.front());
    qvscope::PersistenceMap::Clock::time_point now{};
    qvscope::PersistenceLayer persistence;
    persistence.SetClock([&now] { return now; });
    persistence.SetOptions({qvscope::PersistenceMode::kDecay, 1.0});
    std::size_t next = 0;
    const auto step = [&] {
        now += std::chrono::milliseconds(16);
        const auto& frame = frames[next++ % frames.size()];
        persistence.Add(frame, screen.layout);
        screen.Paint(*frame, [&](QPainter& painter) { persistence.Paint(painter, screen.layout.screen); });
    };
    for (int k = 0; k < 60; ++k) step();
    for (auto _ : state) step();
    Label(state);
}
BENCHMARK(BM_UiPersistenceEnvelope)->Arg(1200)->Arg(73728)->Unit(benchmark::kMillisecond);

// Not the UI thread's: the worker's averaging of each frame's two traces,
// with its window of 64 frames full. Second argument: 1 Average, 2 Envelope.
void BM_WorkerAveraging(benchmark::State& state) {
    FrameStream stream(static_cast<int>(state.range(0)));
    qvscope::FrameAverager averager;
    const qvscope::AveragingOptions options{static_cast<qvscope::AcquisitionMode>(state.range(1)), kAveragedFrames};
    std::vector<qvscope::ShownTrace> traces;
    const auto step = [&] {
        const qvscope::ShownFrame& frame = *stream.Next();
        traces = frame.traces;
        return averager.Apply(traces, frame.settings, 0, options);
    };
    for (int k = 0; k < kAveragedFrames; ++k) step();
    for (auto _ : state) benchmark::DoNotOptimize(step());
    state.SetLabel(std::string(state.range(1) == 1 ? "average" : "envelope") + " of " +
                   std::to_string(kAveragedFrames) + ", " + std::to_string(state.range(0)) + " points a channel");
}
BENCHMARK(BM_WorkerAveraging)->ArgsProduct({{1200, 73728}, {1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The screen's texts need a font database, so a GUI application (offscreen).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

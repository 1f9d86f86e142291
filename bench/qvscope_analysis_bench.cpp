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
//   BM_UiAllAnalyses         the UI thread with everything on at once (persistence, Average 16, the FFT of
//                            three sources, UART decoding, 8 chips, the history): the budget of 4 ms a frame
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "decode_panel.h"
#include "decode_rows_view.h"
#include "decode_table.h"
#include "fft_view.h"
#include "frame_averager.h"
#include "frame_decode_worker.h"
#include "frame_history.h"
#include "frame_ffts.h"
#include "measurement_chips.h"
#include "measurement_statistics.h"
#include "persistence_layer.h"
#include "qvscope_bench_frames.h"
#include "scope_painter.h"
#include "scope_view.h"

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
// with its window full. Second argument: 1 Average, 2 Envelope; third: the frames averaged.
void BM_WorkerAveraging(benchmark::State& state) {
    FrameStream stream(static_cast<int>(state.range(0)));
    qvscope::FrameAverager averager;
    const int averaged = static_cast<int>(state.range(2));
    const qvscope::AveragingOptions options{static_cast<qvscope::AcquisitionMode>(state.range(1)), averaged};
    std::vector<qvscope::ShownTrace> traces;
    const auto step = [&] {
        const qvscope::ShownFrame& frame = *stream.Next();
        traces = frame.traces;
        return averager.Apply(traces, frame.settings, 0, options);
    };
    for (int k = 0; k < averaged; ++k) step();
    for (auto _ : state) benchmark::DoNotOptimize(step());
    state.SetLabel(std::string(state.range(1) == 1 ? "average" : "envelope") + " of " +
                   std::to_string(averaged) + ", " + std::to_string(state.range(0)) + " points a channel");
}
BENCHMARK(BM_WorkerAveraging)->ArgsProduct({{1200, 73728}, {1, 2}, {16, kAveragedFrames}})->Unit(benchmark::kMillisecond);

// The frames as the worker hands them on with everything on: averaged (Average
// 16), with the FFT of CH1, CH2 and their difference (Hann, 16 averages),
// and the decoding of CH1, here a UART line at 12.5 MBd sending "HELLO" over
// the record. All of it the worker's and the decode thread's, made here once.
struct AnalysedFrame {
    std::shared_ptr<const qvscope::ShownFrame> frame;
    std::shared_ptr<const qvscope::FrameDecoding> decoding;
};

qvscope::FftOptions ThreeSpectra() {
    qvscope::FftOptions options;
    options.sources = {true, true, true};
    options.averages = 16;
    options.peaks = 5;
    return options;
}

constexpr double kBitSeconds = 80e-9;

qv::decode::DecodeConfig FastUart() {
    qv::decode::DecodeConfig config;
    config.uart.baudRate = static_cast<int>(1.0 / kBitSeconds);
    config.levels[0].thresholdV = 0.0;  // the line swings about 0 V
    return config;
}

// The UART line of "HELLO", 8N1, a character every ten bits after ten idle
// ones (what the decoder takes for the line at rest, to start in step).
void SendHello(qvscope::ShownTrace& trace) {
    constexpr char kText[] = "HELLO";
    for (std::size_t i = 0; i < trace.volts.size(); ++i) {
        const auto bit = static_cast<std::size_t>(static_cast<double>(i) * trace.interval / kBitSeconds);
        const std::size_t character = bit / 10 - 1;
        const std::size_t place = bit % 10;
        bool high = true;
        if (bit >= 10 && character < sizeof kText - 1 && place < 9) {
            high = place != 0 && ((kText[character] >> (place - 1)) & 1) != 0;
        }
        trace.volts[i] += high ? 1.0f : -1.0f;
    }
}

std::vector<AnalysedFrame> AnalysedFrames(int points) {
    FrameStream stream(points);
    qvscope::FrameAverager averager;
    qvscope::FrameFfts spectra;
    const qvscope::AveragingOptions averaging{qvscope::AcquisitionMode::kAverage, 16};
    qv::client::MeasurementRow row;
    row.fill(1.0);
    std::vector<AnalysedFrame> frames;
    for (int k = 0; k < 16 + kFramesInStream; ++k) {
        auto frame = std::make_shared<qvscope::ShownFrame>(*stream.Next());
        frame->number = static_cast<std::uint64_t>(k + 1);
        frame->measurements = {row, row};
        for (float& volts : frame->traces[0].volts) volts = volts > 0.0f ? volts - 1.0f : volts + 1.0f;  // the noise
        SendHello(frame->traces[0]);
        averager.Apply(frame->traces, frame->settings, 0, averaging);
        qvscope::SpectrumSources sources;
        for (int c = 0; c < 2; ++c) {
            sources.values[c].assign(frame->traces[c].volts.begin(), frame->traces[c].volts.end());
        }
        for (std::size_t i = 0; i < sources.values[0].size(); ++i) {
            sources.values[2].push_back(sources.values[0][i] - sources.values[1][i]);
        }
        frame->fft = spectra.Analyse(sources, 1.0 / frame->traces[0].interval, frame->settings, ThreeSpectra());
        if (k < 16) continue;  // the average and the spectra's average fill first
        auto decoding = std::make_shared<qvscope::FrameDecoding>(qvscope::DecodeShownFrame(*frame, FastUart()));
        frames.push_back({std::move(frame), std::move(decoding)});
    }
    return frames;
}

qvscope::StatisticsOptions EightChips() {
    using qv::client::MeasurementId;
    using qvscope::MeasuredSource;
    qvscope::StatisticsOptions options;
    options.chosen = {{MeasuredSource::kChannel1, MeasurementId::kFrequency},
                      {MeasuredSource::kChannel1, MeasurementId::kPeakToPeak},
                      {MeasuredSource::kChannel1, MeasurementId::kRiseTime},
                      {MeasuredSource::kChannel1, MeasurementId::kPositiveDuty},
                      {MeasuredSource::kChannel2, MeasurementId::kRms},
                      {MeasuredSource::kChannel2, MeasurementId::kPeriod},
                      {MeasuredSource::kChannel2, MeasurementId::kMaximum},
                      {MeasuredSource::kChannel2, MeasurementId::kStandardDeviation}};
    return options;
}

// The window's parts that take a frame, each at the size it has beside the
// others on a large monitor, drawn into images of their own as the window's
// backing store would be; the decode panel, shown, painted by Qt as it is
// in the window.
struct AllAnalysesWindow {
    qvscope::ScopeView scope;
    qvscope::DecodeRowsView rows{&scope};
    qvscope::FftView fft;
    qvscope::MeasurementChips chips;
    qvscope::DecodePanel decodePanel;
    qvscope::MeasurementStatistics statistics;
    qvscope::FrameHistory history;
    QImage scopeImage{kWidth, kHeight, QImage::Format_RGB32};
    QImage fftImage{800, 400, QImage::Format_RGB32};
    QImage chipsImage{kWidth, 60, QImage::Format_RGB32};
    QImage rowsImage;
    qvscope::PersistenceMap::Clock::time_point now{};
    qvscope::PersistenceMap::Clock::time_point chipsShown{};
    static constexpr std::chrono::milliseconds kChipRefresh{100};

    AllAnalysesWindow() {
        scope.resize(kWidth, kHeight);
        scope.persistence().SetClock([this] { return now; });
        scope.persistence().SetOptions({qvscope::PersistenceMode::kDecay, 1.0});
        fft.resize(fftImage.size());
        fft.SetOptions(ThreeSpectra());
        chips.resize(chipsImage.size());
        decodePanel.resize(360, 600);
        // Its dock open: a hidden panel's table is not filled.
        decodePanel.show();
        statistics.Choose(EightChips());
    }

    // Milliseconds of each part, summed over the frames shown.
    struct Split {
        double screen = 0, fft = 0, decode = 0, chips = 0, history = 0;
    };

    void Show(const AnalysedFrame& analysed, Split& split) {
        using Clock = std::chrono::steady_clock;
        const auto since = [](Clock::time_point start) {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        now += std::chrono::milliseconds(16);
        auto start = Clock::now();
        scope.ShowFrame(analysed.frame);
        scope.render(&scopeImage);
        split.screen += since(start);

        start = Clock::now();
        fft.ShowFrame(analysed.frame);
        fft.render(&fftImage);
        split.fft += since(start);

        // The decoding as it comes back from the decode thread (handing the frame
        // over is a pointer swapped under a lock, left out: a second thread
        // decoding beside the precomputed decodings would be another benchmark).
        start = Clock::now();
        rows.ShowDecoding(analysed.decoding);
        rows.resize(kWidth, rows.sizeHint().height());
        if (rowsImage.size() != rows.size()) rowsImage = QImage(rows.size(), QImage::Format_RGB32);
        rows.render(&rowsImage);
        decodePanel.ShowItems(qvscope::DecodeTableRows(*analysed.decoding), {});
        // Shown, the panel is painted by Qt itself, as in the window: again only
        // where what it shows changed.
        QCoreApplication::processEvents();
        split.decode += since(start);

        // Every frame counted, the chips shown anew at most every 100 ms as the
        // window's refresh does (one frame in six or seven at this rate).
        start = Clock::now();
        statistics.Add(*analysed.frame);
        if (now - chipsShown >= kChipRefresh) {
            chipsShown = now;
            chips.Show(statistics.readings());
            chips.render(&chipsImage);
        }
        split.chips += since(start);

        start = Clock::now();
        history.Record(analysed.frame);
        split.history += since(start);
    }
};

// Every frame shown with each part drawn as the window draws it, at 16 ms a
// frame (the chips at most every 100 ms). Counters: each part's milliseconds
// a frame, the chips' averaged over the frames.
void BM_UiAllAnalyses(benchmark::State& state) {
    const auto frames = AnalysedFrames(static_cast<int>(state.range(0)));
    AllAnalysesWindow window;
    AllAnalysesWindow::Split split;
    std::size_t next = 0;
    for (int k = 0; k < 60; ++k) window.Show(frames[next++ % frames.size()], split);  // a running screen's map
    split = {};
    for (auto _ : state) window.Show(frames[next++ % frames.size()], split);
    Label(state);
    const double shown = static_cast<double>(state.iterations());
    state.counters["screen_ms"] = split.screen / shown;
    state.counters["fft_ms"] = split.fft / shown;
    state.counters["decode_ms"] = split.decode / shown;
    state.counters["chips_ms"] = split.chips / shown;
    state.counters["history_ms"] = split.history / shown;
    state.counters["items"] = static_cast<double>(frames.front().decoding->result.items.size());
}
BENCHMARK(BM_UiAllAnalyses)->Arg(1200)->Arg(73728)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The screen's texts need a font database, and the combined case widgets (offscreen).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

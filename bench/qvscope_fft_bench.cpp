// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT's cost per frame: on the acquisition worker, the spectra of CH1,
// CH2 and math of a frame as read (1200 points a source; Hann; averaged over
// 1 and over 256 frames), and of a long record (73,728 points a source)
// averaged over 256 frames; on the UI thread, the band, the axis and five
// peaks of each source found and the three spectra drawn into a 1600 x 1000
// image, image clear included.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

#include "fft_view.h"
#include "frame_ffts.h"

namespace {

constexpr std::size_t kPoints = 1200;
constexpr double kRate = 100e6;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

qvscope::SpectrumSources Sources(std::size_t points = kPoints) {
    qvscope::SpectrumSources sources;
    for (std::size_t s = 0; s < sources.values.size(); ++s) {
        sources.values[s].resize(points);
        for (std::size_t i = 0; i < points; ++i) {
            const double noise = 0.01 * std::sin(double(i) * 12.9898 + double(s));
            sources.values[s][i] = std::sin(2 * std::numbers::pi * 3.0 * double(s + 1) * double(i) / double(points)) + noise;
        }
    }
    return sources;
}

qvscope::FftOptions AllSources(int averages) {
    qvscope::FftOptions options;
    options.sources = {true, true, true};
    options.averages = averages;
    options.peaks = 5;
    return options;
}

void BM_FftSpectraOfThreeSources(benchmark::State& state) {
    const qvscope::SpectrumSources sources = Sources(static_cast<std::size_t>(state.range(1)));
    const qvscope::FftOptions options = AllSources(static_cast<int>(state.range(0)));
    qv::client::ScopeSettings scope;
    scope.on = {true, true};
    qvscope::FrameFfts spectra;
    for (int i = 0; i < options.averages; ++i) spectra.Analyse(sources, kRate, scope, options);  // a full average
    for (auto _ : state) benchmark::DoNotOptimize(spectra.Analyse(sources, kRate, scope, options));
}
// Arguments: frames averaged, points a source.
BENCHMARK(BM_FftSpectraOfThreeSources)
    ->Args({1, 1200})
    ->Args({256, 1200})
    ->Args({1, 73728})
    ->Args({256, 73728})
    ->Unit(benchmark::kMicrosecond);

void BM_FftPeaksAndDrawing(benchmark::State& state) {
    const qvscope::FftOptions options = AllSources(1);
    qv::client::ScopeSettings scope;
    qvscope::FrameFfts spectra;
    const std::vector<qvscope::FftTrace> traces = spectra.Analyse(Sources(), kRate, scope, options);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        const qvscope::FftPicture picture = qvscope::PictureOf(traces, options);
        QPainter painter(&image);
        qvscope::PaintFft(painter, image.rect(), traces, picture, qvscope::MathUnit::kVolts);
    }
}
BENCHMARK(BM_FftPeaksAndDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT against known tones: the level of a sine in every window on a bin
// and between bins, leakage, the highest peaks, the power average and when
// it starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "fft_analysis.h"
#include "fft_band.h"
#include "fft_peaks.h"
#include "fft_window.h"
#include "frame_ffts.h"
#include "scope_settings_fixture.h"
#include "shown_frame.h"
#include "fft_power_average.h"

namespace qvscope {
namespace {

constexpr std::size_t kPoints = 1200;
constexpr double kRate = 1e6;  // bins of 833 Hz

std::vector<double> Tone(double amplitude, double bin, double phase = 0.3) {
    std::vector<double> values(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        values[i] = amplitude * std::sin(2.0 * std::numbers::pi * bin * double(i) / double(kPoints) + phase);
    }
    return values;
}

double HighestDbv(const FftTrace& trace) {
    return LevelDbv(*std::max_element(trace.rms.begin() + 1, trace.rms.end()));
}

struct WindowCase {
    FftWindow window;
    double scallopingDb;  // the most a tone half-way between bins reads low
    double coherentGain;
    double noiseBandwidthBins;
};

std::string WindowName(const testing::TestParamInfo<WindowCase>& info) {
    constexpr std::array<const char*, kFftWindowCount> kNames{"Rectangular", "Hann", "Hamming", "BlackmanHarris",
                                                              "FlatTop"};
    return kNames[static_cast<std::size_t>(info.param.window)];
}

class FftWindows : public testing::TestWithParam<WindowCase> {};

TEST_P(FftWindows, SineReadsItsRmsOnABinAndWithinTheScallopingBetween) {
    const WindowCase& c = GetParam();
    FftAnalyser analyser;
    const double amplitude = 0.8;
    const double expected = 20.0 * std::log10(amplitude / std::numbers::sqrt2);
    const FftTrace onBin = analyser.Analyse(Tone(amplitude, 100), kRate, c.window, 1);
    ASSERT_EQ(onBin.rms.size(), kPoints / 2 + 1);
    EXPECT_DOUBLE_EQ(onBin.binHz, kRate / kPoints);
    EXPECT_NEAR(LevelDbv(onBin.rms[100]), expected, 1e-4);
    for (const double offset : {0.25, 0.5}) {
        const double level = HighestDbv(analyser.Analyse(Tone(amplitude, 100 + offset), kRate, c.window, 1));
        // Only the flat top's ripple reads above, by a few thousandths of a dB.
        EXPECT_LE(level, expected + 0.005) << offset;
        EXPECT_GE(level, expected - c.scallopingDb) << offset;
    }
    const WindowFigures figures = FiguresOf(WindowCoefficients(c.window, kPoints));
    EXPECT_NEAR(figures.coherentGain, c.coherentGain, 1e-4);
    EXPECT_NEAR(figures.noiseBandwidthBins, c.noiseBandwidthBins, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(EachWindow, FftWindows,
                         testing::Values(WindowCase{FftWindow::kRectangular, 3.93, 1.0, 1.0},
                                         WindowCase{FftWindow::kHann, 1.43, 0.5, 1.5},
                                         WindowCase{FftWindow::kHamming, 1.76, 0.54, 1.3628},
                                         WindowCase{FftWindow::kBlackmanHarris, 0.83, 0.35875, 2.0044},
                                         WindowCase{FftWindow::kFlatTop, 0.01, 0.21557895, 3.7702}),
                         WindowName);

TEST(FftWindowsApart, FlatTopReadsATonesLevelAnywhereBetweenBinsWithinAHundredthOfADecibel) {
    FftAnalyser analyser;
    const double expected = 20.0 * std::log10(1.0 / std::numbers::sqrt2);
    for (double offset = 0.0; offset <= 1.0; offset += 0.05) {
        const double level = HighestDbv(analyser.Analyse(Tone(1.0, 200 + offset), kRate, FftWindow::kFlatTop, 1));
        EXPECT_NEAR(level, expected, 0.01) << offset;
    }
}

TEST(FftWindowsApart, RectangularLeaksFarWhereHannDoesNot) {
    FftAnalyser analyser;
    const std::vector<double> between = Tone(1.0, 100.5);
    const FftTrace rectangular = analyser.Analyse(between, kRate, FftWindow::kRectangular, 1);
    const FftTrace hann = analyser.Analyse(between, kRate, FftWindow::kHann, 1);
    // 20 bins away: the rectangular window's side lobes fall as 1/f, Hann's as 1/f^3.
    const double rectangularDbc = LevelDbv(rectangular.rms[120]) - HighestDbv(rectangular);
    const double hannDbc = LevelDbv(hann.rms[120]) - HighestDbv(hann);
    EXPECT_GT(rectangularDbc, -40.0);
    EXPECT_LT(hannDbc, -75.0);
    // On a bin neither leaks.
    const FftTrace onBin = analyser.Analyse(Tone(1.0, 100), kRate, FftWindow::kRectangular, 1);
    EXPECT_LT(LevelDbv(onBin.rms[120]), -120.0);
}

TEST(FftAnalysis, DcIsTheMeanAndShortRecordsGiveNothing) {
    FftAnalyser analyser;
    const FftTrace dc = analyser.Analyse(std::vector<double>(kPoints, 0.25), kRate, FftWindow::kHann, 2);
    EXPECT_NEAR(dc.rms[0], 0.25, 1e-6);
    EXPECT_EQ(dc.source, 2);
    EXPECT_TRUE(analyser.Analyse(std::vector<double>(8, 1.0), kRate, FftWindow::kHann, 1).rms.empty());
    EXPECT_TRUE(analyser.Analyse(Tone(1.0, 10), 0.0, FftWindow::kHann, 1).rms.empty());
    // Another size after the first: a plan of its own.
    const FftTrace odd = analyser.Analyse(std::vector<double>(601, 0.5), kRate, FftWindow::kRectangular, 1);
    EXPECT_EQ(odd.rms.size(), 301u);
    EXPECT_NEAR(odd.rms[0], 0.5, 1e-6);
}

TEST(FftPeaks, HighestTonesFirstOneEachAndWithinTheBand) {
    std::vector<double> values = Tone(1.0, 100);
    const std::vector<double> second = Tone(0.1, 300.5);
    const std::vector<double> third = Tone(0.01, 450);
    for (std::size_t i = 0; i < kPoints; ++i) values[i] += second[i] + third[i];
    FftAnalyser analyser;
    const FftTrace trace = analyser.Analyse(values, kRate, FftWindow::kHann, 1);
    const int lobe = MainLobeHalfWidthBins(FftWindow::kHann);
    const std::vector<FftPeak> peaks = HighestPeaks(trace.rms, trace.binHz, 0, trace.rms.size() - 1, 5, lobe);
    ASSERT_GE(peaks.size(), 3u);
    EXPECT_EQ(peaks[0].bin, 100u);
    EXPECT_NEAR(peaks[0].hz, 100 * trace.binHz, 0.01 * trace.binHz);
    EXPECT_NEAR(LevelDbv(peaks[0].level), -3.0103, 1e-3);
    // Half-way between bins 300 and 301 the tone is one peak, not two, at
    // the frequency between them.
    EXPECT_TRUE(peaks[1].bin == 300u || peaks[1].bin == 301u);
    EXPECT_NEAR(peaks[1].hz, 300.5 * trace.binHz, 0.05 * trace.binHz);
    EXPECT_EQ(peaks[2].bin, 450u);
    for (std::size_t i = 1; i < peaks.size(); ++i) EXPECT_LE(peaks[i].level, peaks[i - 1].level);
    const std::vector<FftPeak> band = HighestPeaks(trace.rms, trace.binHz, 200, 500, 1, lobe);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_TRUE(band[0].bin == 300u || band[0].bin == 301u);
    EXPECT_TRUE(HighestPeaks(trace.rms, trace.binHz, 0, 600, 0, lobe).empty());
}

TEST(FftPeaks, NeighbouringBinsOfOneLobeAreOnePeak) {
    // A flat-topped lobe with a dip: the dip's far side is within the lobe.
    const std::vector<float> levels{0.0f, 0.1f, 0.9f, 1.0f, 0.95f, 0.97f, 0.2f, 0.0f, 0.5f, 0.1f};
    const std::vector<FftPeak> peaks = HighestPeaks(levels, 10.0, 0, levels.size() - 1, 5, 3);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_EQ(peaks[0].bin, 3u);
    EXPECT_EQ(peaks[1].bin, 8u);
    // Toward its higher neighbour, bin 9, by no more than half a bin.
    EXPECT_GT(peaks[1].hz, 80.0);
    EXPECT_LE(peaks[1].hz, 85.0);
}

TEST(FftPowerAverage, PowerMeanOfTheLastFrames) {
    FftPowerAverage average;
    EXPECT_FLOAT_EQ(average.Add({3.0f}, 2)[0], 3.0f);
    EXPECT_FLOAT_EQ(average.Add({4.0f}, 2)[0], std::sqrt(12.5f));  // (9 + 16) / 2
    EXPECT_FLOAT_EQ(average.Add({0.0f}, 2)[0], std::sqrt(8.0f));   // the 3 has gone: (16 + 0) / 2
    EXPECT_EQ(average.Count(), 2);
    // A spectrum of another size starts again.
    const std::vector<float> other = average.Add({1.0f, 2.0f}, 2);
    EXPECT_EQ(average.Count(), 1);
    EXPECT_FLOAT_EQ(other[1], 2.0f);
}

// The mean of the last `frames` spectra summed afresh, oldest first: what
// the running sum stands for.
std::vector<float> PowerMeanSummedAfresh(const std::vector<std::vector<float>>& spectra, std::size_t end,
                                         std::size_t frames) {
    const std::size_t begin = end > frames ? end - frames : 0;
    std::vector<double> sum(spectra[0].size(), 0.0);
    for (std::size_t f = begin; f < end; ++f) {
        for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += double(spectra[f][k]) * double(spectra[f][k]);
    }
    std::vector<float> mean(sum.size());
    for (std::size_t k = 0; k < sum.size(); ++k) mean[k] = static_cast<float>(std::sqrt(sum[k] / double(end - begin)));
    return mean;
}

TEST(FftPowerAverage, RunningSumKeepsToTheSumFormedAfresh) {
    constexpr std::size_t kFrames = 8;
    // Bins: a steady level with a ripple, a loud tone now and then over a
    // faint floor, a loud tone once and silence after, a level that swings
    // over six decades.
    std::vector<std::vector<float>> spectra;
    for (int f = 0; f < 300; ++f) {
        spectra.push_back({1.0f + 0.001f * float(f % 7), f % 37 == 0 ? 1e3f : 1e-3f, f == 5 ? 1e4f : 0.0f,
                           std::pow(10.0f, float(f % 13) * 0.5f - 3.0f)});
    }
    FftPowerAverage average;
    for (std::size_t f = 0; f < spectra.size(); ++f) {
        const std::vector<float> mean = average.Add(spectra[f], int(kFrames));
        const std::vector<float> expected = PowerMeanSummedAfresh(spectra, f + 1, kFrames);
        // Until the first spectrum leaves, and each time the window has
        // turned over (the sum formed afresh), bit for bit.
        const std::size_t added = f + 1;
        if (added <= kFrames || added % kFrames == 0) {
            EXPECT_EQ(mean, expected) << "frame " << f;
            continue;
        }
        // In between, within the roundings of 2N additions and subtractions
        // of the largest level the bin held since.
        for (std::size_t k = 0; k < mean.size(); ++k) {
            float loudest = 0.0f;
            for (std::size_t g = f + 1 > 2 * kFrames ? f + 1 - 2 * kFrames : 0; g <= f; ++g) {
                loudest = std::max(loudest, spectra[g][k]);
            }
            EXPECT_NEAR(mean[k], expected[k], 1e-6f * loudest + 2e-7f * expected[k]) << "frame " << f << " bin " << k;
        }
    }
}

FftOptions ChannelOneAveragedOverFour() {
    FftOptions options;
    options.sources = {true, false, false};
    options.averages = 4;
    return options;
}

SpectrumSources ChannelOneTone(double bin) {
    SpectrumSources sources;
    sources.values[0] = Tone(1.0, bin);
    return sources;
}

TEST(FrameFfts, OnlyNewRecordsJoinTheAverage) {
    FrameFfts spectra;
    FftOptions options = ChannelOneAveragedOverFour();
    const SpectrumSources tone = ChannelOneTone(100);
    const SpectrumSources other = ChannelOneTone(40);
    qv::client::ScopeSettings scope = TestScopeSettings(12, false);
    std::vector<FftTrace> averaged;
    for (int frame = 0; frame < 3; ++frame) averaged = spectra.Analyse(tone, kRate, scope, options);
    ASSERT_EQ(averaged.size(), 1u);
    for (const SpectrumRecord record : {SpectrumRecord::kReadAgain, SpectrumRecord::kUnshown}) {
        for (int frame = 0; frame < 5; ++frame) {
            const std::vector<FftTrace> traces = spectra.Analyse(other, kRate, scope, options, record);
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_EQ(traces[0].averaged, 3);
            EXPECT_EQ(traces[0].rms, averaged[0].rms);  // handed on as it was
        }
    }
    EXPECT_EQ(spectra.Analyse(tone, kRate, scope, options)[0].averaged, 4);
    // A setting changed on the stopped instrument: the record on screen starts
    // the new average; a record not shown starts none.
    options.window = FftWindow::kFlatTop;
    const std::vector<FftTrace> stopped = spectra.Analyse(other, kRate, scope, options, SpectrumRecord::kReadAgain);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].averaged, 1);
    EXPECT_EQ(spectra.Analyse(tone, kRate, scope, options, SpectrumRecord::kReadAgain)[0].rms, stopped[0].rms);
    options.window = FftWindow::kHann;
    EXPECT_TRUE(spectra.Analyse(other, kRate, scope, options, SpectrumRecord::kUnshown).empty());
    EXPECT_EQ(spectra.Analyse(tone, kRate, scope, options)[0].averaged, 1);
}

TEST(FrameFfts, AverageStartsAgainOnASettingOrOptionChange) {
    FrameFfts spectra;
    FftOptions options = ChannelOneAveragedOverFour();
    SpectrumSources sources = ChannelOneTone(100);
    qv::client::ScopeSettings scope = TestScopeSettings(12, false);
    for (int frame = 1; frame <= 6; ++frame) {
        const std::vector<FftTrace> traces = spectra.Analyse(sources, kRate, scope, options);
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_EQ(traces[0].averaged, std::min(frame, 4));
    }
    scope.running = false;  // stopping keeps it
    EXPECT_EQ(spectra.Analyse(sources, kRate, scope, options)[0].averaged, 4);
    scope.scale[0].voltsIndex += 1;
    EXPECT_EQ(spectra.Analyse(sources, kRate, scope, options)[0].averaged, 1);
    options.window = FftWindow::kFlatTop;
    EXPECT_EQ(spectra.Analyse(sources, kRate, scope, options)[0].averaged, 1);
    options.peaks = 7;  // the view's own choices keep it
    options.spanHz = 1e3;
    EXPECT_EQ(spectra.Analyse(sources, kRate, scope, options)[0].averaged, 2);
    EXPECT_EQ(spectra.Analyse(sources, 2 * kRate, scope, options)[0].averaged, 1);
    EXPECT_EQ(spectra.Analyse(sources, 2 * kRate, scope, options)[0].averaged, 2);
    sources.math = MathOperation::kMultiply;  // the math trace is another signal
    EXPECT_EQ(spectra.Analyse(sources, 2 * kRate, scope, options)[0].averaged, 1);
    options.sources = {true, false, true};  // math chosen but none in the frame
    const std::vector<FftTrace> traces = spectra.Analyse(sources, 2 * kRate, scope, options);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].source, 1);
}

TEST(FftBand, CentreAndSpanKeptWithinHalfTheRate) {
    constexpr double kNyquist = 500e3;
    constexpr double kBin = 1e3;
    const auto expectBand = [](const FftBand& band, double low, double high) {
        EXPECT_DOUBLE_EQ(band.lowHz, low);
        EXPECT_DOUBLE_EQ(band.highHz, high);
    };
    expectBand(ShownBand(0.0, 0.0, kNyquist, kBin), 0.0, kNyquist);           // 0: the whole band
    expectBand(ShownBand(100e3, 1e9, kNyquist, kBin), 0.0, kNyquist);         // wider than the whole
    expectBand(ShownBand(250e3, 100e3, kNyquist, kBin), 200e3, 300e3);
    expectBand(ShownBand(10e3, 100e3, kNyquist, kBin), 0.0, 100e3);           // stops at 0
    expectBand(ShownBand(490e3, 100e3, kNyquist, kBin), 400e3, kNyquist);     // and at half the rate
    expectBand(ShownBand(250e3, 10.0, kNyquist, kBin), 246e3, 254e3);         // no fewer than 8 bins
    EXPECT_TRUE(ShownBand(250e3, 100e3, 0.0, kBin).Empty());                  // no rate yet
    const FftBandChoice whole = ChoiceOf(ShownBand(0.0, 0.0, kNyquist, kBin), kNyquist);
    EXPECT_EQ(whole.spanHz, 0.0);
    const FftBandChoice part = ChoiceOf({200e3, 300e3}, kNyquist);
    EXPECT_DOUBLE_EQ(part.centreHz, 250e3);
    EXPECT_DOUBLE_EQ(part.spanHz, 100e3);
}

TEST(FftBand, ZoomKeepsTheAnchorInPlaceAndPanStopsAtTheEnds) {
    constexpr double kNyquist = 500e3;
    const FftBand zoomed = Zoomed({0.0, kNyquist}, 100e3, 0.5, kNyquist, 1e3);
    EXPECT_DOUBLE_EQ(zoomed.lowHz, 50e3);  // 100 kHz stays a fifth of the way across
    EXPECT_DOUBLE_EQ(zoomed.highHz, 300e3);
    const FftBand out = Zoomed(zoomed, 100e3, 4.0, kNyquist, 1e3);
    EXPECT_DOUBLE_EQ(out.lowHz, 0.0);
    EXPECT_DOUBLE_EQ(out.highHz, kNyquist);
    const FftBand panned = Panned(zoomed, -80e3, kNyquist);
    EXPECT_DOUBLE_EQ(panned.lowHz, 0.0);
    EXPECT_DOUBLE_EQ(panned.Span(), 250e3);
    EXPECT_DOUBLE_EQ(Panned(zoomed, 1e9, kNyquist).highHz, kNyquist);
}

}  // namespace
}  // namespace qvscope

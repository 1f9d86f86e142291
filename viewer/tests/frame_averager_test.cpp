// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Averaging and envelope against known sequences: the mean over the last N
// frames as plain double arithmetic gives it, the lowest and highest over
// them, a new start at any change, records lined up by their time, and the
// frame processor handing over the averaged record.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <cmath>
#include <vector>

#include "frame_averager.h"
#include "frame_processor.h"
#include "scope_settings_fixture.h"
#include "sine_codes.h"

namespace qvscope {
namespace {

constexpr double kInterval = 1e-6;

std::vector<ShownTrace> Traces(const std::vector<float>& ch1, double firstTime = 0.0) {
    ShownTrace trace;
    trace.channel = 1;
    trace.volts = ch1;
    trace.interval = kInterval;
    trace.firstTime = firstTime;
    return {trace};
}

const qv::client::ScopeSettings kSettings = TestScopeSettings(12, false);
const AveragingOptions kAverageFour{AcquisitionMode::kAverage, 4};
const AveragingOptions kEnvelopeThree{AcquisitionMode::kEnvelope, 3};

// Values whose sums round: the order of the additions shows in the result.
const std::vector<std::vector<float>> kFrames = {
    {0.1f, -1.7f, 3.3f}, {0.7f, 2.9f, -0.3f}, {1e-3f, 5.5f, 0.11f}, {-2.2f, 0.013f, 7.7f}, {4.4f, -0.9f, 0.6f},
};

TEST(FrameAverager, TheMeanOfTheFramesSoFarIsTheirSumInOrderOverTheirCount) {
    FrameAverager averager;
    double sums[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 4; ++k) {
        std::vector<ShownTrace> traces = Traces(kFrames[k]);
        EXPECT_EQ(averager.Apply(traces, kSettings, 0, kAverageFour), static_cast<int>(k + 1));
        for (int i = 0; i < 3; ++i) {
            sums[i] = sums[i] + kFrames[k][i];
            EXPECT_EQ(traces[0].volts[i], static_cast<float>(sums[i] / double(k + 1))) << k << " " << i;
        }
    }
}

// The fifth frame of four: the first leaves the sums before it is added;
// at the eighth, four frames since the sums were formed, they are formed
// again from the four held, oldest first.
TEST(FrameAverager, TheWindowSlidesOverTheLastNFrames) {
    FrameAverager averager;
    std::vector<ShownTrace> traces;
    for (std::size_t k = 0; k < 5; ++k) {
        traces = Traces(kFrames[k]);
        averager.Apply(traces, kSettings, 0, kAverageFour);
    }
    ASSERT_EQ(traces[0].volts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const double sum = ((((double(kFrames[0][i]) + kFrames[1][i]) + kFrames[2][i]) + kFrames[3][i]) - kFrames[0][i]) +
                           kFrames[4][i];
        EXPECT_EQ(traces[0].volts[i], static_cast<float>(sum / 4.0)) << i;
    }
    // Three more: the window holds frames 3..6, five frames after the last forming of the sums.
    for (std::size_t k = 0; k < 3; ++k) {
        traces = Traces(kFrames[k]);
        EXPECT_EQ(averager.Apply(traces, kSettings, 0, kAverageFour), 4);
    }
    for (int i = 0; i < 3; ++i) {
        const double plain = ((double(kFrames[4][i]) + kFrames[0][i]) + kFrames[1][i]) + kFrames[2][i];
        EXPECT_EQ(traces[0].volts[i], static_cast<float>(plain / 4.0)) << i;
    }
}

TEST(FrameAverager, TheEnvelopeIsTheLowestAndHighestOfTheLastNWithTheNewestDrawn) {
    FrameAverager averager;
    std::vector<ShownTrace> traces;
    for (std::size_t k = 0; k < 5; ++k) {
        traces = Traces(kFrames[k]);
        EXPECT_EQ(averager.Apply(traces, kSettings, 0, kEnvelopeThree), static_cast<int>(std::min<std::size_t>(k + 1, 3)));
    }
    const ShownTrace& trace = traces[0];
    EXPECT_EQ(trace.volts, kFrames[4]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(trace.envelopeLow[i], std::min({kFrames[2][i], kFrames[3][i], kFrames[4][i]})) << i;
        EXPECT_EQ(trace.envelopeHigh[i], std::max({kFrames[2][i], kFrames[3][i], kFrames[4][i]})) << i;
    }
}

TEST(FrameAverager, AnyChangeStartsAgain) {
    struct Case {
        const char* what;
        void (*change)(qv::client::ScopeSettings&, std::vector<ShownTrace>&, int&, AveragingOptions&);
        bool restarts;
    };
    const Case cases[] = {
        {"volts/div", [](auto& s, auto&, int&, auto&) { s.scale[0].voltsIndex = 6; }, true},
        {"time/div", [](auto& s, auto&, int&, auto&) { s.timeIndex = 13; }, true},
        {"trigger slope", [](auto& s, auto&, int&, auto&) { s.fallingSlope = true; }, true},
        {"bandwidth limit", [](auto& s, auto&, int&, auto&) { s.bandwidthLimit[0] = true; }, true},
        {"record length", [](auto&, auto& t, int&, auto&) { t[0].volts.push_back(1.0f); }, true},
        {"spacing", [](auto&, auto& t, int&, auto&) { t[0].interval *= 2; }, true},
        {"channels", [](auto&, auto& t, int&, auto&) { t.push_back(t[0]); t[1].channel = 2; }, true},
        {"interpolation, trigger or math", [](auto&, auto&, int& shaping, auto&) { shaping = 1; }, true},
        {"N", [](auto&, auto&, int&, auto& o) { o.frames = 8; }, true},
        {"a record half its length away", [](auto&, auto& t, int&, auto&) { t[0].firstTime = 2 * kInterval; }, true},
        {"run/stop", [](auto& s, auto&, int&, auto&) { s.running = false; }, false},
        {"a record a point away", [](auto&, auto& t, int&, auto&) { t[0].firstTime = kInterval; }, false},
    };
    for (const Case& c : cases) {
        FrameAverager averager;
        for (int k = 0; k < 3; ++k) {
            std::vector<ShownTrace> traces = Traces({1.0f, 2.0f, 3.0f});
            averager.Apply(traces, kSettings, 0, kAverageFour);
        }
        qv::client::ScopeSettings settings = kSettings;
        std::vector<ShownTrace> traces = Traces({5.0f, 6.0f, 7.0f});
        int shaping = 0;
        AveragingOptions options = kAverageFour;
        c.change(settings, traces, shaping, options);
        EXPECT_EQ(averager.Apply(traces, settings, shaping, options), c.restarts ? 1 : 4) << c.what;
        if (c.restarts) {
            EXPECT_EQ(traces[0].volts[0], 5.0f) << c.what;
        }
    }
}

// A record a point later is averaged with the others at the same times; the
// points only some frames hold are averaged over those.
TEST(FrameAverager, RecordsLineUpByTheirTime) {
    FrameAverager averager;
    std::vector<ShownTrace> first = Traces({1.0f, 2.0f, 3.0f, 4.0f}, 0.0);
    averager.Apply(first, kSettings, 0, kAverageFour);
    std::vector<ShownTrace> later = Traces({20.0f, 30.0f, 40.0f, 50.0f}, kInterval);
    averager.Apply(later, kSettings, 0, kAverageFour);
    // On the first frame's grid; its point 0 is only the first frame's.
    EXPECT_EQ(later[0].firstTime, 0.0);
    EXPECT_EQ(later[0].volts, (std::vector<float>{1.0f, 11.0f, 16.5f, 22.0f}));
}

TEST(FrameAverager, NormalSweepsUnshownFramesAreNotAdded) {
    FrameAverager averager;
    std::vector<ShownTrace> traces = Traces({2.0f});
    averager.Apply(traces, kSettings, 0, kAverageFour);
    traces = Traces({100.0f});
    EXPECT_EQ(averager.Apply(traces, kSettings, 0, kAverageFour, false), 1);
    traces = Traces({4.0f});
    EXPECT_EQ(averager.Apply(traces, kSettings, 0, kAverageFour), 2);
    EXPECT_EQ(traces[0].volts[0], 3.0f);
}

TEST(FrameAverager, NormalLeavesTheTracesAsTheyCame) {
    FrameAverager averager;
    std::vector<ShownTrace> traces = Traces(kFrames[0]);
    EXPECT_EQ(averager.Apply(traces, kSettings, 0, AveragingOptions{}), 0);
    EXPECT_EQ(traces[0].volts, kFrames[0]);
    EXPECT_TRUE(traces[0].envelopeLow.empty());
}

// Through the processor: the averaged record of noisy frames lies nearer the
// clean sine than any one frame, and the frame says how many it holds.
TEST(FrameProcessor, AveragingBringsTheRecordNearerTheSignal) {
    FrameProcessor processor;
    ProcessingOptions options;
    options.softwareTrigger = false;
    options.averaging = AveragingOptions{AcquisitionMode::kAverage, 16};
    const std::vector<std::int16_t> clean = SineCodes(3, 60);
    const qv::client::ScopeSettings settings = TestScopeSettings(12, false);
    const auto error = [&](const ShownFrame& frame) {
        double sum = 0;
        for (std::size_t i = 0; i < clean.size(); ++i) {
            const double diff = frame.traces[0].volts[i] - qv::client::SampleToVolts(clean[i], settings.scale[0]);
            sum += diff * diff;
        }
        return std::sqrt(sum / clean.size());
    };
    ShownFrame frame;
    double firstError = 0;
    unsigned noise = 12345;
    for (int k = 0; k < 16; ++k) {
        RawFrame raw;
        raw.samples[0] = clean;
        for (std::int16_t& code : raw.samples[0]) {
            noise = noise * 1103515245u + 12345u;
            code = static_cast<std::int16_t>(code + static_cast<int>((noise >> 16) % 17) - 8);
        }
        frame = processor.Process(raw, settings, options);
        if (k == 0) firstError = error(frame);
    }
    EXPECT_EQ(frame.averagedFrames, 16);
    ASSERT_EQ(frame.traces[0].volts.size(), clean.size());
    EXPECT_LT(error(frame), firstError / 3);
}

}  // namespace
}  // namespace qvscope

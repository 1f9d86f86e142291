// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A frame as QVHardDll gives it (100 points per division at every time base)
// laid out by the processor must reach both edges of the screen, whatever
// the time base, the channels on and the interpolation method, and must not
// fall away at the record's end.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frame_processor.h"
#include "scope_settings_fixture.h"
#include "qv/client/scope_scales.h"
#include "screen_mapping.h"

namespace qvscope {
namespace {

constexpr std::int16_t kLevelCode = 160;  // one division above 0 V at position 128

TEST(TraceCoverage, EveryTimeBaseChannelsAndMethodSpanTheTenDivisions) {
    const int timeIndexes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 20};
    const InterpolationMethod methods[] = {InterpolationMethod::kStep, InterpolationMethod::kLinear,
                                           InterpolationMethod::kSinc};
    for (int timeIndex : timeIndexes) {
        for (bool both : {false, true}) {
            for (InterpolationMethod method : methods) {
                const std::string where = "time index " + std::to_string(timeIndex) + (both ? ", two" : ", one") +
                                          " channel(s), method " + std::to_string(int(method));
                RawFrame raw;
                raw.samples[0].assign(QV_FRAME_LENGTH, kLevelCode);
                raw.samples[1].assign(both ? QV_FRAME_LENGTH : 0, kLevelCode);
                ProcessingOptions options;
                options.method = method;
                options.softwareTrigger = false;
                FrameProcessor processor;
                const ShownFrame frame = processor.Process(raw, TestScopeSettings(timeIndex, both), options);
                ASSERT_EQ(frame.traces.size(), both ? 2u : 1u) << where;
                ScreenMapping screen;
                screen.secondsPerDiv = qv::client::SecondsPerDivision(timeIndex);
                for (const ShownTrace& trace : frame.traces) {
                    ASSERT_GT(trace.volts.size(), 1u) << where;
                    const double last = trace.firstTime + (trace.volts.size() - 1) * trace.interval;
                    EXPECT_LE(trace.firstTime, screen.LeftTime() + trace.interval) << where;
                    EXPECT_GE(last, screen.RightTime() - trace.interval) << where;
                    // Points per division as the record has them: no stretching beyond them.
                    EXPECT_NEAR(trace.interval, screen.secondsPerDiv / 100, screen.secondsPerDiv * 1e-9) << where;
                    const double level = qv::client::SampleToVolts(kLevelCode, trace.scale);
                    const auto away = std::find_if(trace.volts.begin(), trace.volts.end(),
                                                   [level](float v) { return std::abs(v - level) > 1e-6; });
                    EXPECT_EQ(away, trace.volts.end()) << where << ", point " << (away - trace.volts.begin())
                                                       << " of " << trace.volts.size();
                }
            }
        }
    }
}

// With the trigger's channel off QVHardDll leaves a fast frame as the ADC
// sampled it, 4 ns a point: the viewer stretches it to the screen's 100
// points per division in the method chosen, and every point it shows is one
// the method wrote, from the left edge to the right.
TEST(TraceCoverage, FastFrameWithTheTriggerChannelOffIsStretchedToTheScreen) {
    const struct {
        int timeIndex;
        double pointRate;
        double factor;
    } cases[] = {{0, 2.5e8, 80}, {2, 2.5e8, 20}, {4, 2.5e8, 4}, {5, 2.5e8, 2}, {6, 2e8, 1}, {12, 2e6, 1}};
    for (const auto& c : cases) {
        for (InterpolationMethod method :
             {InterpolationMethod::kStep, InterpolationMethod::kLinear, InterpolationMethod::kSinc}) {
            const std::string where = "time index " + std::to_string(c.timeIndex) + ", method " +
                                      std::to_string(int(method));
            qv::client::ScopeSettings settings = TestScopeSettings(c.timeIndex, true);
            settings.on = {false, true};
            RawFrame raw;
            raw.samples[1].assign(QV_FRAME_LENGTH, kLevelCode);
            ProcessingOptions options;
            options.method = method;
            options.softwareTrigger = false;
            FrameProcessor processor;
            const ShownFrame frame = processor.Process(raw, settings, options);
            ASSERT_EQ(frame.traces.size(), 1u) << where;
            const ShownTrace& trace = frame.traces[0];
            ScreenMapping screen;
            screen.secondsPerDiv = qv::client::SecondsPerDivision(c.timeIndex);
            EXPECT_NEAR(trace.interval, screen.secondsPerDiv / 100, screen.secondsPerDiv * 1e-9) << where;
            EXPECT_NEAR(frame.pointRate, c.pointRate, c.pointRate * 1e-9) << where;
            EXPECT_NEAR(frame.sampleRate, c.pointRate, c.pointRate * 1e-9) << where;
            EXPECT_NEAR(frame.interpolationFactor, c.factor, 1e-9) << where;
            ASSERT_GT(trace.volts.size(), 1u) << where;
            EXPECT_LE(trace.firstTime, screen.LeftTime() + trace.interval) << where;
            EXPECT_GE(trace.firstTime + (trace.volts.size() - 1) * trace.interval, screen.RightTime() - trace.interval)
                << where;
            const double level = qv::client::SampleToVolts(kLevelCode, trace.scale);
            // The 21 taps of sin(x)/x add up to 1 within a code.
            const double within = method == InterpolationMethod::kSinc ? trace.scale.VoltsPerStep() : 1e-6;
            const auto away = std::find_if(trace.volts.begin(), trace.volts.end(),
                                           [&](float v) { return std::abs(v - level) > within; });
            EXPECT_EQ(away, trace.volts.end())
                << where << ", point " << (away - trace.volts.begin()) << " of " << trace.volts.size();
        }
    }
}

// The instrument's sample rate, not the points shown, and the points shown
// per sample: what the status line says of a frame.
TEST(TraceCoverage, FrameCarriesTheAdcRateAndTheInterpolationFactor) {
    const struct {
        int timeIndex;
        bool both;
        double sampleRate;
        double factor;
    } cases[] = {{0, false, 2.5e8, 80},  {0, true, 1.25e8, 160}, {5, false, 2.5e8, 2},
                 {6, true, 1e8, 2},      {6, false, 2e8, 1},     {12, true, 2e6, 1}};
    for (const auto& c : cases) {
        RawFrame raw;
        raw.samples[0].assign(QV_FRAME_LENGTH, kLevelCode);
        raw.samples[1].assign(c.both ? QV_FRAME_LENGTH : 0, kLevelCode);
        FrameProcessor processor;
        const ShownFrame frame = processor.Process(raw, TestScopeSettings(c.timeIndex, c.both), {});
        EXPECT_NEAR(frame.sampleRate, c.sampleRate, c.sampleRate * 1e-9) << c.timeIndex << " " << c.both;
        EXPECT_NEAR(frame.interpolationFactor, c.factor, 1e-9) << c.timeIndex << " " << c.both;
        EXPECT_NEAR(frame.pointRate, 100 / qv::client::SecondsPerDivision(c.timeIndex), 1e-3) << c.timeIndex;
    }
}

}  // namespace
}  // namespace qvscope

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
// sampled it: its points keep the ADC's spacing, not 100 per division.
TEST(TraceCoverage, FastFrameWithTheTriggerChannelOffKeepsTheAdcSpacing) {
    const struct {
        int timeIndex;
        double interval;
    } cases[] = {{0, 4e-9}, {5, 4e-9}, {6, 5e-9}, {12, qv::client::SecondsPerDivision(12) / 100}};
    for (const auto& c : cases) {
        qv::client::ScopeSettings settings = TestScopeSettings(c.timeIndex, true);
        settings.on = {false, true};
        RawFrame raw;
        raw.samples[0].assign(QV_FRAME_LENGTH, 0);
        raw.samples[1].assign(QV_FRAME_LENGTH, kLevelCode);
        ProcessingOptions options;
        options.softwareTrigger = false;
        FrameProcessor processor;
        const ShownFrame frame = processor.Process(raw, settings, options);
        ASSERT_EQ(frame.traces.size(), 1u) << c.timeIndex;
        EXPECT_NEAR(frame.traces[0].interval, c.interval, c.interval * 1e-9) << c.timeIndex;
        EXPECT_NEAR(frame.sampleRate, 1.0 / c.interval, 1e-9 / c.interval) << c.timeIndex;
    }
}

}  // namespace
}  // namespace qvscope

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The math trace against frames of known volts: its values in its own unit,
// the 1-2-5 scale that keeps it on the screen, and the frame's math trace.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <cmath>
#include <numbers>
#include <string>

#include "frame_processor.h"
#include "math_trace.h"

namespace qvscope {
namespace {

const qv::client::ChannelScale kHalfVolt{5, 128, 0};  // 500 mV/div, 0 V at code 127: 64 codes a volt
const qv::client::ChannelScale kOneVolt{6, 100, 0};   // 1 V/div, 0 V at code 155: 32 codes a volt

std::vector<std::int16_t> Level(double volts, const qv::client::ChannelScale& scale, std::size_t count = 8) {
    return std::vector<std::int16_t>(
        count, static_cast<std::int16_t>(std::lround(scale.ZeroSample() + volts / scale.VoltsPerStep())));
}

TEST(MathTrace, ValuesInTheOperationsUnitAndAScaleThatFits) {
    struct Case {
        MathOperation operation;
        double ch1Volts;
        qv::client::ChannelScale ch1Scale;
        double ch2Volts;
        qv::client::ChannelScale ch2Scale;
        double value;
        MathUnit unit;
        double perDivision;
    };
    const Case cases[] = {
        // The library's sum: both channels' steps are worth the same volts.
        {MathOperation::kAdd, 1.0, kHalfVolt, -0.5, kHalfVolt, 0.5, MathUnit::kVolts, 0.2},
        // Different volts/div and positions: computed in volts.
        {MathOperation::kAdd, 1.0, kHalfVolt, 2.0, kOneVolt, 3.0, MathUnit::kVolts, 1.0},
        {MathOperation::kSubtract, 1.0, kHalfVolt, 2.0, kOneVolt, -1.0, MathUnit::kVolts, 0.5},
        {MathOperation::kSubtract, 1.5, kHalfVolt, 0.5, kHalfVolt, 1.0, MathUnit::kVolts, 0.5},
        // The library's product would be 64 * 64 * 0.1 steps on CH1's scale, past the screen.
        {MathOperation::kMultiply, 1.0, kHalfVolt, 2.0, kOneVolt, 2.0, MathUnit::kVoltsSquared, 0.5},
        {MathOperation::kMultiply, -2.0, kOneVolt, 2.0, kOneVolt, -4.0, MathUnit::kVoltsSquared, 1.0},
        // The library's quotient would be the integer 0.
        {MathOperation::kDivide, 1.0, kHalfVolt, 2.0, kOneVolt, 0.5, MathUnit::kVoltsPerVolt, 0.2},
        {MathOperation::kDivide, -3.0, kOneVolt, 0.5, kHalfVolt, -6.0, MathUnit::kVoltsPerVolt, 2.0},
    };
    for (const Case& c : cases) {
        const std::string where = "operation " + std::to_string(int(c.operation)) + ", " +
                                  std::to_string(c.ch1Volts) + " V and " + std::to_string(c.ch2Volts) + " V";
        const std::vector<float> values =
            MathValues(c.operation, Level(c.ch1Volts, c.ch1Scale), c.ch1Scale, Level(c.ch2Volts, c.ch2Scale), c.ch2Scale);
        ASSERT_EQ(values.size(), 8u) << where;
        for (float v : values) EXPECT_NEAR(v, c.value, 1e-6) << where;
        EXPECT_EQ(UnitOf(c.operation), c.unit) << where;
        EXPECT_DOUBLE_EQ(MathPerDivision(values), c.perDivision) << where;
    }
}

TEST(MathTrace, QuotientByZeroVoltsHoldsThePointBefore) {
    std::vector<std::int16_t> ch2 = Level(2.0, kOneVolt);
    ch2[0] = ch2[4] = static_cast<std::int16_t>(kOneVolt.ZeroSample());
    const std::vector<float> values = MathValues(MathOperation::kDivide, Level(1.0, kOneVolt), kOneVolt, ch2, kOneVolt);
    ASSERT_EQ(values.size(), 8u);
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(values[3], 0.5f);
    EXPECT_FLOAT_EQ(values[4], 0.5f);
}

TEST(MathTrace, ScaleIsTheSmallestOneTwoFiveStepThatKeepsFourDivisions) {
    const struct {
        float peak;
        double perDivision;
    } cases[] = {{4.0f, 1.0}, {4.01f, 2.0}, {0.03f, 0.01}, {7.9f, 2.0}, {12.0f, 5.0}, {20.5f, 10.0}, {0.0f, 1.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MathPerDivision({0.1f * c.peak, -c.peak}), c.perDivision, c.perDivision * 1e-6) << c.peak;
    }
    EXPECT_DOUBLE_EQ(MathPerDivision({}), 1.0);
}

// CH1 x CH2 of two 2 V sines stays inside the screen's four divisions at its own scale.
TEST(MathTrace, FrameCarriesTheProductAtItsOwnScale) {
    std::vector<std::int16_t> sine(QV_FRAME_LENGTH);
    for (int i = 0; i < QV_FRAME_LENGTH; ++i) {
        sine[i] = static_cast<std::int16_t>(std::lround(127 + 128 * std::sin(2 * std::numbers::pi * 3 * i / QV_FRAME_LENGTH)));
    }
    RawFrame raw;
    raw.samples = {sine, sine};
    qv::client::ScopeSettings settings;
    settings.on = {true, true};
    settings.scale = {kHalfVolt, kHalfVolt};
    settings.timeIndex = 12;
    ProcessingOptions options;
    options.math = MathOperation::kMultiply;
    options.softwareTrigger = false;
    FrameProcessor processor;
    const ShownFrame frame = processor.Process(raw, settings, options);
    const ShownTrace* math = frame.Trace(kMathTrace);
    ASSERT_NE(math, nullptr);
    ASSERT_TRUE(math->math.has_value());
    EXPECT_EQ(math->math->unit, MathUnit::kVoltsSquared);
    EXPECT_DOUBLE_EQ(math->math->perDivision, 1.0);  // a peak of 4 V²
    const qv::client::plot::TraceScale scale = math->PlotScale();
    for (float v : math->volts) {
        const double divisions = (scale.CodeOfVolts(v) - 127.5) / (255.0 / 8);
        ASSERT_LE(std::abs(divisions), 4.0 + 1e-9) << v;
    }
    EXPECT_EQ(UnitSymbol(MathUnit::kVoltsSquared), "V\xC2\xB2");
    EXPECT_EQ(UnitSymbol(MathUnit::kVoltsPerVolt), "V/V");
}

}  // namespace
}  // namespace qvscope

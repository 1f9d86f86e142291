// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Statistics of the chosen measurements: Welford's update against known
// sequences (a constant one's deviation exactly 0, a large offset that a sum
// of squares would lose), the frames that count, and the resets by hand and
// by a change of what a source's values mean.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "measurement_statistics.h"

namespace qvscope {
namespace {

using qv::client::MeasurementId;

// Each sequence goes into a fresh accumulator. The minimum, maximum and count must match exactly,
// while the mean and deviation get a tolerance because they are built up by rounding steps.
TEST(RunningStatistics, KnownSequences) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double minimum, maximum, mean, deviation;
    };
    // The deviation divides by the count, not by the count less one. The textbook values have mean
    // 5 and squared deviations summing to 32, so sqrt(32 / 8) = 2. The offset values lie -6, -3, 3
    // and 6 from their mean, so sqrt(90 / 4) = sqrt(22.5), the same as without the 1e9.
    const Case cases[] = {
        {"textbook", {2, 4, 4, 4, 5, 5, 7, 9}, 2, 9, 5, 2},
        {"one value", {-3.5}, -3.5, -3.5, -3.5, 0},
        {"a large offset", {1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16}, 1e9 + 4, 1e9 + 16, 1e9 + 10, std::sqrt(22.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningStatistics statistics;
        for (const double value : c.values) statistics.Add(value);
        EXPECT_EQ(statistics.count(), c.values.size());
        EXPECT_EQ(statistics.minimum(), c.minimum);
        EXPECT_EQ(statistics.maximum(), c.maximum);
        // The tolerance scales with the mean: about 1e-3 at 1e9, but 5e-12 for the textbook
        // values. A case with mean 0 would have to match exactly.
        EXPECT_NEAR(statistics.mean(), c.mean, 1e-12 * std::abs(c.mean));
        EXPECT_NEAR(statistics.standardDeviation(), c.deviation, 1e-9);
    }
}

TEST(RunningStatistics, ConstantSequenceHasNoDeviationAtAll) {
    RunningStatistics statistics;
    // The first value becomes the mean, and each later one differs from it by exactly 0, so
    // neither the mean nor the squared sum moves. Dividing a plain sum of 10000 such values could
    // round, and the exact comparisons below would then fail.
    for (int i = 0; i < 10000; ++i) statistics.Add(0.1 + 1e6);
    EXPECT_EQ(statistics.standardDeviation(), 0.0);
    EXPECT_EQ(statistics.mean(), 0.1 + 1e6);
}

TEST(RunningStatistics, ResetForgetsEverything) {
    RunningStatistics statistics;
    statistics.Add(1);
    statistics.Add(3);
    statistics.Reset();
    // With nothing counted the results are NaN rather than 0, so an empty accumulator can't be
    // mistaken for a measured zero.
    EXPECT_EQ(statistics.count(), 0u);
    EXPECT_TRUE(std::isnan(statistics.mean()));
    EXPECT_TRUE(std::isnan(statistics.standardDeviation()));
    EXPECT_TRUE(std::isnan(statistics.minimum()));
    // A 1 left over from before the reset would keep the minimum at 1, and a leftover mean would
    // give a deviation above 0.
    statistics.Add(5);
    EXPECT_EQ(statistics.minimum(), 5);
    EXPECT_EQ(statistics.standardDeviation(), 0);
}

TEST(ChosenMeasurements, KeysRoundTripAndTheChoiceIsBounded) {
    const ChosenMeasurement frequency{MeasuredSource::kChannel1, MeasurementId::kFrequency};
    EXPECT_EQ(KeyOf(frequency), "CH1:frequency");
    EXPECT_EQ(ChosenOfKey("R3:rms"), (ChosenMeasurement{MeasuredSource::kReference3, MeasurementId::kRms}));
    // Both halves of a key must be present and known: there is no CH3 source and no measurement
    // called volume.
    for (const char* bad : {"", "CH1", "CH3:rms", "CH1:volume", ":rms", "CH1:"}) {
        EXPECT_FALSE(ChosenOfKey(bad)) << bad;
    }
    // Unknown keys are skipped and a repeated key counts once, so four entries give two choices in
    // the order of their first appearance.
    const StatisticsOptions read = OptionsOfKeys({"CH2:period", "nonsense", "CH2:period", "M:rms"});
    EXPECT_EQ(KeysOf(read), (std::vector<std::string>{"CH2:period", "M:rms"}));

    StatisticsOptions options;
    // Toggling every CH2 measurement runs into the limit, and the toggles beyond it leave the list
    // as it is. CH1's frequency is not among them, so the next call is an addition to a full list.
    for (int i = 0; i < qv::client::kMeasurementCount; ++i) {
        ToggleChosen(options, {MeasuredSource::kChannel2, static_cast<MeasurementId>(i)});
    }
    EXPECT_EQ(options.chosen.size(), kMostChosenMeasurements);
    EXPECT_FALSE(ToggleChosen(options, frequency));  // no room
    // Toggling a choice already in the list removes it, which works on a full list too and frees
    // the place that the frequency then takes at the end.
    EXPECT_TRUE(ToggleChosen(options, options.chosen.front()));
    EXPECT_TRUE(ToggleChosen(options, frequency));
    EXPECT_EQ(options.chosen.back(), frequency);
}

// Frames of CH1 (1 V/div, x1, DC) with a frequency of their own.
class MeasurementStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StatisticsOptions options;
        // The order chosen is the order of the readings: index 0 is the frequency, index 1 the
        // peak-to-peak value.
        options.chosen = {frequency_, {MeasuredSource::kChannel1, MeasurementId::kPeakToPeak}};
        statistics_.Choose(options);
    }
    static ShownFrame Frame(double frequency) {
        ShownFrame frame;
        frame.settings.on = {true, false};
        frame.settings.scale[0] = qv::client::ChannelScale{6, 128, 0};
        qv::client::MeasurementRow row;
        // NaN stands for a measurement the frame does not have, so just the two set below can be
        // counted.
        row.fill(std::nan(""));
        row[static_cast<std::size_t>(MeasurementId::kFrequency)] = frequency;
        row[static_cast<std::size_t>(MeasurementId::kPeakToPeak)] = 2.0;
        frame.measurements[0] = row;
        return frame;
    }
    // Valid while the frequency is the first choice; a test that chooses another order has to
    // index the readings itself.
    const MeasurementReading& Frequency() const { return statistics_.readings()[0]; }

    const ChosenMeasurement frequency_{MeasuredSource::kChannel1, MeasurementId::kFrequency};
    MeasurementStatistics statistics_;
};

TEST_F(MeasurementStatisticsTest, EachFrameAddsItsValue) {
    for (const double f : {1000.0, 1002.0, 998.0}) statistics_.Add(Frame(f));
    const MeasurementReading& reading = Frequency();
    EXPECT_EQ(reading.current, 998.0);
    EXPECT_EQ(reading.statistics.count(), 3u);
    EXPECT_EQ(reading.statistics.minimum(), 998.0);
    EXPECT_EQ(reading.statistics.maximum(), 1002.0);
    EXPECT_DOUBLE_EQ(reading.statistics.mean(), 1000.0);
    // The deviations from 1000 are 0, 2 and -2, so the variance is 8 / 3.
    EXPECT_NEAR(reading.statistics.standardDeviation(), std::sqrt(8.0 / 3), 1e-12);
    // The unit is that of the source's values, so a frequency reading of CH1 carries volts as
    // well.
    EXPECT_EQ(reading.unit, "V");
    EXPECT_EQ(statistics_.readings()[1].statistics.standardDeviation(), 0.0);
}

TEST_F(MeasurementStatisticsTest, HeldPicturesAndMissingValuesAreNotCounted) {
    statistics_.Add(Frame(1000));
    ShownFrame held = Frame(1000);
    held.pictureHeld = true;
    statistics_.Add(held);
    EXPECT_EQ(Frequency().statistics.count(), 1u);
    statistics_.Add(Frame(std::nan("")));  // no period in the frame
    // The current value follows the newest frame even when it has none, while the statistics keep
    // what they had.
    EXPECT_TRUE(std::isnan(Frequency().current));
    EXPECT_EQ(Frequency().statistics.count(), 1u);
}

TEST_F(MeasurementStatisticsTest, ResetByHandAndByAChangeOfMeaning) {
    struct Case {
        const char* name;
        void (*change)(ShownFrame&);
        bool resets;
    };
    const Case cases[] = {
        {"probe x10", [](ShownFrame& f) { f.settings.scale[0].probeCode = QV_PROBE_X10; }, true},
        {"AC coupling", [](ShownFrame& f) { f.settings.coupling[0] = QV_COUPLING_AC; }, true},
        {"channel off", [](ShownFrame& f) { f.settings.on[0] = false; }, true},
        {"volts/div", [](ShownFrame& f) { f.settings.scale[0].voltsIndex = 7; }, false},
        {"time/div", [](ShownFrame& f) { f.settings.timeIndex = 9; }, false},
        {"the other channel's probe", [](ShownFrame& f) { f.settings.scale[1].probeCode = QV_PROBE_X10; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statistics_.Reset();
        EXPECT_EQ(Frequency().statistics.count(), 0u);
        statistics_.Add(Frame(1000));
        statistics_.Add(Frame(1000));
        ShownFrame changed = Frame(1000);
        c.change(changed);
        statistics_.Add(changed);
        // The changed frame itself is counted after any reset: 0 + 1 for the probe, 2 + 1 for
        // volts/div. With the channel off it is 0 + 0, although the row still holds 1000, so the
        // switch decides and not a missing value.
        const bool counted = changed.settings.on[0];
        EXPECT_EQ(Frequency().statistics.count(), (c.resets ? 0u : 2u) + (counted ? 1u : 0u));
        statistics_.Add(Frame(1000));  // and back
    }
}

TEST_F(MeasurementStatisticsTest, ChoosingAgainKeepsTheStatisticsOfWhatStaysChosen) {
    statistics_.Add(Frame(1000));
    StatisticsOptions options;
    // The frequency moves from index 0 to 1 and takes its count along, so statistics are matched
    // by source and measurement, not by place. The peak-to-peak value drops out and the math RMS
    // starts empty.
    options.chosen = {{MeasuredSource::kMath, MeasurementId::kRms}, frequency_};
    statistics_.Choose(options);
    ASSERT_EQ(statistics_.readings().size(), 2u);
    EXPECT_EQ(statistics_.readings()[0].statistics.count(), 0u);
    EXPECT_EQ(statistics_.readings()[1].statistics.count(), 1u);
    EXPECT_EQ(statistics_.options(), options);
}

// The math trace and the references are measured by the viewer, in their
// own unit; a channel's reading clipped with its samples, the math's with
// either channel's.
TEST_F(MeasurementStatisticsTest, MathAndReferencesAreMeasuredFromTheirValues) {
    StatisticsOptions options;
    options.chosen = {{MeasuredSource::kMath, MeasurementId::kMaximum},
                      {MeasuredSource::kReference2, MeasurementId::kMinimum},
                      {MeasuredSource::kReference1, MeasurementId::kMinimum},
                      frequency_};
    statistics_.Choose(options);
    ShownFrame frame = Frame(1000);
    frame.clipped[0] = true;
    ShownTrace math;
    math.channel = kMathTrace;
    math.volts.assign(100, 4.0f);
    math.volts[10] = 9.0f;
    math.interval = 1e-6;
    math.math = MathScale{2.0, MathUnit::kVoltsSquared};
    frame.traces.push_back(math);
    ShownTrace reference;
    reference.volts.assign(100, -0.25f);
    reference.interval = 1e-6;
    reference.scale = qv::client::ChannelScale{6, 128, 0};
    // The pointers stand for R1 to R4 in order, and null marks an empty reference.
    statistics_.Add(frame, MeasuredReferences{nullptr, &reference, nullptr, nullptr});

    // This refers to the live readings, so the checks after ResetSource see its effect without
    // fetching them again.
    const auto& readings = statistics_.readings();
    EXPECT_EQ(readings[0].current, 9.0);
    EXPECT_EQ(readings[0].unit, "V²");
    // The math trace counts as clipped because CH1 is, while the reference below stays unaffected
    // by the frame's clipping.
    EXPECT_TRUE(readings[0].clipped);
    EXPECT_EQ(readings[1].current, -0.25);
    EXPECT_EQ(readings[1].unit, "V");
    EXPECT_FALSE(readings[1].clipped);
    EXPECT_TRUE(std::isnan(readings[2].current));  // R1 is empty
    EXPECT_EQ(readings[2].statistics.count(), 0u);
    EXPECT_TRUE(readings[3].clipped);

    statistics_.ResetSource(MeasuredSource::kReference2);
    EXPECT_EQ(readings[1].statistics.count(), 0u);
    EXPECT_EQ(readings[0].statistics.count(), 1u);
}

// A reference keeps its values: it is measured once, again when its owner
// says it changed or hands another trace.
TEST_F(MeasurementStatisticsTest, AReferenceIsMeasuredAgainOnlyWhenItChanges) {
    StatisticsOptions options;
    options.chosen = {{MeasuredSource::kReference1, MeasurementId::kMaximum}};
    statistics_.Choose(options);
    ShownTrace reference;
    reference.volts.assign(100, 1.0f);
    reference.interval = 1e-6;
    const MeasuredReferences references{&reference, nullptr, nullptr, nullptr};
    statistics_.Add(Frame(1000), references);
    // The values change in place behind the same pointer, which goes unnoticed: the next frame
    // counts the earlier maximum of 1.0 a second time.
    reference.volts.assign(100, 2.0f);
    statistics_.Add(Frame(1000), references);
    EXPECT_EQ(statistics_.readings()[0].current, 1.0);
    EXPECT_EQ(statistics_.readings()[0].statistics.count(), 2u);
    // Resetting the source drops the remembered measurement along with the statistics, so the next
    // frame reads 2.0 and the count restarts at 1.
    statistics_.ResetSource(MeasuredSource::kReference1);
    statistics_.Add(Frame(1000), references);
    EXPECT_EQ(statistics_.readings()[0].current, 2.0);
    EXPECT_EQ(statistics_.readings()[0].statistics.count(), 1u);
    // A copy has the same values at another address. Handing it over continues the statistics,
    // from 1 to 2, instead of restarting them.
    const ShownTrace other = reference;
    statistics_.Add(Frame(1000), MeasuredReferences{&other, nullptr, nullptr, nullptr});
    EXPECT_EQ(statistics_.readings()[0].statistics.count(), 2u);
}

}  // namespace
}  // namespace qvscope

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The UI thread's cost of the chips under the screen per frame: eight
// chosen measurements (four of the channels' table, the math trace's and
// three references' measured by the viewer from 1200 and from 73,728
// values each) added to their statistics, then the eight chips' texts laid
// out and painted (offscreen), which the controller does at most ten times
// a second.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <numbers>
#include <vector>

#include "measurement_chips.h"
#include "measurement_statistics.h"

namespace {

using qv::client::MeasurementId;
using qvscope::MeasuredSource;

qvscope::ShownTrace Trace(int points) {
    qvscope::ShownTrace trace;
    trace.scale = qv::client::ChannelScale{5, 128, 0};
    trace.interval = 1e-8;
    trace.volts.resize(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        const double phase = 2 * std::numbers::pi * 12 * i / points;
        trace.volts[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(phase) > 0 ? 1.0 : -1.0) +
                                                   static_cast<float>(0.05 * std::sin(i * 12.9898));
    }
    return trace;
}

qvscope::ShownFrame Frame(int points) {
    qvscope::ShownFrame frame;
    frame.settings.on = {true, true};
    qv::client::MeasurementRow row;
    row.fill(1.0);
    frame.measurements = {row, row};
    qvscope::ShownTrace math = Trace(points);
    math.channel = qvscope::kMathTrace;
    math.math = qvscope::MathScale{1.0, qvscope::MathUnit::kVoltsSquared};
    frame.traces.push_back(std::move(math));
    return frame;
}

qvscope::StatisticsOptions EightChosen() {
    qvscope::StatisticsOptions options;
    options.chosen = {{MeasuredSource::kChannel1, MeasurementId::kFrequency},
                      {MeasuredSource::kChannel1, MeasurementId::kPeakToPeak},
                      {MeasuredSource::kChannel2, MeasurementId::kRms},
                      {MeasuredSource::kChannel2, MeasurementId::kPeriod},
                      {MeasuredSource::kMath, MeasurementId::kRiseTime},
                      {MeasuredSource::kReference1, MeasurementId::kFrequency},
                      {MeasuredSource::kReference2, MeasurementId::kPositiveDuty},
                      {MeasuredSource::kReference3, MeasurementId::kValleyPeakRatio}};
    return options;
}

void BM_StatisticsAdd(benchmark::State& state) {
    const auto points = static_cast<int>(state.range(0));
    const qvscope::ShownFrame frame = Frame(points);
    const qvscope::ShownTrace reference = Trace(points);
    const qvscope::MeasuredReferences references{&reference, &reference, &reference, nullptr};
    qvscope::MeasurementStatistics statistics;
    statistics.Choose(EightChosen());
    for (auto _ : state) {
        statistics.Add(frame, references);
        benchmark::DoNotOptimize(statistics.readings().data());
    }
}
BENCHMARK(BM_StatisticsAdd)->Arg(1200)->Arg(73728)->Unit(benchmark::kMicrosecond);

void BM_ChipsShow(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "qvscope_statistics_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    qvscope::MeasurementStatistics statistics;
    statistics.Choose(EightChosen());
    const qvscope::ShownFrame frame = Frame(1200);
    qvscope::MeasurementChips chips;
    chips.resize(900, 60);
    chips.show();
    for (auto _ : state) {
        statistics.Add(frame);
        chips.Show(statistics.readings());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ChipsShow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

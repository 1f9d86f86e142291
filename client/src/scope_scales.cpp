// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/scope_scales.h"

#include <QVSoftDll.h>

#include <cmath>

namespace qv::client {
namespace {

constexpr double kMantissa[3] = {1.0, 2.0, 5.0};

// m x 10^decade for the step `step` of a 1-2-5 scale starting at 1 x 10^0.
double OneTwoFive(int step) { return kMantissa[step % 3] * std::pow(10.0, step / 3); }

bool SameStep(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::fabs(b); }

}  // namespace

double VoltsPerDivision(int index) { return OneTwoFive(index) * 0.01; }

double SecondsPerDivision(int index) { return OneTwoFive(index + 2) * 1e-9; }

double SampleInterval(int timeIndex) { return 1.0 / dsoSFGetFFTSa(SecondsPerDivision(timeIndex)); }

std::optional<int> VoltsIndexOf(double voltsPerDivision) {
    for (int i = 0; i <= kHighestVoltsIndex; ++i) {
        if (SameStep(voltsPerDivision, VoltsPerDivision(i))) return i;
    }
    return std::nullopt;
}

std::optional<int> TimeIndexOf(double secondsPerDivision) {
    for (int i = 0; i <= kHighestTimeIndex; ++i) {
        if (SameStep(secondsPerDivision, SecondsPerDivision(i))) return i;
    }
    return std::nullopt;
}

double ProbeFactor(int probeCode) {
    switch (probeCode) {
        case QV_PROBE_X10: return 10.0;
        case QV_PROBE_X100: return 100.0;
        case QV_PROBE_X1000: return 1000.0;
        default: return 1.0;
    }
}

double ChannelScale::VoltsPerDiv() const { return VoltsPerDivision(voltsIndex) * ProbeFactor(probeCode); }

double ChannelScale::VoltsPerStep() const { return VoltsPerDiv() / kStepsPerDivision; }

double ChannelScale::ZeroSample() const { return kHighestSample - position; }

double SampleToVolts(int16_t sample, const ChannelScale& scale) {
    return (sample - scale.ZeroSample()) * scale.VoltsPerStep();
}

std::optional<int> TriggerLevelForVolts(double volts, const ChannelScale& scale) {
    // The sample the trigger compares with is 255 - level = zero + volts / step.
    const double level = std::round(scale.position - volts / scale.VoltsPerStep());
    if (!(level >= 0.0 && level <= kHighestSample)) return std::nullopt;
    return static_cast<int>(level);
}

int ClampedTriggerLevelForVolts(double volts, const ChannelScale& scale) {
    if (const std::optional<int> level = TriggerLevelForVolts(volts, scale)) return *level;
    // A larger level is lower on the screen; a voltage that is no number gets the top.
    return scale.position - volts / scale.VoltsPerStep() > 0.0 ? kHighestSample : 0;
}

double TriggerLevelToVolts(int level, const ChannelScale& scale) {
    return (scale.position - level) * scale.VoltsPerStep();
}

}  // namespace qv::client

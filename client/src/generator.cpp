// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/generator.h"

#include <QVHardDll.h>

#include <cmath>
#include <cstdint>

#include "qv/client/engineering_value.h"
#include "qv/client/errors.h"

namespace qv::client {
namespace {

// Turns a sparse set of generator settings into library calls and reads the current settings back
// for display. CheckGeneratorRequest bounds the numbers without touching the instrument, and
// ApplyGeneratorRequest then narrows them to the library's integers, so the check has to come
// first. Each setting sent is confirmed by a query, and a mismatch throws through
// Instrument::Fail, which leaves the later settings unsent. One table of wave names serves the
// lookups in both directions.
constexpr double kMaxFrequencyHz = 4294967295.0;
// The largest int16_t, because amplitude and offset travel as whole millivolts: 32767 mV allows up
// to 32.767 V.
constexpr double kMaxMilliVolts = 32767.0;

struct WaveName {
    int type;
    std::string_view name;
};
constexpr WaveName kWaves[kWaveTypeCount] = {
    {kSineWave, "sine"}, {kSquareWave, "square"}, {kRampWave, "ramp"}, {kTrapezoidWave, "trapezoid"},
    {kArbitraryWave, "arb"}};

// Rounds to the nearest millivolt, so 0.25 V becomes 250. The cast has no check of its own and
// relies on the bounds in CheckGeneratorRequest.
int16_t MilliVolts(double volts) { return static_cast<int16_t>(std::lround(volts * 1000.0)); }

// An absent value passes, since there is nothing to send.
void CheckRange(const std::optional<double>& value, double low, double high, Field field, const char* unit) {
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // rejected as well.
    if (value && !(*value >= low && *value <= high)) {
        throw RequestError(RequestDetails(field, Problem::kOutOfRange, FormatEngineering(*value, ""))
                               .Within(low, high)
                               .InUnit(unit));
    }
}

// The set forms answer the cached value they replaced, which may be 0: only
// a failure to send is an error, and the query below tells it apart.
void ApplyDuty(const Instrument& instrument, int waveType, double percent) {
    // The duty is sent in whole percent. Comparing the query with this rounded number, not with
    // the request, lets 33.4 pass as 33.
    const auto duty = static_cast<int16_t>(std::lround(percent));
    if (waveType == kSquareWave) {
        ddsSDKSquareDuty(instrument.slot(), duty, QV_SET);
        if (ddsSDKSquareDuty(instrument.slot(), 0, QV_QUERY) != duty) instrument.Fail("ddsSDKSquareDuty");
    } else if (waveType == kRampWave) {
        ddsSDKRampDuty(instrument.slot(), duty, QV_SET);
        if (ddsSDKRampDuty(instrument.slot(), 0, QV_QUERY) != duty) instrument.Fail("ddsSDKRampDuty");
    } else {
        throw RequestError(RequestDetails(Field::kDuty, Problem::kNotForThisWave).About(WaveTypeName(waveType)));
    }
}

}  // namespace

// The match is exact and case-sensitive: "arb" is found, "Sine" gives nullopt.
std::optional<int> WaveTypeOf(std::string_view name) {
    for (const WaveName& w : kWaves) {
        if (w.name == name) return w.type;
    }
    return std::nullopt;
}

std::string WaveTypeName(int type) {
    for (const WaveName& w : kWaves) {
        if (w.type == type) return std::string(w.name);
    }
    // A number outside the table still gets a printable text, such as "type 9", so showing a state
    // read from the instrument cannot fail here.
    return "type " + std::to_string(type);
}

std::string WaveTypeNames() {
    std::string names;
    for (const WaveName& w : kWaves) names += (names.empty() ? "" : ", ") + std::string(w.name);
    return names;
}

// Tests presence, not value: a request to switch the output off, or to set an offset of 0, is not
// empty.
bool GeneratorRequest::Empty() const {
    return !waveType && !frequencyHz && !amplitudeVpp && !offsetVolts && !dutyPercent && !outputOn;
}

// These bounds keep the later integer casts in range. The wave type is not checked here; the
// instrument's answer to the query decides on it.
void CheckGeneratorRequest(const GeneratorRequest& request) {
    CheckRange(request.frequencyHz, 0.0, kMaxFrequencyHz, Field::kFrequency, "Hz");
    CheckRange(request.amplitudeVpp, 0.0, kMaxMilliVolts / 1000.0, Field::kAmplitude, "Vpp");
    CheckRange(request.offsetVolts, -kMaxMilliVolts / 1000.0, kMaxMilliVolts / 1000.0, Field::kOffset, "V");
    CheckRange(request.dutyPercent, 0.0, 100.0, Field::kDuty, "%");
}

void ApplyGeneratorRequest(const Instrument& instrument, const GeneratorRequest& request) {
    const uint16_t slot = instrument.slot();
    // Each set is followed by its query: a set form's result is the old
    // cached value, which cannot tell a refused send from a value of 0.
    if (request.waveType) {
        ddsSDKWaveType(slot, static_cast<int16_t>(*request.waveType), QV_SET);
        if (ddsSDKWaveType(slot, 0, QV_QUERY) != *request.waveType) instrument.Fail("ddsSDKWaveType");
    }
    if (request.frequencyHz) {
        // llround gives at least 64 bits, which the upper half of the uint32_t range needs where
        // long has only 32.
        const auto hz = static_cast<uint32_t>(std::llround(*request.frequencyHz));
        ddsSDKFre(slot, hz, QV_SET);
        if (ddsSDKFre(slot, 0, QV_QUERY) != hz) instrument.Fail("ddsSDKFre");
    }
    if (request.amplitudeVpp) {
        const int16_t mv = MilliVolts(*request.amplitudeVpp);
        ddsSDKAmp(slot, mv, QV_SET);
        if (ddsSDKAmp(slot, 0, QV_QUERY) != mv) instrument.Fail("ddsSDKAmp");
    }
    if (request.offsetVolts) {
        const int16_t mv = MilliVolts(*request.offsetVolts);
        ddsSDKOffset(slot, mv, QV_SET);
        // The offset query answers without the sign, so -500 mV is confirmed by 500. The lower
        // bound of -32767 keeps the magnitude within int16_t.
        if (ddsSDKOffset(slot, 0, QV_QUERY) != std::abs(mv)) instrument.Fail("ddsSDKOffset");
    }
    if (request.dutyPercent) {
        // Square and ramp have separate duty settings, so the wave type must be known. Without one
        // in the request, the instrument's present type is used.
        const int type = request.waveType ? *request.waveType : ddsSDKWaveType(slot, 0, QV_QUERY);
        ApplyDuty(instrument, type, *request.dutyPercent);
    }
    if (request.outputOn) {
        const int16_t on = *request.outputOn ? 1 : 0;
        ddsSDKSetOnOff(slot, on, QV_SET);
        if (ddsSDKSetOnOff(slot, 0, QV_QUERY) != on) instrument.Fail("ddsSDKSetOnOff");
    }
}

GeneratorState ReadGenerator(const Instrument& instrument) {
    // The queries answer 0 for a failure as for a setting of 0; the presence
    // check before them has shown that the instrument answers.
    const uint16_t slot = instrument.slot();
    GeneratorState state;
    state.waveType = ddsSDKWaveType(slot, 0, QV_QUERY);
    state.frequencyHz = ddsSDKFre(slot, 0, QV_QUERY);
    state.amplitudeMilliVpp = ddsSDKAmp(slot, 0, QV_QUERY);
    state.offsetMilliVolts = ddsSDKOffset(slot, 0, QV_QUERY);
    state.squareDutyPercent = ddsSDKSquareDuty(slot, 0, QV_QUERY);
    state.rampDutyPercent = ddsSDKRampDuty(slot, 0, QV_QUERY);
    state.outputOn = ddsSDKSetOnOff(slot, 0, QV_QUERY) != 0;
    return state;
}

// Millivolts are divided by 1000 before formatting, so 2500 is shown as 2.5 V. Both duties are
// printed whatever the wave is, because the instrument keeps one for each.
void WriteGeneratorState(const GeneratorState& state, std::ostream& out) {
    out << "output      " << (state.outputOn ? "on" : "off") << '\n'
        << "wave        " << WaveTypeName(state.waveType) << '\n'
        << "frequency   " << FormatEngineering(state.frequencyHz, "Hz") << '\n'
        << "amplitude   " << FormatEngineering(state.amplitudeMilliVpp / 1000.0, "Vpp") << '\n'
        << "offset      " << FormatEngineering(state.offsetMilliVolts / 1000.0, "V") << " (magnitude)\n"
        << "duty        square " << state.squareDutyPercent << " %, ramp " << state.rampDutyPercent << " %\n";
}

void DownloadArbitraryWave(const Instrument& instrument, int number, const ArbitraryWave& wave) {
    ArbitraryWave sent;
    // The library gets a sign-inverted copy; the caller's wave stays as it was.
    for (std::size_t i = 0; i < wave.size(); ++i) sent[i] = -wave[i];
    instrument.Check(ddsSDKDownload(instrument.slot(), static_cast<uint16_t>(number), sent.data()), "ddsSDKDownload");
}

}  // namespace qv::client

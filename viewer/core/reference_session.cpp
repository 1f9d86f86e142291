// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "reference_session.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "qv/client/number_text.h"

namespace qvscope {
namespace {

using qv::client::SigrokSession;

// Turns the frame shown or a single reference into a sigrok session, and a session's channels back
// into references. Saving adds each trace as a channel and puts its scale, unit and time axis into
// device keys; a channel's own keys carry its number, counted from 1. Loading looks up the same
// keys and, where they are absent or unusable, falls back to the sample rate, a record centred on
// time 0 and a fitted scale. ChannelKey builds the names for both directions, so a change there
// cuts off the keys of sessions already saved.
std::string Exact(double value) { return qv::client::NumberText(value, qv::client::kExactDigits); }

std::string ChannelKey(const char* what, std::size_t number) { return std::string("qv ") + what + " " + std::to_string(number); }

// Accepts a text only when the whole of it is one finite number: "0.5" is read, while "0.5 V",
// "inf" and an empty text give nothing, just as an absent key does.
std::optional<double> FiniteKey(const SigrokSession& session, std::string_view key) {
    const std::string* text = session.Key(key);
    if (text == nullptr) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void AddChannel(SigrokSession& session, const std::string& name, std::vector<float> values, const ReferenceTrace& scale) {
    session.analog.push_back({name, std::move(values)});
    // Taken after the push, so the first channel is number 1, matching the k + 1 in
    // ReferencesOfSession.
    const std::size_t number = session.analog.size();
    session.deviceKeys.emplace_back(ChannelKey("per division", number), Exact(scale.perDivision));
    session.deviceKeys.emplace_back(ChannelKey("unit", number), scale.unit);
    session.deviceKeys.emplace_back(ChannelKey("zero code", number), Exact(scale.scale.zeroCode));
    session.deviceKeys.emplace_back(ChannelKey("volts per step", number), Exact(scale.scale.voltsPerStep));
}

void AddTimeAxis(SigrokSession& session, double first, double interval) {
    session.sampleRate = qv::client::SampleRateForInterval(interval);
    session.deviceKeys.emplace_back(qv::client::kSampleIntervalKey, Exact(interval));
    session.deviceKeys.emplace_back(qv::client::kFirstTimeKey, Exact(first));
}

// Compares exactly: an axis off by a mere rounding is interpolated, not copied.
bool SameAxis(const ReferenceTrace& reference, double first, double interval, std::size_t count) {
    return reference.firstTime == first && reference.interval == interval && reference.values.size() == count;
}

}  // namespace

// Interpolates linearly between the reference's points. Points outside its record stay NaN, since
// it has no value there.
std::vector<float> ValuesOnAxis(const ReferenceTrace& reference, double first, double interval, std::size_t count) {
    if (SameAxis(reference, first, interval, count)) return reference.values;
    std::vector<float> values(count, std::numeric_limits<float>::quiet_NaN());
    const std::size_t have = reference.values.size();
    if (have == 0 || !(reference.interval > 0.0)) return values;
    for (std::size_t i = 0; i < count; ++i) {
        // The place in the reference, counted in its own points: with firstTime 0 and interval 2,
        // time 3 gives 1.5, halfway between values 1 and 2.
        const double at = (first + static_cast<double>(i) * interval - reference.firstTime) / reference.interval;
        if (!(at >= 0.0) || at > static_cast<double>(have - 1)) continue;
        const std::size_t below = static_cast<std::size_t>(at);
        // Exactly on the last point there is no value above to interpolate with.
        if (below + 1 >= have) {
            values[i] = reference.values[have - 1];
            continue;
        }
        const double weight = at - static_cast<double>(below);
        const double a = reference.values[below];
        const double b = reference.values[below + 1];
        values[i] = static_cast<float>(a + (b - a) * weight);
    }
    return values;
}

SigrokSession SessionOfFrame(const ShownFrame& frame, const ReferenceTraces& references) {
    if (frame.traces.empty() || frame.traces.front().volts.empty()) {
        throw qv::client::SigrokSessionError("the frame shown has no trace to save");
    }
    // The first trace's axis serves the whole session, references included, because one sample
    // rate and one first time are stored for all channels.
    const ShownTrace& axis = frame.traces.front();
    SigrokSession session;
    for (const ShownTrace& trace : frame.traces) {
        const std::optional<ReferenceTrace> kept = ReferenceOf(frame, trace.channel);
        if (!kept) continue;
        // The traces of one frame share its axis; one read in another length is put on it.
        AddChannel(session, kept->source, ValuesOnAxis(*kept, axis.firstTime, axis.interval, axis.volts.size()), *kept);
    }
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        const ReferenceTrace* reference = references.Shown(slot);
        if (reference == nullptr) continue;
        AddChannel(session, ReferenceName(slot),
                   ValuesOnAxis(*reference, axis.firstTime, axis.interval, axis.volts.size()), *reference);
    }
    AddTimeAxis(session, axis.firstTime, axis.interval);
    return session;
}

// Keeps the reference's own axis, so its values are stored without interpolation.
SigrokSession SessionOfReference(const ReferenceTrace& reference) {
    SigrokSession session;
    AddChannel(session, reference.source, reference.values, reference);
    AddTimeAxis(session, reference.firstTime, reference.interval);
    return session;
}

std::vector<ReferenceTrace> ReferencesOfSession(const SigrokSession& session) {
    const std::optional<double> givenInterval = FiniteKey(session, qv::client::kSampleIntervalKey);
    const double interval = givenInterval && *givenInterval > 0.0 ? *givenInterval : 1.0 / double(session.sampleRate);
    const std::optional<double> givenFirst = FiniteKey(session, qv::client::kFirstTimeKey);
    std::vector<ReferenceTrace> references;
    for (std::size_t k = 0; k < session.analog.size(); ++k) {
        const qv::client::SigrokAnalogChannel& channel = session.analog[k];
        ReferenceTrace reference;
        reference.source = channel.name;
        reference.values = channel.values;
        reference.interval = interval;
        const double count = static_cast<double>(channel.values.size());
        // Without a first time the record is centred on 0: 5 samples at interval 1 start at -2 and
        // end at 2. The test on count keeps an empty record from starting at a positive time.
        reference.firstTime = givenFirst ? *givenFirst : -(count > 1 ? count - 1 : 0) * interval / 2;
        const std::optional<double> perDivision = FiniteKey(session, ChannelKey("per division", k + 1));
        const std::optional<double> zeroCode = FiniteKey(session, ChannelKey("zero code", k + 1));
        const std::optional<double> voltsPerStep = FiniteKey(session, ChannelKey("volts per step", k + 1));
        // The three are taken together or not at all, since a stored zero code means little beside
        // a fitted step.
        if (perDivision && *perDivision > 0.0 && zeroCode && voltsPerStep && *voltsPerStep > 0.0) {
            reference.perDivision = *perDivision;
            reference.scale = {*zeroCode, *voltsPerStep};
        } else {
            reference.scale = FittedScale(channel.values, reference.perDivision);
        }
        const std::string* unit = session.Key(ChannelKey("unit", k + 1));
        // The limit counts bytes, not characters; a unit that is absent, empty or longer leaves
        // the reference's default.
        if (unit != nullptr && !unit->empty() && unit->size() <= 8) reference.unit = *unit;
        references.push_back(WithinPointLimit(std::move(reference)));
    }
    return references;
}

}  // namespace qvscope

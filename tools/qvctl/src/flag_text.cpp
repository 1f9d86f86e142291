// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "flag_text.h"

#include "qv/client/engineering_value.h"

namespace qvctl {
namespace {

using qv::client::Field;
using qv::client::FormatEngineering;
using qv::client::Problem;
using Details = qv::client::RequestError::Details;

const char* FlagOf(Field field) {
    switch (field) {
        case Field::kSlot: return "--slot";
        case Field::kTcpTarget: return "--tcp";
        case Field::kChannels: return "--channels";
        case Field::kTriggerLevel: return "--trigger-level";
        case Field::kFrequency: return "--freq";
        case Field::kAmplitude: return "--amp";
        case Field::kOffset: return "--offset";
        case Field::kDuty: return "--duty";
        case Field::kNumber:
        case Field::kWaveform: break;
    }
    return "";
}

std::string TcpText(const Details& d) {
    switch (d.problem) {
        case Problem::kBadPort: return "--tcp " + d.given + ": the port must be a number from 1 to 65535";
        case Problem::kUnknownHost:
            return "--tcp " + d.given + ": cannot find the IPv4 address of '" + d.detail + "': " + d.reason;
        default: return "--tcp '" + d.given + "': expected HOST:PORT, e.g. 192.168.1.20:5025";
    }
}

std::string Span(const Details& d, const std::string& unit) {
    return FormatEngineering(d.bounds->low, unit) + " .. " + FormatEngineering(d.bounds->high, unit);
}

}  // namespace

std::string FlagText(const qv::client::RequestError& error) {
    const Details& d = error.details();
    switch (d.field) {
        case Field::kSlot:
            return "--slot " + d.given + ": slots are 0 to " + std::to_string(static_cast<int>(d.bounds->high));
        case Field::kTcpTarget: return TcpText(d);
        case Field::kChannels: return "both channels are off: enable one with --channels";
        case Field::kTriggerLevel:
            return "--trigger-level " + d.given + " is off the screen of CH" + std::to_string(d.channel) + " (" +
                   Span(d, "V") + ")";
        case Field::kDuty:
            if (d.problem == Problem::kNotForThisWave) {
                return "--duty applies to the square and ramp waves, not " + d.detail;
            }
            [[fallthrough]];
        case Field::kFrequency:
        case Field::kAmplitude:
        case Field::kOffset: return std::string(FlagOf(d.field)) + " " + d.given + " is outside " + Span(d, "");
        case Field::kNumber: return d.detail + ": " + error.what();
        case Field::kWaveform: break;
    }
    return error.what();
}

}  // namespace qvctl

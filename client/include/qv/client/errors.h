// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The two kinds of failure the client reports, as values a front end can
// render in its own words: qvctl as the flag that was wrong, the window as a
// translated sentence. what() is a plain English sentence that names no flag,
// for logs and for callers that have no words of their own.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::client {

// The quantity a refused request was about.
enum class Field {
    kSlot,          // a library slot number
    kTcpTarget,     // HOST:PORT
    kChannels,      // which channels are on
    kTriggerLevel,  // volts
    kFrequency,     // generator, Hz
    kAmplitude,     // generator, volts peak-to-peak
    kOffset,        // generator, volts
    kDuty,          // generator, percent
    kNumber,        // a number with an optional SI prefix and unit, given as text
    kWaveform,      // an arbitrary waveform's values
};

enum class Problem {
    kOutOfRange,      // `given` lies outside `bounds`
    kMalformed,       // `given` is not of the field's form
    kBadPort,         // the port part of a TCP target
    kUnknownHost,     // `detail` the host, `reason` the resolver's answer
    kOffScreen,       // a trigger level off the screen of `channel`
    kNotForThisWave,  // a duty for a wave without one; `detail` the wave's name
    kNoneEnabled,     // no channel is on
    kTooManyValues,   // more values than `bounds.high`
    kTooFewValues,    // fewer values than `bounds.low`
};

struct Bounds {
    double low = 0.0;
    double high = 0.0;
};

// What a refusal was about; built as
//   RequestDetails(Field::kSlot, Problem::kOutOfRange, "40").Within(0, 31)
struct RequestDetails {
    RequestDetails(Field field, Problem problem, std::string given = "");
    RequestDetails& Within(double low, double high);
    RequestDetails& InUnit(std::string unit);
    RequestDetails& About(std::string detail);
    RequestDetails& Because(std::string reason);
    RequestDetails& OnChannel(int channel);
    RequestDetails& AtLine(int line);

    Field field;
    Problem problem;
    std::string given;             // the value as given, or formatted from it
    std::optional<Bounds> bounds;  // in the field's unit
    std::string unit;              // the field's unit, "" when it has none
    std::string detail;            // see Problem
    std::string reason;            // see Problem
    int channel = 0;               // 1 or 2 where a channel is meant
    int line = 0;                  // of a waveform's text, from 1
};

// An error that carries what it is about as a value.
template <typename DetailsType>
class DetailedError : public std::runtime_error {
public:
    using Details = DetailsType;
    DetailedError(const std::string& sentence, const Details& details)
        : std::runtime_error(sentence), details_(details) {}
    const Details& details() const { return details_; }

private:
    Details details_;
};

// Refused before anything reached the instrument.
class RequestError : public DetailedError<RequestDetails> {
public:
    explicit RequestError(const RequestDetails& details);
};

// Which export failed on which instrument.
struct InstrumentDetails {
    std::string exportName;               // "dsoQVSetCHVolt"
    int slot = 0;
    std::string where;                    // "USB slot 0" or "TCP 192.168.1.20:5025 (slot 0)"
    std::string place;                    // in the user's words: "USB slot 0" or "192.168.1.20:5025"
    std::string reason;                   // "" or why, e.g. "no instrument found on USB"
    // The library's own account (QVGetLastError) of the slot's latest export:
    // its QV_STATUS_* code (0 when that export did not fail, e.g. a set the
    // instrument answered but did not keep) and reason line ("" then), e.g.
    // "connect to 192.168.1.20:5025 refused: Connection refused".
    int libraryStatus = 0;
    std::string libraryReason;
    std::optional<long long> asked;       // the value sent, for a set that was not kept
    std::optional<long long> answered;    // what the instrument answered to it
};

// What the user asked of the instrument when `exportName` failed, as a verb
// phrase whose object is the instrument: "connect to", "set the volts/div
// of". Each front end words its sentence around it; the phrase is English,
// marked for the window's catalogue (context qvscope::ClientTexts).
std::string_view ActionOf(std::string_view exportName);

// An export reported failure on an instrument, or did not keep a setting.
// what() says it in the user's words and names the export last, for logs:
// "could not <action> <where>[: <reason>][: <libraryReason>] (<export>)";
// a set not kept with no reason of the library's says "sent <asked>, kept
// <answered>" in place of the reasons.
class InstrumentError : public DetailedError<InstrumentDetails> {
public:
    explicit InstrumentError(const InstrumentDetails& details);
};

}  // namespace qv::client

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/errors.h"

#include <utility>

#include "qv/client/engineering_value.h"

// The actions are texts of the window's catalogue too; the catalogue tool
// finds them by this mark.
#define QT_TRANSLATE_NOOP(context, text) text

namespace qv::client {
namespace {

// Turns structured details about a refused request or a failed instrument call into an English
// sentence and stores both in the exception. A caller fills a details object through chained
// setters and hands it to the error's constructor, which picks the sentence by field and problem.
// The details stay with the error, so a front end can word the message itself. Instrument errors
// look up a phrase for the failing call in a table, and this text stands in for calls not listed
// there.
constexpr const char* kUnknownAction = QT_TRANSLATE_NOOP("qvscope::ClientTexts", "use");

// Each phrase has to fit between "could not" and the name of the instrument, which is why most end
// in a preposition. Several calls may share one phrase, but a call listed twice would only ever
// use its first entry.
constexpr std::pair<std::string_view, const char*> kActions[] = {
    {"dsoQVDeviceConnect", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "connect to")},
    {"dsoInitHard", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set up")},
    {"dsoQVGetSourceData", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read a frame from")},
    {"dsoQVScopeAutoSet", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "run autoset on")},
    {"dsoQVSetCHOnOff", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "switch a channel of")},
    {"dsoQVSetCHVolt", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the volts/div of")},
    {"dsoQVSetCHCouple", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the coupling of")},
    {"dsoQVSetCHProbe", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the probe of")},
    {"dsoQVSetCHBWLimit", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the bandwidth limit of")},
    {"dsoQVSetCHPos", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the channel position of")},
    {"dsoQVSetTimeDiv", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the time/div of")},
    {"dsoQVSetTriggerHPos", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the horizontal position of")},
    {"dsoQVSetTriggerSource", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the trigger source of")},
    {"dsoQVSetTriggerSlope", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the trigger slope of")},
    {"dsoQVSetTriggerVPos", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the trigger level of")},
    {"dsoQVSetTriggerSweep", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the sweep of")},
    {"dsoQVSetRunStop", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "run or stop")},
    {"dsoQVSetYTFormat", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the display format of")},
    {"dsoDeviceName", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the identity of")},
    {"dsoDeviceSN", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the identity of")},
    {"dsoGetSTMID", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the identity of")},
    {"dsoGetArmVersion", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the identity of")},
    {"dsoGetFPGAVersion", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the FPGA version of")},
    {"dsoIsAutomotive", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the identity of")},
    {"dsoGetDeviceCali", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the calibration of")},
    {"dsoUpdateFPGA", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "update the FPGA of")},
    {"dsoSetDMMType", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "choose the multimeter function of")},
    {"dsoGetDMMData", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "read the multimeter of")},
    {"ddsSDKExist", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "find the generator of")},
    {"ddsSDKWaveType", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the generator wave of")},
    {"ddsSDKFre", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the generator frequency of")},
    {"ddsSDKAmp", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the generator amplitude of")},
    {"ddsSDKOffset", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the generator offset of")},
    {"ddsSDKSquareDuty", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the generator duty of")},
    {"ddsSDKRampDuty", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "set the generator duty of")},
    {"ddsSDKSetOnOff", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "switch the generator output of")},
    {"ddsSDKDownload", QT_TRANSLATE_NOOP("qvscope::ClientTexts", "load the arbitrary wave into")},
};

const char* FieldName(Field field) {
    switch (field) {
        case Field::kSlot: return "slot";
        case Field::kTcpTarget: return "TCP target";
        case Field::kChannels: return "channels";
        case Field::kTriggerLevel: return "trigger level";
        case Field::kFrequency: return "frequency";
        case Field::kAmplitude: return "amplitude";
        case Field::kOffset: return "offset";
        case Field::kDuty: return "duty";
        case Field::kNumber: return "number";
        case Field::kWaveform: return "waveform";
    }
    // Reached only by a value outside the enumerators above. With no default in the switch,
    // compilers can warn when a new field has no name here.
    return "value";
}

// Gives an empty string when no bounds were set, so problems that quote a range need Within to
// have been called first. The unit is applied to both ends.
std::string BoundsText(const RequestError::Details& d) {
    if (!d.bounds) return "";
    return FormatEngineering(d.bounds->low, d.unit) + " .. " + FormatEngineering(d.bounds->high, d.unit);
}

// A waveform's text and a number's text have no flag of their own: these
// sentences are the whole message in every front end that has no words of its own.
std::string WaveformSentence(const RequestError::Details& d) {
    const std::string line = "waveform line " + std::to_string(d.line) + ": ";
    switch (d.problem) {
        case Problem::kMalformed: return line + "'" + d.given + "' is not a number";
        case Problem::kOutOfRange: return line + d.given + " is outside -1..1";
        // Here the given text holds the permitted count, not the offending input as in the cases
        // above it.
        case Problem::kTooManyValues: return line + "more than " + d.given + " values";
        // Concerns the waveform as a whole, so the line prefix built above is not used.
        default: return "a waveform needs at least 2 values, found " + d.given;
    }
}

// The hint depends on whether a unit was set. For "abc" with unit V the result is "'abc' is not a
// number of V (e.g. 2.5, 500m, 20n, 1k, 500mV)"; without a unit only the suffixes are listed.
std::string NumberSentence(const RequestError::Details& d) {
    std::string message = "'" + d.given + "' is not a number";
    message += d.unit.empty() ? " (suffixes p n u m k M G allowed)"
                              : " of " + d.unit + " (e.g. 2.5, 500m, 20n, 1k, 500m" + d.unit + ")";
    return message;
}

// Waveform and number fields branch off first because they share problem values with the other
// fields but need different wording. The remaining cases each rely on particular details, such as
// the host name and reason for kUnknownHost.
std::string Sentence(const RequestError::Details& d) {
    if (d.field == Field::kWaveform) return WaveformSentence(d);
    if (d.field == Field::kNumber) return NumberSentence(d);
    const std::string field = FieldName(d.field);
    switch (d.problem) {
        case Problem::kOutOfRange: return field + " " + d.given + " is outside " + BoundsText(d);
        case Problem::kMalformed: return field + " '" + d.given + "' is not valid";
        case Problem::kBadPort: return "TCP target " + d.given + ": the port must be a number from 1 to 65535";
        case Problem::kUnknownHost:
            return "TCP target " + d.given + ": cannot find the IPv4 address of '" + d.detail + "': " + d.reason;
        case Problem::kOffScreen:
            // Needs the channel number and the bounds as well as the given text, because what fits
            // on the screen is stated for one channel.
            return "trigger level " + d.given + " is off the screen of CH" + std::to_string(d.channel) + " (" +
                   BoundsText(d) + ")";
        case Problem::kNotForThisWave: return "a duty applies to the square and ramp waves, not " + d.detail;
        case Problem::kNoneEnabled: return "both channels are off";
        // These two have wording only for waveforms. For another field they fall through to the
        // general text, for example "channels refused".
        case Problem::kTooManyValues:
        case Problem::kTooFewValues: break;
    }
    return field + " refused";
}

// The phrase and place come first and the call's own name last, in brackets. With where set to
// "slot 1" and a library reason of "timeout", dsoQVSetCHVolt gives "could not set the volts/div of
// slot 1: timeout (dsoQVSetCHVolt)".
std::string InstrumentSentence(const InstrumentError::Details& d) {
    std::string message = "could not " + std::string(ActionOf(d.exportName)) + " " + d.where;
    if (!d.reason.empty()) message += ": " + d.reason;
    // The library's own reason takes precedence; the sent and kept values are shown only without
    // one, and only when both are known.
    if (!d.libraryReason.empty()) {
        message += ": " + d.libraryReason;
    } else if (d.asked && d.answered) {
        message += ": sent " + std::to_string(*d.asked) + ", kept " + std::to_string(*d.answered);
    }
    return message + " (" + d.exportName + ")";
}

}  // namespace

// Compares the whole name, case included, one entry after another. The returned view points at a
// string literal, so it stays valid for the life of the program.
std::string_view ActionOf(std::string_view exportName) {
    for (const auto& [name, action] : kActions) {
        if (name == exportName) return action;
    }
    return kUnknownAction;
}

// Takes what every refusal has. The setters below add the rest and return the same object, so
// calls can be chained inside a throw expression.
RequestDetails::RequestDetails(Field field, Problem problem, std::string given)
    : field(field), problem(problem), given(std::move(given)) {}

// Sets both limits together, so a range is either complete or absent. Nothing here checks that low
// is below high.
RequestDetails& RequestDetails::Within(double low, double high) {
    bounds = Bounds{low, high};
    return *this;
}

// Used to format the bounds and to word the number hint. It is not added to the given text, which
// must carry its own unit if one is to be shown.
RequestDetails& RequestDetails::InUnit(std::string text) {
    unit = std::move(text);
    return *this;
}

// What the text means depends on the problem: the host name for kUnknownHost, the wave for
// kNotForThisWave. Number errors keep it in the details without printing it.
RequestDetails& RequestDetails::About(std::string text) {
    detail = std::move(text);
    return *this;
}

// Printed only for kUnknownHost, at the end of the sentence.
RequestDetails& RequestDetails::Because(std::string text) {
    reason = std::move(text);
    return *this;
}

RequestDetails& RequestDetails::OnChannel(int number) {
    channel = number;
    return *this;
}

// Appears only in waveform sentences that point at one line.
RequestDetails& RequestDetails::AtLine(int number) {
    line = number;
    return *this;
}

// The sentence is composed here, once, so the details must be complete before the error is
// constructed; later changes to the caller's object do not alter the message.
RequestError::RequestError(const RequestDetails& details) : DetailedError(Sentence(details), details) {}

InstrumentError::InstrumentError(const InstrumentDetails& details)
    : DetailedError(InstrumentSentence(details), details) {}

}  // namespace qv::client

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <cmath>
#include <string>
#include <vector>

#include "qv/client/capture_writers.h"
#include "qv/client/number_text.h"

namespace qv::client {
namespace {

// Writes a capture as one JSON object on a single line: settings first, then the shared time
// array, then an array of frames with a voltage array per channel and optional measurements. The
// helpers write straight to the stream and place their own commas, so the order of calls is what
// makes the text valid. JSON has no notation for NaN or infinity, so such values become null and
// keep their place in an array.
std::string JsonNumber(double value, int digits) { return std::isfinite(value) ? NumberText(value, digits) : "null"; }

// The comma goes before each element but the first, so an empty vector gives "[]" and the values 1
// and NaN give "[1,null]".
void WriteArray(const std::vector<double>& values, int digits, std::ostream& out) {
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << JsonNumber(values[i], digits);
    out << ']';
}

void WriteMeasurements(const MeasurementRow& row, std::ostream& out) {
    out << '{';
    for (int item = 0; item < kMeasurementCount; ++item) {
        const MeasurementItem& about = MeasurementItems()[item];
        out << (item ? "," : "") << '"' << about.key << "\":" << JsonNumber(row[item], kValueDigits);
    }
    out << '}';
}

// Writes members without the enclosing braces: the caller has opened the object and must put a
// comma before whatever follows.
void WriteSettings(const Capture& capture, std::ostream& out) {
    out << "\"seconds_per_div\":" << JsonNumber(capture.secondsPerDiv, kValueDigits)
        << ",\"sample_interval_s\":" << JsonNumber(capture.sampleInterval, kValueDigits)
        << ",\"trigger\":{\"channel\":" << capture.triggerChannel
        << ",\"level_V\":" << JsonNumber(capture.triggerLevelVolts, kValueDigits) << ",\"slope\":\""
        << (capture.fallingSlope ? "fall" : "rise") << "\"},\"channels\":[";
    for (std::size_t c = 0; c < capture.channels.size(); ++c) {
        const ChannelSetup& channel = capture.channels[c];
        out << (c ? "," : "") << "{\"channel\":" << channel.number
            << ",\"volts_per_div\":" << JsonNumber(channel.scale.VoltsPerDiv(), kValueDigits)
            << ",\"probe\":" << JsonNumber(ProbeFactor(channel.scale.probeCode), kValueDigits)
            << ",\"zero_V_sample\":" << JsonNumber(channel.scale.ZeroSample(), kValueDigits) << '}';
    }
    out << ']';
}

}  // namespace

void WriteCaptureJson(const Capture& capture, std::ostream& out) {
    out << '{';
    WriteSettings(capture, out);
    out << ",\"time_s\":";
    WriteArray(capture.time, kValueDigits, out);
    out << ",\"frames\":[";
    for (std::size_t f = 0; f < capture.frames.size(); ++f) {
        const Frame& frame = capture.frames[f];
        out << (f ? "," : "") << '{';
        bool measured = false;
        for (std::size_t c = 0; c < frame.channels.size(); ++c) {
            out << (c ? "," : "") << "\"ch" << capture.channels[c].number << "_V\":";
            // The samples go out at the channel's own length, without padding, so a reader must
            // not assume that it equals the length of time_s.
            WriteArray(frame.channels[c].volts, kSampleDigits, out);
            measured = measured || frame.channels[c].measurements.has_value();
        }
        // The measurements member is left out altogether when no channel of the frame has any,
        // rather than written as an empty object.
        if (measured) {
            out << ",\"measurements\":{";
            // Channels without measurements are skipped, so the index cannot tell whether a comma
            // is due. If only the second channel was measured, testing c would put a comma
            // straight after the brace.
            bool first = true;
            for (std::size_t c = 0; c < frame.channels.size(); ++c) {
                if (!frame.channels[c].measurements) continue;
                out << (first ? "" : ",") << "\"ch" << capture.channels[c].number << "\":";
                WriteMeasurements(*frame.channels[c].measurements, out);
                first = false;
            }
            out << '}';
        }
        out << '}';
    }
    out << "]}\n";
}

}  // namespace qv::client

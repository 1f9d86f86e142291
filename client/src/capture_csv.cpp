// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <cmath>
#include <string>
#include <vector>

#include "qv/client/capture_writers.h"
#include "qv/client/number_text.h"

namespace qv::client {
namespace {

// Writes a capture as CSV: a table with one row per frame and time, then, if a channel was
// measured, a blank line and a second table of measurements. Both number frames from 0 and pair a
// frame's channels with the capture's channel list by index, so the two must be in the same order.
// Values that are not finite become empty fields, which keeps the columns aligned.
std::string CsvField(double value, int digits) { return std::isfinite(value) ? NumberText(value, digits) : ""; }

bool HasMeasurements(const Capture& capture) {
    for (const Frame& frame : capture.frames) {
        for (const ChannelFrame& channel : frame.channels) {
            if (channel.measurements) return true;
        }
    }
    return false;
}

// One row per measured item, so channels without measurements add no rows. An item without a
// finite value keeps its row with the value empty, as in "0,1,key,,unit".
void WriteMeasurementRows(const Capture& capture, std::ostream& out) {
    out << "frame,channel,item,value,unit\n";
    for (std::size_t f = 0; f < capture.frames.size(); ++f) {
        const Frame& frame = capture.frames[f];
        for (std::size_t c = 0; c < frame.channels.size(); ++c) {
            if (!frame.channels[c].measurements) continue;
            const MeasurementRow& row = *frame.channels[c].measurements;
            for (int item = 0; item < kMeasurementCount; ++item) {
                const MeasurementItem& about = MeasurementItems()[item];
                out << f << ',' << capture.channels[c].number << ',' << about.key << ','
                    << CsvField(row[item], kValueDigits) << ',' << about.unit << '\n';
            }
        }
    }
}

}  // namespace

void WriteCaptureCsv(const Capture& capture, std::ostream& out) {
    out << "frame,time_s";
    for (const ChannelSetup& channel : capture.channels) out << ",ch" << channel.number << "_V";
    out << '\n';
    // Every frame shares the time column; a frame's rows go out in one write.
    std::vector<std::string> times;
    times.reserve(capture.time.size());
    // The times are turned into text once, and each frame then reuses the strings instead of
    // formatting the same numbers again.
    for (const double t : capture.time) times.push_back(NumberText(t, kValueDigits));
    std::string rows;
    for (std::size_t f = 0; f < capture.frames.size(); ++f) {
        const Frame& frame = capture.frames[f];
        const std::string prefix = std::to_string(f) + ',';
        rows.clear();
        for (std::size_t i = 0; i < times.size(); ++i) {
            rows += prefix;
            rows += times[i];
            for (const ChannelFrame& channel : frame.channels) {
                rows += ',';
                // The time column sets the row count. A channel with fewer samples, or a sample
                // that is not finite, leaves its field empty; the comma is already written, so
                // later channels stay in their columns.
                if (i < channel.volts.size() && std::isfinite(channel.volts[i])) {
                    AppendNumber(rows, channel.volts[i], kSampleDigits);
                }
            }
            rows += '\n';
        }
        out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    }
    // Without measurements the output stays a single table that a plain CSV reader can take whole.
    if (HasMeasurements(capture)) {
        out << '\n';
        WriteMeasurementRows(capture, out);
    }
}

}  // namespace qv::client

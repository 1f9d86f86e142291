/*
 * Writes a capture as CSV text: one row per frame and time point with a voltage column per
 * channel. If some channel frame carries measurements, a blank line and a second table with its
 * own header follow, one row per measured value. Both tables number frames from 0, and a voltage
 * or measured value that is not finite becomes an empty field.
 */
#include <cmath>

#include "capture_writers.h"
#include "number_text.h"

namespace qvctl {
namespace {

std::string Field(double value, int digits) { return std::isfinite(value) ? NumberText(value, digits) : ""; }

bool HasMeasurements(const Capture& capture) {
    for (const Frame& frame : capture.frames) {
        for (const ChannelFrame& channel : frame.channels) {
            if (channel.measurements) return true;
        }
    }
    return false;
}

void WriteMeasurementRows(const Capture& capture, std::ostream& out) {
    out << "frame,channel,item,value,unit\n";
    for (std::size_t f = 0; f < capture.frames.size(); ++f) {
        const Frame& frame = capture.frames[f];
        for (std::size_t c = 0; c < frame.channels.size(); ++c) {
            // The two channel lists run in parallel: index c picks the readings here and the
            // channel number from capture.channels below.
            if (!frame.channels[c].measurements) continue;
            const MeasurementRow& row = *frame.channels[c].measurements;
            for (int item = 0; item < kMeasurementCount; ++item) {
                const MeasurementItem& about = MeasurementItems()[item];
                out << f << ',' << capture.channels[c].number << ',' << about.name << ','
                    << Field(row[item], kValueDigits) << ',' << about.unit << '\n';
            }
        }
    }
}

}  // namespace

void WriteCaptureCsv(const Capture& capture, std::ostream& out) {
    out << "frame,time_s";
    for (const ChannelSetup& channel : capture.channels) out << ",ch" << channel.number << "_V";
    out << '\n';
    for (std::size_t f = 0; f < capture.frames.size(); ++f) {
        const Frame& frame = capture.frames[f];
        for (std::size_t i = 0; i < capture.time.size(); ++i) {
            out << f << ',' << NumberText(capture.time[i], kValueDigits);
            for (const ChannelFrame& channel : frame.channels) {
                // A channel with fewer samples than the time axis still gets its comma, so the
                // columns stay aligned.
                out << ',' << (i < channel.volts.size() ? Field(channel.volts[i], kSampleDigits) : "");
            }
            out << '\n';
        }
    }
    if (HasMeasurements(capture)) {
        out << '\n';
        WriteMeasurementRows(capture, out);
    }
}

}  // namespace qvctl

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frame_export.h"

#include <fstream>
#include <stdexcept>

#include "qv/client/capture_writers.h"

namespace qvscope {

// Turns a shown frame into a capture of one frame and writes it as CSV or NPY. SaveFrame opens the
// file, has CaptureOf gather the settings, the time axis, the volts and the measurements, and
// gives the result to the writer of the chosen format. Only channels 1 and 2 are taken, and one
// without a trace is skipped.
qv::client::Capture CaptureOf(const ShownFrame& frame) {
    const qv::client::ScopeSettings& scope = frame.settings;
    qv::client::Capture capture;
    capture.secondsPerDiv = qv::client::SecondsPerDivision(scope.timeIndex);
    capture.triggerChannel = scope.triggerChannel;
    // The level is converted on the trigger channel's own scale; channels count from 1 and the
    // scale array from 0.
    capture.triggerLevelVolts = qv::client::TriggerLevelToVolts(scope.triggerLevel, scope.scale[scope.triggerChannel - 1]);
    capture.fallingSlope = scope.fallingSlope;
    qv::client::Frame out;
    for (int channel = 1; channel <= 2; ++channel) {
        const ShownTrace* trace = frame.Trace(channel);
        if (trace == nullptr) continue;
        // Both channels share one time axis: the first one sets it.
        if (capture.time.empty()) {
            capture.sampleInterval = trace->interval;
            capture.time.resize(trace->volts.size());
            for (std::size_t i = 0; i < capture.time.size(); ++i) capture.time[i] = trace->firstTime + i * trace->interval;
        }
        capture.channels.push_back(qv::client::ChannelSetup{channel, trace->scale});
        qv::client::ChannelFrame samples;
        samples.volts.assign(trace->volts.begin(), trace->volts.end());
        // Fits the channel to the shared time axis: against 1,200 times, a 1,000-point trace gains
        // 200 zeros at its end.
        samples.volts.resize(capture.time.size(), 0.0);
        samples.measurements = frame.measurements[channel - 1];
        out.channels.push_back(std::move(samples));
    }
    capture.frames.push_back(std::move(out));
    return capture;
}

void SaveFrame(const ShownFrame& frame, const std::string& path, FrameFileFormat format) {
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write '" + path + "'");
    const qv::client::Capture capture = CaptureOf(frame);
    if (format == FrameFileFormat::kCsv) {
        qv::client::WriteCaptureCsv(capture, file);
    } else {
        qv::client::WriteCaptureNpy(capture, file);
    }
    // Written data may still sit in the stream's buffer; flushing brings a late write error out
    // while it can still be thrown.
    file.flush();
    if (!file) throw std::runtime_error("cannot write '" + path + "'");
}

}  // namespace qvscope

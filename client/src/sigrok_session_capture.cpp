// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/number_text.h"
#include "qv/client/sigrok_session.h"

namespace qv::client {

// Joins the frames of each channel end to end into one run of samples, narrowed from double to
// float. Frame boundaries are not recorded.
SigrokSession SessionOfCapture(const Capture& capture) {
    SigrokSession session;
    session.sampleRate = SampleRateForInterval(capture.sampleInterval);
    for (std::size_t c = 0; c < capture.channels.size(); ++c) {
        SigrokAnalogChannel channel{"CH" + std::to_string(capture.channels[c].number), {}};
        for (const Frame& frame : capture.frames) {
            // A frame may hold fewer channels than the capture lists; it then adds nothing to this
            // channel.
            if (c >= frame.channels.size()) continue;
            for (double volts : frame.channels[c].volts) channel.values.push_back(static_cast<float>(volts));
        }
        session.analog.push_back(std::move(channel));
    }
    // The sample rate is a whole number, so the exact interval is kept as text too: 3e-9 s alone
    // would become 333333333 Hz.
    session.deviceKeys.emplace_back(kSampleIntervalKey, NumberText(capture.sampleInterval, kExactDigits));
    session.deviceKeys.emplace_back(kFirstTimeKey, NumberText(capture.time.empty() ? 0.0 : capture.time.front(), kExactDigits));
    return session;
}

// The bytes are complete before the first write, so an error while building them leaves the stream
// untouched.
void WriteCaptureSigrok(const Capture& capture, std::ostream& out) {
    const std::vector<std::uint8_t> bytes = SigrokSessionBytes(SessionOfCapture(capture));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qv::client

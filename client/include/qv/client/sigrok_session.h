// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The sigrok session file (.sr), the format sigrok-cli and PulseView open:
// a zip holding
//   version          the text "2"
//   metadata         a key file: [global] "sigrok version", [device 1] with
//                    "samplerate" (whole Hz, or "200 kHz" as sigrok writes it),
//                    "total analog", "analogK=NAME" for each analog channel
//                    (K counts on from the logic channels, "total probes",
//                    "probeN=NAME", "unitsize", "capturefile")
//   analog-1-K-C     chunk C (from 1) of analog channel K: little-endian
//                    float32 values, one after the other in chunk order
//   logic-1-C        chunks of the logic channels' packed bits
// The reader takes the analog channels; logic channels are left out with a
// note. Keys of [device 1] the format does not define are kept in order:
// sigrok's own readers pass over them, so a file can carry what the sample
// rate alone cannot say (the keys named below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv/client/capture_data.h"

namespace qv::client {

struct SigrokAnalogChannel {
    std::string name;
    std::vector<float> values;  // volts, unless the channel's own keys say otherwise
};

struct SigrokSession {
    std::uint64_t sampleRate = 0;  // Hz, the file's "samplerate"
    std::vector<SigrokAnalogChannel> analog;
    // Keys of [device 1] beyond the format's own, in file order.
    std::vector<std::pair<std::string, std::string>> deviceKeys;
    // What the reader left out and why, one line each ("2 logic channels ...").
    std::vector<std::string> notes;

    // The value of an extra key, or nullptr when the file has none.
    const std::string* Key(std::string_view key) const;
};

// Extra keys this project writes. The sample rate is whole Hz, too coarse
// for the slow time bases (under 1 Hz) and rounded for the fast ones: the
// exact interval and the time of the first sample from the trigger travel
// beside it.
inline constexpr std::string_view kSampleIntervalKey = "qv sample interval";  // seconds, kExactDigits
inline constexpr std::string_view kFirstTimeKey = "qv first time";            // seconds from the trigger
// Digits of a double that read back bit-exact.
inline constexpr int kExactDigits = 17;

// A file refused, with the reason in what().
class SigrokSessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Values as the channel files hold them, little-endian float32, and back;
// nullopt for bytes that are not whole 4-byte samples.
std::vector<std::uint8_t> LittleEndianFloats(const std::vector<float>& values);
std::optional<std::vector<float>> FloatsOfLittleEndian(std::span<const std::uint8_t> bytes);

// The sample rate the "samplerate" key holds for an interval: 1 / interval
// rounded to whole Hz, at least 1.
std::uint64_t SampleRateForInterval(double seconds);

// The whole file. Throws SigrokSessionError when the session cannot be
// written (no channel, a name with a line break, no sample rate).
std::vector<std::uint8_t> SigrokSessionBytes(const SigrokSession& session);
// Throws SigrokSessionError with the reason for anything but a session file
// with at least one analog channel.
SigrokSession ReadSigrokSession(std::span<const std::uint8_t> bytes);

// The same on files, the path in UTF-8; errors name the file.
void WriteSigrokSessionFile(const SigrokSession& session, const std::string& path);
SigrokSession ReadSigrokSessionFile(const std::string& path);

// A capture's channels ("CH1", "CH2") in volts, its frames one after the
// other, with the interval and the first sample's time as extra keys.
SigrokSession SessionOfCapture(const Capture& capture);
void WriteCaptureSigrok(const Capture& capture, std::ostream& out);

// The largest file the reader takes apart, in bytes of its parts: a zip
// states sizes it may not hold.
inline constexpr std::size_t kLargestSigrokSession = std::size_t{256} << 20;

}  // namespace qv::client

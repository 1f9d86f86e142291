// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulated instrument: takes request packets as they arrive on either
// transport and answers them as the instrument does.
//
// Not thread-safe: the servers serialise the requests of one instrument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qv/sim/instrument_state.h"

namespace qv::sim {

enum class Transport { Usb, Tcp };

struct Outcome {
    // The answer to send: nullopt when the instrument sends nothing (a set
    // command, or a request it ignores); an empty vector is a zero-length
    // USB packet.
    std::optional<std::vector<std::uint8_t>> reply;
    bool isFrame = false;   // the reply is a waveform frame (or a chunk of one)
    bool ignored = false;   // the request was malformed or unknown
    std::string summary;    // one line for the request log
};

// Size of the TCP request that starts at `header` (its first `available`
// bytes): the length byte, except for the two requests whose length byte does
// not give it (the serial-number query says 37 and is 10 bytes; the
// arbitrary waveform says 0 and is 1030). 0 when the bytes cannot start a
// request, or when fewer than five have arrived to tell.
std::size_t TcpRequestSize(const std::uint8_t* header, std::size_t available);

class Instrument {
public:
    explicit Instrument(InstrumentState state = DefaultInstrumentState());

    // One request: over USB one bulk OUT chunk, over TCP one whole packet
    // (start byte 0x55) as the stream framing cut it.
    Outcome Handle(const std::uint8_t* request, std::size_t length, Transport transport);

    InstrumentState& state() { return state_; }
    const InstrumentState& state() const { return state_; }

    // The FPGA version a bitstream announces, if it does: the byte after the
    // first occurrence of the ASCII marker "QVFPGAVER". A completed update
    // whose bitstream carries no marker leaves the FPGA version as it was.
    static std::optional<std::uint8_t> FpgaVersionOfBitstream(const std::vector<std::uint8_t>& bits);

    // Sets the scope up for the configured signals, as the autoset key does.
    void Autoset();

private:
    Outcome HandleScope(const std::uint8_t* r, std::size_t n, Transport transport);
    Outcome HandleMultimeter(const std::uint8_t* r, std::size_t n);
    Outcome HandleGenerator(const std::uint8_t* r, std::size_t n, Transport transport);
    Outcome HandleSystem(const std::uint8_t* r, std::size_t n);
    Outcome HandleFrame(const std::uint8_t* r, std::size_t n, Transport transport);

    InstrumentState state_;
    // The frame being read in USB chunks.
    std::vector<std::uint8_t> usbFrame_;
    // The USB arbitrary-waveform download being assembled.
    int arbNextPacket_ = 0;  // 0 = none in progress
    std::uint8_t arbNumber_ = 0;
    std::array<std::int16_t, wire::generator::kArbPoints> arbSamples_{};
};

}  // namespace qv::sim

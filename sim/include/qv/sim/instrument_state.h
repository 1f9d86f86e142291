// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Everything the simulated instrument remembers. Plain data: the model
// (instrument.h) changes it as requests arrive; tests and the command line
// set it up and look at it directly.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qv/sim/signal.h"
#include "qv/sim/wire.h"

namespace qv::sim {

// One multimeter display: sign, four digit bytes (a byte above 9 is a
// display symbol such as the 'L' of "OL" and means over range), decimal
// exponent (the digits are divided by 10^exponent) and unit prefix
// (0 nano, 1 micro, 2 milli, 3 kilo, 4 mega, anything else none).
struct DmmReading {
    bool negative = false;
    std::int8_t exponent = 3;
    std::array<std::uint8_t, 4> digits = {1, 2, 3, 4};
    std::uint8_t prefix = 0xFF;
};

// Calibration values as they travel: 16-bit fixed point.
struct Calibration {
    std::array<std::uint16_t, 8> table0{};  // type 0, code 6
    std::uint16_t type1First = 0;           // type 1: magnitude of value 0 x 10000
    std::uint16_t type1Second = 0;          //         value 1 x 1024
    bool type1Negative = false;             //         sign byte of value 0
    std::uint16_t type2 = 0;                // type 2, code 8
    std::uint16_t type3 = 0;                // type 3, code 14
};

struct GeneratorState {
    std::uint16_t waveType = 0;
    std::uint32_t frequency = 1000;
    std::uint16_t amplitude = 1000;
    std::uint16_t offset = 0;  // magnitude
    bool offsetNegative = false;
    std::uint8_t squareDuty = 50;
    std::uint8_t rampDuty = 50;
    std::array<std::uint8_t, 3> trapDuty{};
    bool on = false;
    std::uint8_t option = 0;
    // Arbitrary waveforms by the number that arrived on the wire.
    std::map<std::uint8_t, std::array<std::int16_t, wire::generator::kArbPoints>> arbitrary;
};

struct FpgaUpdate {
    enum class Phase { Idle, Prepared, Receiving };
    Phase phase = Phase::Idle;
    std::vector<std::uint8_t> receiving;      // packets so far, 48 bytes each
    std::vector<std::uint8_t> lastBitstream;  // of the last completed update
    unsigned completed = 0;
    unsigned ignoredPackets = 0;              // data packets outside an update
};

struct ScopeCounters {
    unsigned autosets = 0;
    unsigned zeroCalibrations = 0;
    unsigned factorySetups = 0;
    std::uint64_t frames = 0;  // acquisitions made
};

struct InstrumentState {
    // The identity reply carries the id in bytes 4..15, and the host reads the
    // name from byte 5: the default id holds "QVSIM" in its bytes 1..5 so that
    // both reads agree on a fresh instrument.
    std::array<std::uint8_t, 12> uniqueId = {0x20, 'Q', 'V', 'S', 'I', 'M', 0x00, 0x26, 0x12, 0x15, 0x00, 0x01};
    std::string name = "QVSIM";
    std::string serial = "QVSIM-000001";
    std::string armVersion = "2024061501";  // ten digits
    std::string automotivePrefix = "AUT";   // put before the version by automotive variants
    std::uint8_t fpgaVersion = 3;
    std::uint8_t capability = wire::system::kGeneratorBit;
    std::uint8_t workType = 0;
    bool keyTest = false;
    std::vector<std::uint8_t> pressedKeys;  // key numbers 1..19 reported while the key test is on
    std::array<std::string, 7> banner;      // by line number 0..6
    Calibration calibration;
    std::vector<std::uint8_t> zeroCalibration;  // at most 255 bytes
    GeneratorState generator;
    std::uint8_t dmmFunction = 0;
    std::map<std::uint8_t, DmmReading> dmmReadings;  // by function; a missing one reads 0000

    // The scope's settings block in the instrument's own encoding, and the
    // sign of the horizontal trigger position that the block has no room for.
    std::array<std::uint8_t, wire::scope::kBlockSize> scope{};
    bool triggerHPosNegative = false;
    std::array<SignalSpec, 2> signals;
    std::uint64_t seed = 1;
    unsigned notReadyFrames = 0;  // the next N frame reads answer "not ready" first
    ScopeCounters counters;
    FpgaUpdate fpga;
};

// The scope settings after power-up or factory setup: both channels on, DC,
// 500 mV/div, centred; running; 1 us/div; trigger on channel 1, rising, at
// 0 V, in the middle of the frame.
std::array<std::uint8_t, wire::scope::kBlockSize> DefaultScopeBlock();

// An instrument as shipped: default identity and settings, channel 1 a 1 MHz
// square of 2 V peak to peak, channel 2 a 250 kHz sine of 1 V peak to peak,
// and a few multimeter readings.
InstrumentState DefaultInstrumentState();

}  // namespace qv::sim

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What to decode: the protocol, which analog channel carries which line,
// how the channels are read as logic, and the protocol's options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv/decode/logic_threshold.h"

namespace qv::decode {

enum class Protocol { kUart, kI2c, kSpi };

enum class Parity { kNone, kEven, kOdd };

struct UartOptions {
    int baudRate = 9600;
    int dataBits = 8;  // 5..9
    Parity parity = Parity::kNone;
    double stopBits = 1.0;  // 0.5, 1, 1.5 or 2 (only the first is checked: more is idle line)
};

struct SpiOptions {
    int clockPolarity = 0;  // CPOL: the clock's idle level
    int clockPhase = 0;     // CPHA: 0 samples on the leading edge, 1 on the trailing one
    bool msbFirst = true;
    int wordBits = 8;
};

struct DecodeConfig {
    Protocol protocol = Protocol::kUart;
    // The channel (0 or 1) of each line: UART data; I2C SCL and SDA; SPI
    // clock and data.
    int dataChannel = 0;
    int clockChannel = 1;
    std::array<LogicLevelRule, 2> levels{};  // per channel
    UartOptions uart;
    SpiOptions spi;
};

std::string_view ProtocolName(Protocol protocol);  // "uart", "i2c", "spi"
std::optional<Protocol> ProtocolNamed(std::string_view name);
std::string_view ParityName(Parity parity);        // "none", "even", "odd"
std::optional<Parity> ParityNamed(std::string_view name);

// The channels the protocol reads, in the decoder's line order (UART: data;
// I2C: SCL, SDA; SPI: clock, data).
std::vector<int> LineChannels(const DecodeConfig& config);

// Empty when the options are ones the decoders take, else why not.
std::string ConfigProblem(const DecodeConfig& config);

}  // namespace qv::decode

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/decode/decode_config.h"

namespace qv::decode {

// Converts protocols and parities to and from their lower-case names, lists the channels a
// configuration reads, and checks its values. The lookups by name compare against the forward
// functions, so each spelling is written once for both directions. LineChannels fixes the order of
// the lines, and ConfigProblem walks the same list for its channel check.
std::string_view ProtocolName(Protocol protocol) {
    switch (protocol) {
        case Protocol::kUart: return "uart";
        case Protocol::kI2c: return "i2c";
        case Protocol::kSpi: return "spi";
    }
    return "uart";
}

// The match is exact and case-sensitive: "i2c" is found, "I2C" gives nullopt. A new protocol has
// to join this list as well as the switch above.
std::optional<Protocol> ProtocolNamed(std::string_view name) {
    for (Protocol p : {Protocol::kUart, Protocol::kI2c, Protocol::kSpi}) {
        if (ProtocolName(p) == name) return p;
    }
    return std::nullopt;
}

std::string_view ParityName(Parity parity) {
    return parity == Parity::kEven ? "even" : parity == Parity::kOdd ? "odd" : "none";
}

std::optional<Parity> ParityNamed(std::string_view name) {
    for (Parity p : {Parity::kNone, Parity::kEven, Parity::kOdd}) {
        if (ParityName(p) == name) return p;
    }
    return std::nullopt;
}

// The clock comes before the data, and a line's position here becomes its bit in the packed
// samples. UART has no clock, so its clockChannel is neither read nor checked.
std::vector<int> LineChannels(const DecodeConfig& config) {
    if (config.protocol == Protocol::kUart) return {config.dataChannel};
    return {config.clockChannel, config.dataChannel};
}

// Returns the first problem found, or an empty string when there is none. Channels count from 0
// here but from 1 in the message.
std::string ConfigProblem(const DecodeConfig& config) {
    for (int channel : LineChannels(config)) {
        if (channel != 0 && channel != 1) return "a line's channel is 1 or 2";
    }
    if (config.protocol != Protocol::kUart && config.clockChannel == config.dataChannel) {
        return "the clock and the data need two channels";
    }
    for (const LogicLevelRule& rule : config.levels) {
        if (rule.hysteresisV < 0) return "the hysteresis must not be negative";
    }
    const UartOptions& u = config.uart;
    if (config.protocol == Protocol::kUart) {
        if (u.baudRate <= 0) return "the baud rate must be positive";
        if (u.dataBits < 5 || u.dataBits > 9) return "data bits are 5 to 9";
        // Comparing doubles exactly works here because all four values have exact binary forms.
        if (u.stopBits != 0.5 && u.stopBits != 1.0 && u.stopBits != 1.5 && u.stopBits != 2.0) {
            return "stop bits are 0.5, 1, 1.5 or 2";
        }
    }
    const SpiOptions& s = config.spi;
    if (config.protocol == Protocol::kSpi) {
        if ((s.clockPolarity != 0 && s.clockPolarity != 1) || (s.clockPhase != 0 && s.clockPhase != 1)) {
            return "CPOL and CPHA are 0 or 1";
        }
        if (s.wordBits < 1 || s.wordBits > 32) return "the word size is 1 to 32 bits";
    }
    return {};
}

}  // namespace qv::decode

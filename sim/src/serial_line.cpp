// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The bit patterns of the simulated serial lines (UART, I2C), as the levels
// of equal time slots over one repeat of the pattern.
#include "qv/sim/signal.h"

namespace qv::sim {
namespace {

constexpr int kI2cSlotsPerBit = 4;

void AppendUartCharacter(const SerialOptions& o, unsigned char c, std::vector<std::uint8_t>& levels) {
    levels.push_back(0);  // start bit
    int ones = 0;
    for (int b = 0; b < o.dataBits; ++b) {  // least significant bit first
        const std::uint8_t bit = (c >> b) & 1u;
        ones += bit;
        levels.push_back(bit);
    }
    if (o.parity == UartParity::Even) levels.push_back(static_cast<std::uint8_t>(ones % 2));
    if (o.parity == UartParity::Odd) levels.push_back(static_cast<std::uint8_t>(1 - ones % 2));
    for (int s = 0; s < o.stopBits; ++s) levels.push_back(1);
}

std::vector<std::uint8_t> UartLevels(const SerialOptions& o) {
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(o.gapBits), 1);
    for (char c : o.text) AppendUartCharacter(o, static_cast<unsigned char>(c), levels);
    return levels;
}

// One I2C bit period as four slots of both lines.
struct I2cBit {
    std::uint8_t scl[kI2cSlotsPerBit];
    std::uint8_t sda[kI2cSlotsPerBit];
};

I2cBit DataBit(std::uint8_t bit) { return {{0, 1, 1, 0}, {bit, bit, bit, bit}}; }

std::vector<I2cBit> I2cTransaction(const SerialOptions& o) {
    std::vector<I2cBit> bits;
    for (int g = 0; g < o.gapBits; ++g) bits.push_back({{1, 1, 1, 1}, {1, 1, 1, 1}});
    bits.push_back({{1, 1, 1, 0}, {1, 1, 0, 0}});  // start: SDA falls while SCL is high
    auto sendByte = [&](std::uint8_t byte, std::uint8_t ack) {
        for (int b = 7; b >= 0; --b) bits.push_back(DataBit((byte >> b) & 1u));  // most significant first
        bits.push_back(DataBit(ack));
    };
    sendByte(static_cast<std::uint8_t>((o.address << 1) | (o.read ? 1 : 0)), 0);
    for (std::size_t i = 0; i < o.data.size(); ++i) {
        const bool lastOfRead = o.read && i + 1 == o.data.size();
        sendByte(o.data[i], lastOfRead ? 1 : 0);
    }
    bits.push_back({{0, 1, 1, 1}, {0, 0, 1, 1}});  // stop: SDA rises while SCL is high
    return bits;
}

std::vector<std::uint8_t> I2cLevels(const SerialOptions& o, bool clockLine) {
    std::vector<std::uint8_t> levels;
    for (const I2cBit& bit : I2cTransaction(o)) {
        const std::uint8_t* slots = clockLine ? bit.scl : bit.sda;
        levels.insert(levels.end(), slots, slots + kI2cSlotsPerBit);
    }
    return levels;
}

}  // namespace

bool IsSerialLine(Waveform wave) {
    return wave == Waveform::Uart || wave == Waveform::I2cScl || wave == Waveform::I2cSda;
}

std::vector<std::uint8_t> SerialLevels(const SignalSpec& spec) {
    switch (spec.wave) {
        case Waveform::Uart: return UartLevels(spec.serial);
        case Waveform::I2cScl: return I2cLevels(spec.serial, true);
        case Waveform::I2cSda: return I2cLevels(spec.serial, false);
        default: return {};
    }
}

double SerialSlotRate(const SignalSpec& spec) {
    return spec.wave == Waveform::Uart ? spec.serial.bitRateHz : spec.serial.bitRateHz * kI2cSlotsPerBit;
}

double SignalCentre(const SignalSpec& spec) {
    return IsSerialLine(spec.wave) ? spec.offsetV + spec.vpp / 2.0 : spec.offsetV;
}

}  // namespace qv::sim

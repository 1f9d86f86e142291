// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The input signals the simulated instrument measures: one named, seeded
// signal per channel, described on the command line as
//   WAVE[,freq=HZ][,vpp=VOLTS][,offset=VOLTS][,noise=VOLTS][,duty=FRACTION]
// with WAVE one of sine, square, triangle, dc, noise, or a serial line:
//   uart[,baud=B][,text=TEXT][,bits=5..8][,parity=none|even|odd][,stop=1|2][,gap=BITS]
//   i2c-scl|i2c-sda[,rate=HZ][,addr=ADDRESS][,data=HH:HH:..][,read=0|1][,gap=BITS]
// Numbers take the SI suffixes k, M, G, m, u, n (1k = 1000, 2m = 0.002);
// addresses may be written 0x50. A serial line is low at `offset` and high
// at offset + vpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::sim {

enum class Waveform { Sine, Square, Triangle, Dc, Noise, Uart, I2cScl, I2cSda };

enum class UartParity { None, Even, Odd };

// What a serial line sends, over and over: each cycle is `gapBits` bit times
// of idle line, then the characters (UART) or one transaction (I2C: start,
// address and R/W, data bytes, each acknowledged, stop). Both lines of an
// I2C pair take the same options, so that their cycles line up.
struct SerialOptions {
    double bitRateHz = 9600.0;  // UART baud rate; I2C clock rate (the parser's default 100 kHz)
    std::string text = "HELLO";
    int dataBits = 8;
    UartParity parity = UartParity::None;
    int stopBits = 1;
    int gapBits = 10;
    int address = 0x50;  // 7-bit I2C address
    bool read = false;   // the R/W bit; a read's last byte is not acknowledged
    std::vector<std::uint8_t> data = {0x48, 0x65, 0x6c, 0x6c, 0x6f};
};

struct SignalSpec {
    Waveform wave = Waveform::Sine;
    double frequencyHz = 1e3;
    double vpp = 1.0;        // peak to peak, volts (the span of the noise waveform too)
    double offsetV = 0.0;    // added to the waveform; the whole value of a dc signal
    double noiseRmsV = 0.0;  // Gaussian noise added to every sample, seeded
    double duty = 0.5;       // fraction of the period a square wave spends high
    SerialOptions serial;    // serial lines only; their frequencyHz is one cycle of the pattern
};

bool IsSerialLine(Waveform wave);

// The level (0 or 1) of a serial line in each of its time slots over one
// cycle: one slot per bit for UART, four per clock period for I2C (SCL low,
// high, high, low; SDA changes in the first slot, while SCL is low).
std::vector<std::uint8_t> SerialLevels(const SignalSpec& spec);
// Slots per second of SerialLevels.
double SerialSlotRate(const SignalSpec& spec);
// The value the waveform swings about: offset, or offset + vpp/2 for a
// serial line.
double SignalCentre(const SignalSpec& spec);

// Value of the periodic shape at `phase` (in cycles, any real number), in
// -1..1: sine starts at 0 rising, square is high for the first `duty` of the
// cycle, triangle rises from -1 at phase 0 to 1 at phase 0.5. Dc and noise
// have no periodic shape and give 0; so do serial lines, whose shape is
// their SerialLevels.
double WaveShape(Waveform wave, double phase, double duty);

// Parses the command-line form above. On failure returns false and says why.
bool ParseSignalSpec(const std::string& text, SignalSpec* out, std::string* error);

// The command-line form of `spec` (parses back to the same values).
std::string FormatSignalSpec(const SignalSpec& spec);

// Deterministic noise: a stream of numbers fixed by its seed.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();       // 64 random bits
    double Uniform();           // in [0, 1)
    double Gaussian();          // mean 0, standard deviation 1

private:
    std::uint64_t state_;
};

}  // namespace qv::sim

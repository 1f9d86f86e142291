// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The input signals the simulated instrument measures: one named, seeded
// signal per channel, described on the command line as
//   WAVE[,freq=HZ][,vpp=VOLTS][,offset=VOLTS][,noise=VOLTS][,duty=FRACTION]
// with WAVE one of sine, square, triangle, dc, noise. Numbers take the SI
// suffixes k, M, G, m, u, n (1k = 1000, 2m = 0.002).
#pragma once

#include <cstdint>
#include <string>

namespace qv::sim {

enum class Waveform { Sine, Square, Triangle, Dc, Noise };

struct SignalSpec {
    Waveform wave = Waveform::Sine;
    double frequencyHz = 1e3;
    double vpp = 1.0;        // peak to peak, volts (the span of the noise waveform too)
    double offsetV = 0.0;    // added to the waveform; the whole value of a dc signal
    double noiseRmsV = 0.0;  // Gaussian noise added to every sample, seeded
    double duty = 0.5;       // fraction of the period a square wave spends high
};

// Value of the periodic shape at `phase` (in cycles, any real number), in
// -1..1: sine starts at 0 rising, square is high for the first `duty` of the
// cycle, triangle rises from -1 at phase 0 to 1 at phase 0.5. Dc and noise
// have no periodic shape and give 0.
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

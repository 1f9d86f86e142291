// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/signal.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace qv::sim {
namespace {

constexpr double kPi = 3.141592653589793;

bool ParseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return false;
    std::string suffix(end);
    if (suffix == "k") v *= 1e3;
    else if (suffix == "M") v *= 1e6;
    else if (suffix == "G") v *= 1e9;
    else if (suffix == "m") v *= 1e-3;
    else if (suffix == "u") v *= 1e-6;
    else if (suffix == "n") v *= 1e-9;
    else if (!suffix.empty()) return false;
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

const char* WaveName(Waveform w) {
    switch (w) {
        case Waveform::Sine: return "sine";
        case Waveform::Square: return "square";
        case Waveform::Triangle: return "triangle";
        case Waveform::Dc: return "dc";
        case Waveform::Noise: return "noise";
    }
    return "sine";
}

}  // namespace

double WaveShape(Waveform wave, double phase, double duty) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return std::sin(2.0 * kPi * p);
        case Waveform::Square: return p < duty ? 1.0 : -1.0;
        case Waveform::Triangle: return p < 0.5 ? -1.0 + 4.0 * p : 3.0 - 4.0 * p;
        case Waveform::Dc:
        case Waveform::Noise: return 0.0;
    }
    return 0.0;
}

bool ParseSignalSpec(const std::string& text, SignalSpec* out, std::string* error) {
    SignalSpec spec;
    const auto parts = Split(text, ',');
    const std::string& wave = parts[0];
    if (wave == "sine") spec.wave = Waveform::Sine;
    else if (wave == "square") spec.wave = Waveform::Square;
    else if (wave == "triangle") spec.wave = Waveform::Triangle;
    else if (wave == "dc") spec.wave = Waveform::Dc;
    else if (wave == "noise") spec.wave = Waveform::Noise;
    else {
        *error = "unknown waveform '" + wave + "' (sine, square, triangle, dc, noise)";
        return false;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto eq = parts[i].find('=');
        if (eq == std::string::npos) {
            *error = "expected key=value, got '" + parts[i] + "'";
            return false;
        }
        const std::string key = parts[i].substr(0, eq);
        double v = 0;
        if (!ParseNumber(parts[i].substr(eq + 1), &v)) {
            *error = "bad number in '" + parts[i] + "'";
            return false;
        }
        if (key == "freq") {
            if (v < 0) { *error = "freq must not be negative"; return false; }
            spec.frequencyHz = v;
        } else if (key == "vpp") {
            if (v < 0) { *error = "vpp must not be negative"; return false; }
            spec.vpp = v;
        } else if (key == "offset") {
            spec.offsetV = v;
        } else if (key == "noise") {
            if (v < 0) { *error = "noise must not be negative"; return false; }
            spec.noiseRmsV = v;
        } else if (key == "duty") {
            if (v <= 0 || v >= 1) { *error = "duty must lie between 0 and 1"; return false; }
            spec.duty = v;
        } else {
            *error = "unknown key '" + key + "' (freq, vpp, offset, noise, duty)";
            return false;
        }
    }
    *out = spec;
    return true;
}

std::string FormatSignalSpec(const SignalSpec& spec) {
    std::ostringstream os;
    os.precision(17);
    os << WaveName(spec.wave) << ",freq=" << spec.frequencyHz << ",vpp=" << spec.vpp
       << ",offset=" << spec.offsetV << ",noise=" << spec.noiseRmsV << ",duty=" << spec.duty;
    return os.str();
}

std::uint64_t NoiseSource::Next() {
    // splitmix64: tiny, fast and fully determined by the seed.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double NoiseSource::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double NoiseSource::Gaussian() {
    // Box-Muller; 1 - Uniform() lies in (0, 1], so the logarithm is finite.
    const double u1 = 1.0 - Uniform();
    const double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

}  // namespace qv::sim

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/signal.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace qv::sim {
namespace {

// Turns the text form of a simulated signal into a SignalSpec and back, and computes wave shapes
// and noise. ParseSignalSpec cuts the text at commas, takes the first part as the waveform, and
// offers each key=value first to the analog keys, then to the serial keys or to freq and duty. It
// fills a local spec and copies it out only on success, so a failed parse leaves the caller's spec
// untouched. The frequency of a serial line is derived last, because it depends on all the other
// options. Noise depends only on the source's state, which each draw advances.
constexpr double kPi = 3.141592653589793;

// strtod reads as far as it can, and the rest must be exactly one suffix or nothing: "100k" gives
// 100000, "5kHz" is refused. Case matters: "m" is 1e-3, "M" is 1e6. *out is written only on
// success.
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
    // strtod accepts "inf" and "nan", and scaling can overflow ("1e308k"), so the check comes
    // after the suffix. Later range checks can then rely on ordinary comparisons.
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
    // The last part is added even when empty, so the result has at least one element and parts[0]
    // exists for an empty text. "a,,b" gives three parts, the middle one empty.
    parts.push_back(cur);
    return parts;
}

struct WaveNameEntry {
    Waveform wave;
    const char* name;
};

// Parsing and formatting both read this table. A waveform without an entry could not be parsed and
// would be written as "sine"; the list in ParseSignalSpec's error message is kept separately.
constexpr WaveNameEntry kWaveNames[] = {
    {Waveform::Sine, "sine"},   {Waveform::Square, "square"},  {Waveform::Triangle, "triangle"},
    {Waveform::Dc, "dc"},       {Waveform::Noise, "noise"},    {Waveform::Uart, "uart"},
    {Waveform::I2cScl, "i2c-scl"}, {Waveform::I2cSda, "i2c-sda"},
};

const char* WaveName(Waveform w) {
    for (const auto& e : kWaveNames) {
        if (e.wave == w) return e.name;
    }
    return "sine";
}

bool ParseWaveName(const std::string& name, Waveform* out) {
    for (const auto& e : kWaveNames) {
        if (name == e.name) {
            *out = e.wave;
            return true;
        }
    }
    return false;
}

const char* ParityName(UartParity p) {
    return p == UartParity::Even ? "even" : p == UartParity::Odd ? "odd" : "none";
}

// "48:65:6c" -> the bytes; hex digits, one or two per byte.
bool ParseHexBytes(const std::string& text, std::vector<std::uint8_t>* out) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& item : Split(text, ':')) {
        // Split yields an empty item for an empty value or a trailing ':', so both are refused
        // here. Two hex digits reach at most ff, which fits a byte.
        if (item.empty() || item.size() > 2) return false;
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 16);
        if (*end != '\0') return false;
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    *out = bytes;
    return true;
}

// Both bounds are inclusive. Callers check this before casting to int, so the cast neither drops a
// fraction nor overflows.
bool IsWholeIn(double v, double lo, double hi) { return v == std::floor(v) && v >= lo && v <= hi; }

// One key=value of a serial line; false with the reason when it is not one.
bool ParseSerialKey(Waveform wave, const std::string& key, const std::string& value, SerialOptions& o,
                    std::string* error) {
    const bool uart = wave == Waveform::Uart;
    // Text, parity and data are handled before the number parse below, since their values need not
    // be numbers.
    if (uart && key == "text") {
        if (value.empty()) { *error = "text must not be empty"; return false; }
        o.text = value;
        return true;
    }
    if (uart && key == "parity") {
        if (value == "none" || value == "n") o.parity = UartParity::None;
        else if (value == "even" || value == "e") o.parity = UartParity::Even;
        else if (value == "odd" || value == "o") o.parity = UartParity::Odd;
        else { *error = "parity is none, even or odd"; return false; }
        return true;
    }
    if (!uart && key == "data") {
        if (!ParseHexBytes(value, &o.data)) { *error = "data is hex bytes joined by ':', e.g. 48:65:6c"; return false; }
        return true;
    }
    // The remaining keys take numbers, so an unknown key with a non-numeric value is reported as a
    // bad number.
    double v = 0;
    if (!ParseNumber(value, &v)) { *error = "bad number in '" + key + "=" + value + "'"; return false; }
    if (key == (uart ? "baud" : "rate")) {
        if (v <= 0) { *error = key + " must be positive"; return false; }
        o.bitRateHz = v;
    } else if (key == "gap") {
        // The upper bound limits the pattern that SerialLevels builds: on I2C, with four slots per
        // bit, a gap of 100000 alone takes 400000 slots.
        if (!IsWholeIn(v, 1, 100000)) { *error = "gap is a whole number of bit times, at least 1"; return false; }
        o.gapBits = static_cast<int>(v);
    } else if (uart && key == "bits") {
        if (!IsWholeIn(v, 5, 8)) { *error = "bits is 5 to 8"; return false; }
        o.dataBits = static_cast<int>(v);
    } else if (uart && key == "stop") {
        if (!IsWholeIn(v, 1, 2)) { *error = "stop is 1 or 2"; return false; }
        o.stopBits = static_cast<int>(v);
    } else if (!uart && key == "addr") {
        // strtod also reads hexadecimal, so "0x50" arrives as 80. The limit of 127 lets the
        // address and the read bit share one byte: 127 shifted left, plus 1, is 255.
        if (!IsWholeIn(v, 0, 127)) { *error = "addr is a 7-bit address, 0 to 0x7f"; return false; }
        o.address = static_cast<int>(v);
    } else if (!uart && key == "read") {
        if (!IsWholeIn(v, 0, 1)) { *error = "read is 0 or 1"; return false; }
        o.read = v == 1;
    } else {
        *error = uart ? "unknown key '" + key + "' (baud, text, bits, parity, stop, gap, vpp, offset, noise)"
                      : "unknown key '" + key + "' (rate, addr, data, read, gap, vpp, offset, noise)";
        return false;
    }
    return true;
}

bool IsAnalogKey(const std::string& key) { return key == "vpp" || key == "offset" || key == "noise"; }

// One of the analog keys every waveform takes; false with the reason when
// its value is out of range.
bool SetAnalogKey(const std::string& key, double v, SignalSpec& spec, std::string* error) {
    if (key == "vpp") {
        // Stored before the check, which does no harm: ParseSignalSpec passes its local spec and
        // drops it on failure.
        spec.vpp = v;
        if (v < 0) { *error = "vpp must not be negative"; return false; }
    } else if (key == "offset") {
        spec.offsetV = v;
    } else {
        // Any key other than vpp and offset lands here, so callers must ask IsAnalogKey first.
        spec.noiseRmsV = v;
        if (v < 0) { *error = "noise must not be negative"; return false; }
    }
    return true;
}

}  // namespace

double WaveShape(Waveform wave, double phase, double duty) {
    // Phase counts in cycles; floor folds negative values forward too, so -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return std::sin(2.0 * kPi * p);
        case Waveform::Square: return p < duty ? 1.0 : -1.0;
        // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back; both branches
        // give 1 at 0.5, so there is no jump.
        case Waveform::Triangle: return p < 0.5 ? -1.0 + 4.0 * p : 3.0 - 4.0 * p;
        case Waveform::Dc:
        case Waveform::Noise:
        case Waveform::Uart:
        case Waveform::I2cScl:
        case Waveform::I2cSda: return 0.0;
    }
    return 0.0;
}

bool ParseSignalSpec(const std::string& text, SignalSpec* out, std::string* error) {
    SignalSpec spec;
    const auto parts = Split(text, ',');
    if (!ParseWaveName(parts[0], &spec.wave)) {
        *error = "unknown waveform '" + parts[0] + "' (sine, square, triangle, dc, noise, uart, i2c-scl, i2c-sda)";
        return false;
    }
    const bool serial = IsSerialLine(spec.wave);
    // These defaults are set before the keys are read, so that vpp, baud or rate in the text can
    // override them.
    if (serial) spec.vpp = 3.3;
    if (serial && spec.wave != Waveform::Uart) spec.serial.bitRateHz = 100e3;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Only the first '=' separates, so "text=a=b" sends "a=b". A comma cannot be part of a
        // value, as the text was already split there.
        const auto eq = parts[i].find('=');
        if (eq == std::string::npos) {
            *error = "expected key=value, got '" + parts[i] + "'";
            return false;
        }
        const std::string key = parts[i].substr(0, eq);
        const std::string value = parts[i].substr(eq + 1);
        double v = 0;
        // A failure here is not yet an error: the serial keys include some that are not numbers,
        // and each branch below decides for itself.
        const bool numeric = ParseNumber(value, &v);
        if (IsAnalogKey(key)) {
            if (!numeric) {
                *error = "bad number in '" + parts[i] + "'";
                return false;
            }
            if (!SetAnalogKey(key, v, spec, error)) return false;
            continue;
        }
        if (serial) {
            if (!ParseSerialKey(spec.wave, key, value, spec.serial, error)) return false;
            continue;
        }
        if (!numeric) {
            *error = "bad number in '" + parts[i] + "'";
            return false;
        }
        if (key == "freq") {
            if (v < 0) { *error = "freq must not be negative"; return false; }
            spec.frequencyHz = v;
        } else if (key == "duty") {
            if (v <= 0 || v >= 1) { *error = "duty must lie between 0 and 1"; return false; }
            spec.duty = v;
        } else {
            *error = "unknown key '" + key + "' (freq, vpp, offset, noise, duty)";
            return false;
        }
    }
    // One repeat of the pattern is one period. For example, 9600 baud with gap 10, 8 data bits, no
    // parity, 1 stop bit and one character makes 10 + 10 = 20 slots, so 9600 / 20 = 480 Hz. The
    // gap of at least one bit keeps the divisor above zero.
    if (serial) spec.frequencyHz = SerialSlotRate(spec) / static_cast<double>(SerialLevels(spec).size());
    *out = spec;
    return true;
}

std::string FormatSignalSpec(const SignalSpec& spec) {
    std::ostringstream os;
    // 17 significant digits are enough for a double to read back as the same value.
    os.precision(17);
    os << WaveName(spec.wave);
    const SerialOptions& o = spec.serial;
    if (spec.wave == Waveform::Uart) {
        os << ",baud=" << o.bitRateHz << ",text=" << o.text << ",bits=" << o.dataBits
           << ",parity=" << ParityName(o.parity) << ",stop=" << o.stopBits << ",gap=" << o.gapBits;
    } else if (IsSerialLine(spec.wave)) {
        os << ",rate=" << o.bitRateHz << ",addr=" << o.address << ",data=";
        for (std::size_t i = 0; i < o.data.size(); ++i) {
            static const char kHex[] = "0123456789abcdef";
            // Two digits per byte, high half first, so 10 is written "0a", the form ParseHexBytes
            // reads.
            os << (i ? ":" : "") << kHex[o.data[i] >> 4] << kHex[o.data[i] & 15];
        }
        os << ",read=" << (o.read ? 1 : 0) << ",gap=" << o.gapBits;
    } else {
        // Serial lines omit freq, and duty below, because the parser refuses these keys for them
        // and derives the frequency itself.
        os << ",freq=" << spec.frequencyHz;
    }
    os << ",vpp=" << spec.vpp << ",offset=" << spec.offsetV << ",noise=" << spec.noiseRmsV;
    if (!IsSerialLine(spec.wave)) os << ",duty=" << spec.duty;
    return os.str();
}

std::uint64_t NoiseSource::Next() {
    // splitmix64: tiny, fast and fully determined by the seed.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // Only the addition above changes state_; the mixing works on the copy z.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits, as many as a double holds exactly, divided by 2^53 give a value in [0, 1).
double NoiseSource::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double NoiseSource::Gaussian() {
    // Box-Muller; 1 - Uniform() lies in (0, 1], so the logarithm is finite.
    const double u1 = 1.0 - Uniform();
    // Drawn in its own statement, so the order of the two draws is fixed and a seed repeats the
    // same noise. Each Gaussian value uses up two draws.
    const double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

}  // namespace qv::sim

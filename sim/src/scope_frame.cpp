// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/scope_frame.h"

#include <algorithm>
#include <cmath>

namespace qv::sim {
namespace {

// Sample steps per division on the host's scale.
constexpr double kStepsPerDivision = 32.0;
// Time between two acquisitions; sets where a free-running signal starts.
constexpr double kAcquisitionPeriodS = 1e-3;

double Pow10Int(int e) {
    double v = 1.0;
    for (int i = 0; i < e; ++i) v *= 10.0;
    return v;
}

double Mantissa(int r) { return r == 0 ? 1.0 : (r == 1 ? 2.0 : 5.0); }

// Decides which waveforms have a phase, and so can be triggered on; other kinds are drawn from
// their centre and noise alone.
bool IsPeriodic(Waveform w) {
    return w == Waveform::Sine || w == Waveform::Square || w == Waveform::Triangle || IsSerialLine(w);
}

// The periodic shape of one channel's signal in -1..1; a serial line's
// pattern is built once per frame.
class ChannelShape {
public:
    explicit ChannelShape(const SignalSpec& s) : spec_(s), levels_(SerialLevels(s)) {}
    double At(double phase) const {
        if (levels_.empty()) return WaveShape(spec_.wave, phase, spec_.duty);
        const double p = phase - std::floor(phase);
        // For a tiny negative phase, p can round up to exactly 1.0, which would index one past the
        // end; the minimum keeps it in the last slot.
        const auto slot = std::min(static_cast<std::size_t>(p * static_cast<double>(levels_.size())), levels_.size() - 1);
        return levels_[slot] ? 1.0 : -1.0;
    }

private:
    // Held by reference, so the spec must outlive the shape.
    const SignalSpec& spec_;
    std::vector<std::uint8_t> levels_;
};

// The signal as the channel's input stage passes it on (coupling byte:
// 0 DC, 1 AC, anything else ground).
SignalSpec Coupled(const SignalSpec& s, std::uint8_t coupling) {
    SignalSpec out = s;
    if (coupling == 1) {
        out.offsetV = IsSerialLine(s.wave) ? -s.vpp / 2.0 : 0.0;
        if (out.wave == Waveform::Dc) out.vpp = 0.0;
    } else if (coupling > 1) {
        out.wave = Waveform::Dc;
        out.offsetV = 0.0;
        out.vpp = 0.0;
        out.noiseRmsV = 0.0;
    }
    return out;
}

// Phase (in cycles, 0..1) at which the periodic shape crosses `u` (in -1..1
// units of the half span) in the given direction; false when it never does.
bool FindCrossingPhase(const ChannelShape& shape, double u, bool falling, double* phase) {
    // Scans one cycle for the first step that starts short of the level and ends at or past it,
    // then bisects. Throughout, a stays short and b stays past the level, so a jump in the
    // waveform converges as well as a slope does. Returning b puts the trigger sample on the far
    // side of the edge.
    constexpr int kSteps = 4096;
    auto beyond = [&](double p) {
        const double w = shape.At(p);
        return falling ? w <= u : w >= u;
    };
    for (int j = 0; j < kSteps; ++j) {
        double a = static_cast<double>(j) / kSteps;
        double b = static_cast<double>(j + 1) / kSteps;
        if (beyond(a) || !beyond(b)) continue;
        for (int it = 0; it < 48; ++it) {
            const double m = 0.5 * (a + b);
            (beyond(m) ? b : a) = m;
        }
        *phase = b;
        return true;
    }
    return false;
}

}  // namespace

// Follows a 1-2-5 sequence from 10 mV: index 4 gives 100 * 2 mV = 0.2 V.
double VoltsPerDivision(std::uint8_t index) {
    return Pow10Int(index / 3 + 1) * Mantissa(index % 3) * 1e-3;
}

double SecondsPerDivision(std::uint8_t index) {
    // The shift by 2 starts the 1-2-5 sequence at 5 ns: index 0 gives k = 2, index 1 gives 10 ns
    // and index 6 gives 500 ns.
    const int k = index + 2;
    return Pow10Int(k / 3) * Mantissa(k % 3) * 1e-9;
}

double FramePointSeconds(std::uint8_t timeDivIndex, int channels) {
    const double perPoint = SecondsPerDivision(timeDivIndex) / 100.0;
    double rate = 2.5e8;
    if (channels >= 2) rate = timeDivIndex == 6 ? 1e8 : 1.25e8;
    // A division spans 100 points until the sample rate becomes the limit. At index 0 one channel
    // would need 0.05 ns per point but gets 4 ns; at index 6 it gets 5 ns, and two channels get 10
    // ns.
    return std::max(perPoint, 1.0 / rate);
}

double ZeroLevel(std::uint8_t positionByte) {
    // The factor is a float widened to double, slightly below 1.275, and truncation makes that
    // visible: position 0 gives 255 - 254 = 1, position 100 gives 128 and position 200 gives 255.
    const double c1275 = static_cast<double>(1.275f);
    return 255.0 - std::trunc((200.0 - positionByte) * c1275);
}

double TriggerLevel(std::uint8_t levelByte) {
    const double c1275 = static_cast<double>(1.275f);
    // Here the difference is truncated rather than the product, so results can be one step away
    // from ZeroLevel: byte 0 gives 0 here and 1 there, while byte 100 gives 128 in both.
    return 255.0 - std::trunc(255.0 - levelByte * c1275);
}

std::vector<std::uint8_t> SynthesiseFrame(const InstrumentState& state, const FrameRequest& request,
                                          std::uint64_t frameIndex) {
    namespace sc = wire::scope;
    const auto& block = state.scope;
    const int n = request.channels >= 2 ? 2 : 1;
    constexpr std::size_t kPoints = sc::kPointsPerChannel;

    int channelList[2] = {0, 1};
    // A one-channel frame shows the second channel only when the first is off and the second is
    // on; with both off it falls back to the first.
    if (n == 1 && block[sc::kChOnOff] == 0 && block[sc::kChannelStride + sc::kChOnOff] != 0) {
        channelList[0] = 1;
    }

    const double dt = FramePointSeconds(block[sc::kTimeDiv], n);
    // Sample k0 is time zero, and samples before it show the signal ahead of the trigger.
    const double k0 = static_cast<double>(std::min(request.triggerPoint, kPoints - 1));
    const int source = block[sc::kBlockTriggerSource] == 1 ? 1 : 0;
    const bool falling = block[sc::kBlockTriggerSlope] == 1;

    SignalSpec coupled[2];
    // Both channels are coupled even for a one-channel frame, because the trigger source may be
    // the channel that is not shown.
    for (int c = 0; c < 2; ++c) {
        coupled[c] = Coupled(state.signals[c], block[c * sc::kChannelStride + sc::kChCouple]);
    }

    // Absolute time of this acquisition, then of the trigger in it.
    const double tAcq = static_cast<double>(frameIndex) * kAcquisitionPeriodS + 1.234567e-7;
    // Without a usable crossing this stays at the acquisition time, so the trace runs free and its
    // phase moves with frameIndex.
    double tTrig = tAcq;
    double sourcePhase = 0.0;
    bool triggered = false;
    {
        const SignalSpec& s = coupled[source];
        const int base = source * sc::kChannelStride;
        const double zero = ZeroLevel(block[base + sc::kChPos]);
        const double vdiv = VoltsPerDivision(block[base + sc::kChVolt]);
        // Converts steps to volts relative to the source's zero line: level 160 over zero 128 is
        // 32 steps, one division, or 0.2 V at 0.2 V per division.
        const double levelV = (TriggerLevel(block[sc::kBlockTriggerLevel]) - zero) / kStepsPerDivision * vdiv;
        const double half = s.vpp / 2.0;
        if (IsPeriodic(s.wave) && s.frequencyHz > 0 && half > 0) {
            const double u = (levelV - SignalCentre(s)) / half;
            if (u > -1.0 && u < 1.0 && FindCrossingPhase(ChannelShape(s), u, falling, &sourcePhase)) {
                const double now = s.frequencyHz * tAcq;
                double wait = sourcePhase - (now - std::floor(now));
                // Wraps the wait into the next cycle so the trigger never precedes the
                // acquisition: crossing phase 0.25 with the signal at 0.75 gives -0.5, which
                // becomes 0.5 cycles.
                wait -= std::floor(wait);
                tTrig = tAcq + wait / s.frequencyHz;
                triggered = true;
            }
        }
    }

    std::vector<std::uint8_t> frame(kPoints * static_cast<std::size_t>(n));
    for (int slot = 0; slot < n; ++slot) {
        const int c = channelList[slot];
        const SignalSpec& s = coupled[c];
        const int base = c * sc::kChannelStride;
        const double zero = ZeroLevel(block[base + sc::kChPos]);
        const double vdiv = VoltsPerDivision(block[base + sc::kChVolt]);
        // Deviations from code 128 are shrunk by this factor: level 192 is stored as 178 in a
        // one-channel frame and as 179 in a two-channel frame.
        const double stretch = n == 1 ? 1.28 : 1.25;
        double phase0 = 0.0;
        if (triggered && c == source) {
            // The source uses the found phase directly, so its edge lands on sample k0 without
            // rounding from a large absolute time. The other channel's phase is taken at the same
            // instant, which preserves the timing between the two.
            phase0 = sourcePhase;
        } else {
            const double p = s.frequencyHz * tTrig;
            phase0 = p - std::floor(p);
        }
        const ChannelShape shape(s);
        const double centre = SignalCentre(s);
        // Mixing in the frame index and channel gives each its own seed, while the same state and
        // index reproduce it.
        NoiseSource noise(state.seed ^ (frameIndex * 0x9E3779B97F4A7C15ull) ^
                          (static_cast<std::uint64_t>(c + 1) << 56));
        for (std::size_t i = 0; i < kPoints; ++i) {
            const double t = (static_cast<double>(i) - k0) * dt;
            double v = centre;
            if (s.wave == Waveform::Noise) {
                v += s.vpp / 2.0 * (2.0 * noise.Uniform() - 1.0);
            } else if (IsPeriodic(s.wave)) {
                v += s.vpp / 2.0 * shape.At(phase0 + s.frequencyHz * t);
            }
            if (s.noiseRmsV > 0) v += s.noiseRmsV * noise.Gaussian();
            const double level = zero + v / vdiv * kStepsPerDivision;
            const double code = std::round(128.0 + (level - 128.0) / stretch);
            // Two-channel frames interleave the samples, first channel then second at each point;
            // values beyond the byte range stick at 0 or 255.
            frame[i * static_cast<std::size_t>(n) + static_cast<std::size_t>(slot)] =
                static_cast<std::uint8_t>(std::clamp(code, 0.0, 255.0));
        }
    }
    return frame;
}

}  // namespace qv::sim

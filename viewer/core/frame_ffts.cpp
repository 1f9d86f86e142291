// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frame_ffts.h"

#include "shown_frame.h"

namespace qvscope {
namespace {

// Keeps a running power average of the spectrum of each chosen source and hands the latest set to
// every frame. Analyse first lets RestartOnChange compare the settings, options, rate and math
// operation with those stored, then adds the record through AddToAverage or returns the stored
// spectra unchanged. The comparison has to come first, because its answer decides whether a record
// read again is taken in.
bool SameScale(const qv::client::ChannelScale& a, const qv::client::ChannelScale& b) {
    return a.voltsIndex == b.voltsIndex && a.position == b.position && a.probeCode == b.probeCode;
}

// Every setting but run/stop: stopping and running again keeps the average.
bool SameSettings(const qv::client::ScopeSettings& a, const qv::client::ScopeSettings& b) {
    return a.on == b.on && SameScale(a.scale[0], b.scale[0]) && SameScale(a.scale[1], b.scale[1]) &&
           a.coupling == b.coupling && a.bandwidthLimit == b.bandwidthLimit && a.timeIndex == b.timeIndex &&
           a.triggerFraction == b.triggerFraction && a.triggerChannel == b.triggerChannel &&
           a.triggerLevel == b.triggerLevel && a.fallingSlope == b.fallingSlope && a.sweep == b.sweep &&
           a.ytFormat == b.ytFormat;
}

bool SameAnalysis(const FftOptions& a, const FftOptions& b) {
    return a.sources == b.sources && a.window == b.window && a.averages == b.averages;
}

}  // namespace

bool FrameFfts::RestartOnChange(const qv::client::ScopeSettings& scope, const FftOptions& options,
                                   double pointRate, MathOperation math) {
    // scope_ is empty until the first call, so that call counts as a restart and even a stopped
    // instrument's record gives a spectrum.
    if (scope_ && SameSettings(*scope_, scope) && SameAnalysis(options_, options) && pointRate_ == pointRate &&
        math_ == math) {
        return false;
    }
    // All three averages restart together, whichever value changed. The stored spectra go too, so
    // an unshown record right after a change returns none rather than those of the old settings.
    for (FftPowerAverage& average : averages_) average.Restart();
    averaged_.clear();
    scope_ = scope;
    options_ = options;
    pointRate_ = pointRate;
    math_ = math;
    return true;
}

std::vector<FftTrace> FrameFfts::Analyse(const SpectrumSources& sources, double pointRate,
                                            const qv::client::ScopeSettings& scope, const FftOptions& options,
                                            SpectrumRecord record) {
    const bool restarted = RestartOnChange(scope, options, pointRate, sources.math);
    // A setting changed on a stopped instrument: the record on screen is the
    // first of the new average, as a bench scope's FFT follows a new window
    // while stopped.
    if (record == SpectrumRecord::kNew || (restarted && record == SpectrumRecord::kReadAgain)) {
        averaged_ = AddToAverage(sources, pointRate, options);
    }
    return averaged_;
}

std::vector<FftTrace> FrameFfts::AddToAverage(const SpectrumSources& sources, double pointRate,
                                                 const FftOptions& options) {
    std::vector<FftTrace> spectra;
    constexpr std::array<int, 3> kSourceNumbers{1, 2, kMathTrace};
    for (std::size_t s = 0; s < sources.values.size(); ++s) {
        // A source turned off needs no restart here: changing the sources has already restarted
        // every average.
        if (!options.sources[s]) continue;
        FftTrace trace = analyser_.Analyse(sources.values[s], pointRate, options.window, kSourceNumbers[s]);
        // Without a spectrum from this record the source's average is dropped and the frame
        // carries no trace for it, so its next record begins a new average.
        if (trace.rms.empty()) {
            averages_[s].Restart();
            continue;
        }
        // The averaged bins replace this record's own. Count is read after Add, so it includes
        // this record.
        trace.rms = averages_[s].Add(trace.rms, options.averages);
        trace.averaged = averages_[s].Count();
        spectra.push_back(std::move(trace));
    }
    return spectra;
}

}  // namespace qvscope

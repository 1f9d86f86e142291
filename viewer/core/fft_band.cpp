// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_band.h"

#include <algorithm>

namespace qvscope {
namespace {

// A band of `span` starting at `low`, moved inside 0 .. nyquist.
FftBand Within(double low, double span, double nyquistHz) {
    // std::clamp needs its upper bound no lower than 0, so span must not exceed nyquistHz.
    const double from = std::clamp(low, 0.0, nyquistHz - span);
    return {from, from + span};
}

double SpanWithin(double span, double nyquistHz, double binHz) {
    // The inner min keeps the bounds in order for short spectra: with nyquistHz 100 and binHz 20,
    // eight bins would be 160, so the least span becomes 100.
    return std::clamp(span, std::min(nyquistHz, kFewestBinsShown * binHz), nyquistHz);
}

}  // namespace

FftBand ShownBand(double centreHz, double spanHz, double nyquistHz, double binHz) {
    if (!(nyquistHz > 0.0)) return {};
    if (!(spanHz > 0.0) || spanHz >= nyquistHz) return {0.0, nyquistHz};
    const double span = SpanWithin(spanHz, nyquistHz, binHz);
    // With nyquistHz 500, centre 480 and span 100, the low edge 430 moves to 400: the band keeps
    // its width and its centre shifts to 450.
    return Within(centreHz - 0.5 * span, span, nyquistHz);
}

FftBandChoice ChoiceOf(const FftBand& band, double nyquistHz) {
    if (band.Span() >= nyquistHz) return {};
    return {band.Centre(), band.Span()};
}

FftBand Zoomed(const FftBand& band, double anchorHz, double factor, double nyquistHz, double binHz) {
    if (band.Empty() || !(nyquistHz > 0.0)) return band;
    const double span = SpanWithin(band.Span() * factor, nyquistHz, binHz);
    // The anchor's share of the width is kept. For 100 .. 300, anchor 150 and factor 0.5, fraction
    // is 0.25 and the result 125 .. 225, unless the span or edge limits step in.
    const double fraction = std::clamp((anchorHz - band.lowHz) / band.Span(), 0.0, 1.0);
    return Within(anchorHz - fraction * span, span, nyquistHz);
}

FftBand Panned(const FftBand& band, double deltaHz, double nyquistHz) {
    if (band.Empty()) return band;
    return Within(band.lowHz + deltaHz, band.Span(), nyquistHz);
}

}  // namespace qvscope

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The band of frequencies the FFT view shows: centre ± span / 2 kept within
// 0 .. half the rate, and the wheel's zoom and the drag's pan of it.
#pragma once

namespace qvscope {

struct FftBand {
    double lowHz = 0.0;
    double highHz = 0.0;

    double Span() const { return highHz - lowHz; }
    double Centre() const { return 0.5 * (lowHz + highHz); }
    bool Empty() const { return !(highHz > lowHz); }
};

// The view shows at least this many bins.
inline constexpr double kFewestBinsShown = 8.0;

// The band `centreHz` ± `spanHz` / 2 within 0 .. `nyquistHz`, no narrower
// than kFewestBinsShown bins; a span of 0 (or one as wide as the whole) is
// the whole band. Empty when the rate is not known.
FftBand ShownBand(double centreHz, double spanHz, double nyquistHz, double binHz);

// The centre and span to store for `band`: a span of 0 when it is the whole
// band, so the view follows the rate.
struct FftBandChoice {
    double centreHz = 0.0;
    double spanHz = 0.0;
};
FftBandChoice ChoiceOf(const FftBand& band, double nyquistHz);

// `band` narrowed (factor < 1) or widened about `anchorHz`, which stays
// where it was on the axis.
FftBand Zoomed(const FftBand& band, double anchorHz, double factor, double nyquistHz, double binHz);
// `band` moved by `deltaHz`, stopping at 0 and at half the rate.
FftBand Panned(const FftBand& band, double deltaHz, double nyquistHz);

}  // namespace qvscope

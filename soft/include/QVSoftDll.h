/* SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors */
/* SPDX-License-Identifier: MIT */
/*
 * QVSoftDll: stateless waveform processing for programs that display the
 * instruments' oscilloscope data.
 *
 * Interpolation (step, linear, 21-tap sin(x)/x), software trigger location,
 * channel alignment and the one-call pipeline dsoSFInsert, merging of
 * alternately sampled records, screen mapping, sample rates, channel math,
 * min/max decimation, FFT source windows, pass/fail masks and a square-wave
 * edge shaper.
 *
 * General rules
 * - The library keeps no state: every function works on its arguments and the
 *   caller's buffers only and may run on several threads at once as long as
 *   the buffers differ. Nothing is allocated that outlives a call; no pointer
 *   is kept after a call returns.
 * - Samples of the interpolation and trigger functions are unsigned 16-bit
 *   values holding 8-bit ADC codes 0..255 (0 and 255 are the clipped extremes).
 * - Real arithmetic is double precision; every conversion from a real number
 *   to an integer truncates toward zero; values stored into 16-bit samples
 *   wrap (no clamping). A real result too large for the 32-bit integer it is
 *   returned or passed on as takes the nearest end of that integer's range
 *   (NaN gives 0), unless the function says otherwise.
 * - Buffer sizes are the caller's duty and are stated per function. A null
 *   pointer where a buffer is needed makes the call do nothing (it returns its
 *   usual result, or 0.0 / 0 where the result is a computed value).
 * - Notation: L = CaptureControl.recordLength, P = triggerPosPercent,
 *   f = P * 0.01, x = the interpolation factor, W = 73728 (the interpolation
 *   window, 72 * 1024 points, QV_SF_WINDOW_POINTS).
 * - The header is plain C89 (and C99, and C++); the codes the functions take
 *   are named QV_SF_* at the end.
 *
 * ----------------------------------------------------------------------
 * The acquisition model of the tables
 *   The factor, sample-rate and alignment tables describe an acquisition of
 *   their own, NOT the one QVHardDll's frames come from:
 *   - time base index t (CaptureControl.timeBase, dsoSFGetInsertNum,
 *     dsoSFGetSampleRate): 10^((t + 1) / 3) * {1, 2, 5}[(t + 1) % 3] ns per
 *     division, so 0 = 2 ns, 1 = 5 ns, 2 = 10 ns ... 7 = 500 ns, 8 = 1 us.
 *     QVHardDll's index 0 is 5 ns/div: the same time/div is QVSoftDll's
 *     index = QVHardDll's index + 1.
 *   - ADC: 1e9 samples/s with one channel (t = 0..6), 5e8 with two
 *     (t = 0..7), 100 samples per division beyond.
 *   - interpolation to 250 points per division at t = 0..6 (factor 125 at
 *     2 ns with one channel ... 1.25 at 200 ns; 250 ... 2.5 with two);
 *     factor 1 from t = 7 (500 ns) on. QVHardDll's frames have 100 points
 *     per division.
 *   So QVHardDll's index for 1 us/div (7), passed as it stands, names
 *   500 ns here: factor 1, and dsoSFGetSampleRate gives 5e8 (two channels)
 *   where dsoGetSampleRate gives 1e8; index 8 gives 1e8 here too. For a
 *   QVHardDll frame, take the point rate as dsoSFGetFFTSa(seconds per
 *   division), which holds for every QVHardDll frame (100 points per
 *   division).
 *
 * Using it with QVHardDll's frames
 *   - QVHardDll has already interpolated its fast time bases (see
 *     dsoQVGetSourceData): do not interpolate its frames again. At slower
 *     time bases its frames are the 1200 samples as read, 100 per division.
 *   - Samples: QVHardDll gives int16_t on the 0..255 scale, but a signal
 *     off the screen reads beyond it (about -35 .. 291, see
 *     dsoQVGetSourceData); these functions take uint16_t 0..255. Limit each
 *     sample to 0..255, then cast element by element: (uint16_t)sample of a
 *     negative sample would wrap to 65535 and below. Signed channel math
 *     (dsoSFMathOperate, pass/fail) takes the int16_t samples as they are.
 *   - Trigger in a record that was not interpolated (a QVHardDll frame, or
 *     any factor 1): call dsoSFFindTriggerShake on the record. At factor 1
 *     dsoSFFindTrigger's search span trunc(L f) + 1 .. N - trunc((1 - f) L + 2)
 *     with N = L - 21 is empty, and its result is a clamp on a flat run,
 *     not a crossing.
 *   - Trigger in data you interpolated with dsoSFInsertDataSin: call
 *     dsoSFFindTrigger with the same x. From a point k of that data back to
 *     the record: record index = s + k / x, where s = 10 when the whole
 *     record was stretched (L*x + 1 < 73728), else the first source index of
 *     the window (max(10, trunc((L - W/x) f)) after the moves described at
 *     dsoSFInsertDataSin). dsoSFFindTrigger's result r is a window start:
 *     the crossing is at point r + trunc(L f + 0.5).
 *   - dsoSFInsert fixes what it does by its own tables: its trigger search
 *     uses the factor 4.0 whatever the time base, and the other channels'
 *     positions follow the offsets of model code 584 (QV_SF_MODEL_584,
 *     dsoGetSoftTriggerPosNew). It suits records of its own acquisition
 *     model, not QVHardDll's frames.
 *
 * Vertical scales
 *   The screen mapping (QVGetTracePoint) spans 255 steps over the screen's
 *   height, as QVHardDll's measurements (255 steps per 8 divisions);
 *   QVHardDll's volts use 32 steps per division (256 per 8). Between the two
 *   a peak-to-peak differs by 256/255. The pass/fail tolerance counts 31
 *   steps per unit of vTol.
 * ----------------------------------------------------------------------
 */
#ifndef QVSOFTDLL_H
#define QVSOFTDLL_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(QV_BUILDING_LIBRARY)
#define QVSOFT_API __declspec(dllexport)
#else
#define QVSOFT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define QVSOFT_API __attribute__((visibility("default")))
#else
#define QVSOFT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Acquisition settings passed to the interpolation and trigger functions.
 * 28 bytes, natural alignment; the reserved fields are never read. */
typedef struct CaptureControl {
    uint16_t channelMask;       /* bit n: channel n + 1 enabled (bits 0..3); only bits 0, 1 pick the factor */
    uint16_t timeBase;          /* time base index, 0 the fastest */
    uint16_t triggerSource;     /* trigger source channel index 0..3 */
    uint16_t triggerPosPercent; /* percentage 0..100 of the record before the trigger */
    uint16_t triggerLevel;      /* display units 0..255; the code searched for is 255 - triggerLevel */
    int16_t triggerSlope;       /* QV_SF_SLOPE_RISING, QV_SF_SLOPE_FALLING, anything else: no search */
    uint32_t reserved1;
    uint32_t recordLength;      /* samples per channel record (L) */
    uint32_t reserved2;
    int16_t positionOnly;       /* 1: dsoSFInsert only locates the trigger */
} CaptureControl;

typedef struct QVRect {
    int32_t left, top, right, bottom;
} QVRect; /* passed by value */

typedef struct QVPoint {
    int32_t x, y;
} QVPoint; /* passed and returned by value */

/* ---------------------------------------------------------------- Interpolation */

/* Interpolation factor x for a time base index and the channels in
 * channelMask: with bits 0 and 1 both set the two-channel column, else the
 * one-channel column. Time base 0..7: 125, 50, 25, 12.5, 5, 2.5, 1.25, 1 (one
 * channel) and 250, 100, 50, 25, 10, 5, 2.5, 1 (two channels); 1 above 7.
 * reserved is not used (callers pass CaptureControl.positionOnly). */
QVSOFT_API double dsoSFGetInsertNum(uint16_t timeBase, uint16_t reserved, uint16_t channelMask);

/* Fills the sin(x)/x tap table for factor x: for each k = 1, 2, ... while
 * k < x, row k - 1 holds 21 doubles, column j + 10 (j = -10..10) being
 * sin(pi (k/x - j)) / (pi (k/x - j)), pi = 3.141592653589793.
 * table: caller-owned, at least (ceil(x) - 1) * 21 doubles (5229 for x = 250);
 * all ceil(x) - 1 rows are written. Nothing is written for x <= 1, NaN, or a
 * factor whose table could not be held in memory (more than PTRDIFF_MAX
 * bytes, e.g. infinity). Returns 1. */
QVSOFT_API int16_t dsoSFCalSinSheet(double x, double *table);

/* Step (sample and hold) interpolation by factor x (> 0).
 * Reads ctl->recordLength (L), ->triggerPosPercent; src holds L samples.
 * When L*x + 1 < 73728 the whole record is stretched: ceil(L*x) points.
 * Otherwise the window of source samples trunc((L - W/x) f) ..
 * trunc((1 - f) W/x + L f - 1) is stretched; output stops at 73728 points or
 * at the end of the record. A first index below 0 (only factors below 1 give
 * one) writes nothing. dst: at least 73728 samples. x <= 0 or NaN: nothing
 * is written. Returns 1. */
QVSOFT_API int16_t dsoSFInsertDataStep(const uint16_t *src, uint16_t *dst, double x, const CaptureControl *ctl);

/* Linear interpolation by factor x that pins the source trigger sample
 * t (L - 1 at P = 100, else trunc(P*L*0.01 + 1), raised to 40, at most L - 1)
 * to an output index and draws the record outward from it.
 * Output length D: L for timeBase above 4 (trigger kept in place), else
 * L + 39760 with the trigger at trunc(D*0.01*P) (D - 1 at P = 100).
 * src: L samples; dst: at least D samples. Nothing is written below index 0 or
 * at or beyond D; finally dst[0] = dst[1] (when D >= 2).
 * L = 0, x <= 0 or NaN: no segment is drawn, but dst[0] = dst[1] still
 * applies (when D >= 2). Returns 1. */
QVSOFT_API int16_t dsoSFInsertDataLine(const uint16_t *src, uint16_t *dst, double x, const CaptureControl *ctl);

/* 21-tap sin(x)/x interpolation with a table built by dsoSFCalSinSheet for the
 * same x (the table is read, (ceil(x) - 1) * 21 doubles; never more than 73728
 * rows, as no gap is wider than the window).
 * Whole record (L*x + 1 < 73728): src[10 .. L - 11] are placed every x points
 * and the gaps filled: trunc((L - 20) x) points for x >= 1, trunc((L - 21) x) + 1
 * for x below 1 (the last sample placed can land on point trunc((L - 20) x));
 * none when L <= 20.
 * Otherwise the window span of dsoSFInsertDataStep, moved right when its first
 * index is below 10, a negative one included (else left when its last is
 * 73718..73727) so that ten samples of filter margin exist: up to 73728 points.
 * Between two neighbours that are both multiples of 255 (clipped) the run is
 * held flat; every other gap point is the truncated 21-tap sum, stored as a
 * 16-bit value without clamping (ringing below 0 wraps).
 * Record ends: any source position at or beyond L (a moved window can reach up
 * to ten past the last sample), for placement as well as for filter taps, reads
 * src[L - 1]; nothing before src[0] or after src[L - 1] is ever read.
 * A gap point whose phase has no table row (possible only through rounding for
 * factors within an ulp or two of an integer) is left unwritten.
 * src: L samples; dst: at least 73728 samples; nothing is written at or beyond
 * index 73728. x = 0 places every real sample at point 0 (the last one placed
 * stands) and fills nothing. L = 0, a negative x or NaN: nothing is written.
 * Returns 1. */
QVSOFT_API int16_t dsoSFInsertDataSin(const uint16_t *src, uint16_t *dst, const CaptureControl *ctl, double x,
                                      const double *table);

/* Interpolates src into dst with the factor of the current time base
 * (dsoSFGetInsertNum(timeBase, positionOnly, channelMask)): method
 * QV_SF_METHOD_STEP, QV_SF_METHOD_LINEAR, or QV_SF_METHOD_SINC (any other
 * value too) with the caller's table (built for that factor). Buffer sizes
 * as for the method chosen. reserved1/reserved2 unused. */
QVSOFT_API void dsoSFProcessInsertData(const uint16_t *src, uint16_t *dst, const CaptureControl *ctl, uint16_t method,
                                       uint32_t reserved1, const double *table, uint32_t reserved2);

/* ---------------------------------------------------------------- Software trigger */

/* Finds the trigger crossing (level 255 - triggerLevel, slope triggerSlope) in
 * data interpolated by factor x and returns the start index of the window of L
 * points that carries it at fraction f.
 * Extent N = trunc((L - 21) x) when L*x + 1 < 73728, else trunc(73728 - x).
 * The search spans trunc(L f) + 1 .. N - trunc((1 - f) L + 2) (never past
 * N - 1); an exact crossing (a run of the level after at least three rising,
 * resp. falling, steps in the last five near-level samples) gives the middle
 * of its run, counted up to 100 samples but not at or beyond index 73728
 * (the interpolation window); else the nearest near-level sample on a step
 * the wanted way; else trunc(N f + 1).
 * samples: the interpolated data as the interpolation functions leave it,
 * 73728 samples (fewer will do when N + 98 is fewer: nothing at or beyond
 * N + 98 is read; for P above 100 the span reaches N - 1 and the bound is
 * N + 99). The result is that index minus
 * trunc(L f + 0.5); a result t with (uint32)(t + L) >= N becomes N - L - 1.
 * Positions are 64-bit values: a factor that takes N beyond the 64-bit range
 * (e.g. 1e300 or infinity) saturates N, and every position derived from it
 * saturates likewise. The result is the low 32 bits of the 64-bit value, not
 * clamped. unused is not read. */
QVSOFT_API int32_t dsoSFFindTrigger(const uint16_t *samples, uint16_t *unused, const CaptureControl *ctl, double x);

/* Searches the raw record (L samples) within +-15 samples of c = trunc(L f)
 * (span max(1, c - 15) .. min(L - 2, c + 15)) and returns the correction
 * trigger index - trunc(L f + 0.5); without a crossing the index is
 * trunc(L f + 1) (so 1 or 0). Only record[0 .. L - 1] is read. */
QVSOFT_API int32_t dsoSFFindTriggerShake(const uint16_t *record, const CaptureControl *ctl);

/* Cuts the window of L samples around position out of src:
 * dst[k] = src[position - pre + k], pre = min(trunc(P*L*0.01), L - 1), so
 * src[position] lands at dst[pre].
 * src is taken to hold L + 72528 samples: no index at or beyond that is read,
 * and (as the forward copy stops there) the destination points that would
 * come from it are set to 0. Points that would come from before src[0] (a
 * position less than pre) are set to 0 as well; nothing outside src is read.
 * dst: L samples; src and dst may be the same buffer. Returns 1. */
QVSOFT_API int16_t dsoSFFindTriggerCopy(const uint16_t *src, uint16_t *dst, const CaptureControl *ctl, int32_t position);

/* ---------------------------------------------------------------- Channel alignment */

/* Derives the positions of the other channels from positions[reference]
 * (positions: 4 entries, caller-owned, updated in place; the reference entry
 * is never changed). timeBase, reference and model are compared on their low
 * 16 bits. Reference above 3: nothing changes. Time base above 7: entries 0
 * and 1 (except the reference) take positions[reference], 2 and 3 are kept.
 * Otherwise offsets by model code: 279 group 279; 535, 536 and 584 group 535;
 * 537 group 537; others D * ((r mod 2) - (i mod 2)), D = 950, 450, 250, 100,
 * 50, 25, 10, 5 for time base 0..7. Sums wrap in 32 bits. */
QVSOFT_API void dsoGetSoftTriggerPos(uint32_t timeBase, uint32_t reference, int32_t *positions, uint32_t model);

/* The same from ctl (timeBase, triggerSource as the reference, channelMask as
 * the channel pattern): model 279 group 279; 535 and 536 the channel-pattern
 * group 535; every other code (584 included) the D rule. */
QVSOFT_API void dsoGetSoftTriggerPosNew(const CaptureControl *ctl, int32_t *positions, uint32_t model);

/* One-call pipeline for the record of one channel (src and dst: L samples;
 * positions: 4 entries shared by the calls for all channels of a frame).
 * - factor <= 1 (time base 7 and above): dst = src.
 * - time base above 4: linear interpolation src -> dst in place of length L.
 * - otherwise src is interpolated into a zeroed work buffer of
 *   max(L + 39760, 73728) samples allocated for the call (time base 0..3:
 *   method 0 step, 1 linear; time base 4 or any other method: sin(x)/x with a
 *   table built once per factor and kept), then:
 *   - positionOnly 1: for channel == triggerSource, positions[0] = trigger
 *     window start (dsoSFFindTrigger with x = 4.0, except that the run of an
 *     exact crossing is counted in the whole work buffer, past index 73728
 *     too); dst is not written.
 *   - triggerSource 2 or above: dst = window cut at
 *     trunc(P*0.01*(L + 39760)) (dsoSFFindTriggerCopy rules; beyond the
 *     32-bit range the position is 2147483647, so every point is 0).
 *   - channel == triggerSource (0 or 1): positions[channel] = trigger window
 *     start (searched as for positionOnly 1), the other positions derived
 *     (dsoGetSoftTriggerPosNew, model 584).
 *     dst is NOT written: take the trigger channel's own samples with a second
 *     call that names another channel index, e.g. copy positions and call with
 *     the same record, or cut them with dsoSFFindTriggerCopy from data you
 *     interpolated yourself.
 *   - any other channel 0..3: dst = window cut at positions[channel].
 *     Channel indices above 3 have no position: dst is not written.
 * Make the call for the trigger source channel first. Window cuts never read
 * outside the work buffer: points whose source lies before its start or past
 * its end are 0. A null src, dst, ctl or positions, or a work buffer that
 * cannot be allocated, writes nothing. Returns 1. */
QVSOFT_API int16_t dsoSFInsert(const uint16_t *src, uint16_t *dst, const CaptureControl *ctl, uint16_t method,
                               uint16_t channel, int32_t *positions);

/* ---------------------------------------------------------------- Alternate sampling */

/* Merges two alternately sampled records (count samples each) into out (count
 * samples): merged M = first[0], second[0], first[1], ...; out[j] = M[s + j]
 * with s = count at P = 100 and s = trunc(P*count*0.01) otherwise.
 * A percentage above 100 is taken as 100. unused is not read. Returns 1. */
QVSOFT_API int16_t dsoSFProcessALTData(uint16_t *out, const uint16_t *first, const uint16_t *second, uint32_t count,
                                       uint16_t triggerPercent, uint16_t unused);

/* The same with four records (merged r1[i], r2[i], r3[i], r4[i], ...),
 * s = 3 * count at P = 100, else 3 * trunc(P*count*0.01). A percentage above
 * 100 is taken as 100. Returns 1. */
QVSOFT_API int16_t dsoSFProcessALTData4CH(uint16_t *out, const uint16_t *r1, const uint16_t *r2, const uint16_t *r3,
                                          const uint16_t *r4, uint32_t count, uint16_t triggerPercent, uint32_t unused);

/* ---------------------------------------------------------------- Screen mapping */

/* Screen point of a sample: x is passed through,
 * y = trunc(((bottom - top) * (1/255)) * (value - offset) + top).
 * left, right and unused are not read. */
QVSOFT_API QVPoint QVGetTracePoint(QVRect rect, int32_t x, uint32_t unused, int16_t offset, uint16_t value);

/* Sample index under a screen point: x clamped into [left, right] (it
 * becomes right when right < left, so the ratio is 1),
 * index = trunc((x - left)/(right - left) * shown + (length - shown) * percent * 0.01)
 * (length - shown as an unsigned 32-bit difference). A rectangle with
 * right == left gives ratio 0. top, bottom and point.y are not read. */
QVSOFT_API int32_t QVGetTracePointIndex(QVRect rect, QVPoint point, uint32_t shown, uint32_t length, uint16_t percent);

/* Position 0..100 of a point on the scale knob (centre 43.5, 42.5): the
 * 270-degree arc from the lower-left diagonal (0) over the top (50) to the
 * lower-right diagonal (100); the lowest quarter gives 0 (left) or 100. */
QVSOFT_API int32_t QVPosConvertToScale(int32_t x, int32_t y);

/* ---------------------------------------------------------------- Sample rates */

/* Samples per second of a channel: 0 when channel is not 0 or 1 or its bit in
 * channelMask is clear. One channel (of bits 0, 1): 1000000000 for time base
 * 0..6; two: 500000000 for 0..7; slower: trunc(100 / T), T the time per
 * division (2 ns, 5 ns, 10 ns, ... for index 0, 1, 2, ...), e.g. 199999999 at
 * index 7 with one channel. Index 65535 wraps to T = 1 ns (index + 1 is a
 * 16-bit value): its rate 1e11 does not fit and gives 4294967295. unused is
 * not read. */
QVSOFT_API uint32_t dsoSFGetSampleRate(uint16_t timeBase, uint32_t unused, uint16_t channelMask, uint16_t channel);

/* FFT sample rate 100 / timePerDiv (seconds) for timePerDiv > 0, else 0. */
QVSOFT_API double dsoSFGetFFTSa(double timePerDiv);

/* FFT sample rate of the mini scope: K(timeBase) / d, d = divisor + 1 for mode
 * 2 (computed without 16-bit wrap), else divisor; 0 for divisor 0 and for time
 * base above 40. K: 2400000 for 0..15, then 1200000, 800000, 400000, 200000,
 * 75000, 37037, 17875, 7937, 4000, 2000, 800, 400, 200, 80, 40, 20, 8, 4, 2,
 * 0.8, 0.4, 0.2, 0.08, 0.04, 0.02 for 16..40. */
QVSOFT_API double dsoSFGetMiniScopeFFTSa(uint16_t timeBase, uint16_t divisor, uint16_t mode);

/* ---------------------------------------------------------------- Channel math */

/* out[i] for i < count (a, b, out: count signed samples each):
 * op QV_SF_MATH_ADD a + b, QV_SF_MATH_SUBTRACT a - b (both wrapping in 16
 * bits), QV_SF_MATH_MULTIPLY trunc(a * b * 0.1), QV_SF_MATH_DIVIDE
 * trunc(a / b) (a when b is 0); results stored in 16 bits.
 * Returns 1, or 0 (nothing written) for any other op. */
QVSOFT_API int16_t dsoSFMathOperate(uint16_t op, const int16_t *a, const int16_t *b, int16_t *out, uint32_t count);

/* Min/max decimation: group g (g < m/2) of n samples starting at g*n gives the
 * pair out[2g], out[2g + 1] = its minimum and maximum (unsigned) in the order
 * they occur (first occurrence wins; a flat group gives its value twice). With
 * m odd and at least 3, out[m - 1] = out[m - 2]. n = 0 makes every group start
 * at 0 and hold samples[0] alone: each pair is samples[0] twice.
 * samples: count; out: m. Groups are cut at count; the first group that would
 * start at or beyond count ends the output (it and all later entries, the odd
 * last one included, are not written). m = 1 writes nothing. Returns 1. */
QVSOFT_API int16_t dsoSFChooseData(const uint16_t *samples, uint32_t count, uint32_t n, uint16_t *out, uint32_t m);

/* out[k] = samples[centre - 300 + k] for k = 0..599 (out: 600 samples).
 * Reads exactly samples[centre - 300 .. centre + 299]: the caller's buffer
 * must hold at least centre + 300 samples. Returns 1, or 0 (nothing written)
 * when centre is below 300. */
QVSOFT_API int16_t dsoSFGetFFTSrcData(const uint16_t *samples, uint32_t centre, uint16_t *out);

/* Builds a pass/fail mask from a reference record (samples: count; mask:
 * 2 * count values, pairs upper, lower). v = trunc(vTol * 31) is added to /
 * taken from each sample (16-bit wrap); w = trunc(hTol * 100) widens each
 * limit over the points less than w away (compared without sign, so a
 * negative hTol widens over the whole record); the upper limit of point 0 is
 * never widened (backward spreading stops at point 1) and the lower limit of
 * the last point never spreads backward (forward spreading reaches the last
 * point). Both products
 * are 32-bit values: beyond that range (e.g. an infinite tolerance) they take
 * the nearest end (NaN gives 0), so an infinite hTol widens over the whole
 * record and an infinite vTol adds 2147483647 (-1 in 16 bits). Returns 1. */
QVSOFT_API int16_t dsoSFCalPassFailData(const int16_t *samples, uint32_t count, int16_t *mask, float hTol, float vTol);

/* 1 when every samples[i] (i < count) lies within mask pair i (limits
 * included), 0 at the first that does not. mask: 2 * count values (pairs
 * upper, lower, as dsoSFCalPassFailData writes them); samples: count.
 * Null buffers with count > 0: 0. */
QVSOFT_API int16_t dsoSFPassFail(const int16_t *mask, const int16_t *samples, uint32_t count);

/* Turns each clean step of a square wave into a two-point ramp, in place.
 * Scanning on, a step is a sample b that differs from the level a before it,
 * at index j. If samples[j + 1] differs from b the pass ends there, unchanged.
 * Otherwise, when j + 3 < count and level a was held for run >= 3 samples,
 * samples[j - 1] = a + trunc((b - a)/3) and samples[j] = b + trunc((a - b)/3);
 * then if samples[j + 2] or samples[j + 3] differs from b the pass ends, else
 * sample j + 1 is skipped. b is the next level in every case. run counts every
 * sample of the first level, but for a later level only those after the step
 * into it, and after the skipped sample too when that step was ramped: such a
 * level needs 4 samples (5 after a ramp) to ramp the step out of it.
 * A step at one of the last three samples changes nothing, and nothing past
 * samples[count - 1] is read. Returns count (0 for count 0), in every case. */
QVSOFT_API uint32_t dsoAdjustSquareWave(uint16_t *samples, uint32_t count);

/* Does nothing. */
QVSOFT_API void dsoAdjustADC(uint32_t a, uint32_t b);

/* ---------------------------------------------------------------- Named values */

/* Points of the interpolation window (W). */
#define QV_SF_WINDOW_POINTS 73728
/* Interpolation methods of dsoSFProcessInsertData and dsoSFInsert. */
#define QV_SF_METHOD_STEP 0
#define QV_SF_METHOD_LINEAR 1
#define QV_SF_METHOD_SINC 2
/* CaptureControl.triggerSlope; any other value searches nothing. */
#define QV_SF_SLOPE_RISING 0
#define QV_SF_SLOPE_FALLING 1
/* CaptureControl.channelMask bits of channels 1 and 2 (1 << channel index);
 * both set picks the two-channel factors and rates. */
#define QV_SF_CHANNEL_1 0x1u
#define QV_SF_CHANNEL_2 0x2u
/* Highest time base index the factor table distinguishes (500 ns/div); every
 * slower one has factor 1. */
#define QV_SF_TIME_BASE_FACTOR_MAX 7
/* dsoSFMathOperate operations. */
#define QV_SF_MATH_ADD 0
#define QV_SF_MATH_SUBTRACT 1
#define QV_SF_MATH_MULTIPLY 2
#define QV_SF_MATH_DIVIDE 3
/* Model codes of dsoGetSoftTriggerPos and dsoGetSoftTriggerPosNew with
 * offsets of their own; every other code takes the D rule. dsoSFInsert uses
 * QV_SF_MODEL_584. */
#define QV_SF_MODEL_279 279
#define QV_SF_MODEL_535 535
#define QV_SF_MODEL_536 536
#define QV_SF_MODEL_537 537
#define QV_SF_MODEL_584 584

#ifdef __cplusplus
}
#endif

#endif /* QVSOFTDLL_H */

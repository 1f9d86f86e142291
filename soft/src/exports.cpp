// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The exported C functions: null checks, then the internal code inside the
// guard both libraries share, so no exception leaves.
#include "QVSoftDll.h"

#include "alignment.h"
#include "capture.h"
#include "insert_factor.h"
#include "interpolate.h"
#include "pipeline.h"
#include "qv/common/guarded_call.h"
#include "qv/common/sinc.h"
#include "trigger.h"
#include "utilities.h"

#include <cstddef>

// Gives C callers flat entry points to interpolation, trigger search, channel alignment, record
// merging, trace geometry and sample helpers. An entry point typically tests its pointers, narrows
// or regroups arguments and hands over to a routine in qv::soft; this layer itself holds no state.
// Many return 1 even when a null pointer made them skip the work, so 1 alone does not show that
// output was written. Unnamed parameters are accepted and ignored. The sinc interpolation reads a
// table from the caller, which dsoSFCalSinSheet can fill first.
static_assert(sizeof(CaptureControl) == 28, "CaptureControl is 28 bytes");
// C callers fill this record by its binary layout, so a moved field would be read from the wrong
// bytes; these checks stop the build instead.
static_assert(offsetof(CaptureControl, triggerSlope) == 10);
static_assert(offsetof(CaptureControl, reserved1) == 12);
static_assert(offsetof(CaptureControl, recordLength) == 16);
static_assert(offsetof(CaptureControl, reserved2) == 20);
static_assert(offsetof(CaptureControl, positionOnly) == 24);
// Both types cross the C boundary by value, so a change in size would break callers already built.
static_assert(sizeof(QVRect) == 16 && sizeof(QVPoint) == 8);

using namespace qv::soft;
using qv::common::GuardedCall;
using qv::common::GuardedCallVoid;

extern "C" {

QVSOFT_API double dsoSFGetInsertNum(uint16_t timeBase, uint16_t, uint16_t channelMask) {
    return insert_factor(timeBase, channelMask);
}

QVSOFT_API int16_t dsoSFCalSinSheet(double x, double* table) {
    if (table != nullptr) qv::common::fill_sinc_table(x, table);
    return 1;
}

QVSOFT_API int16_t dsoSFInsertDataStep(const uint16_t* src, uint16_t* dst, double x, const CaptureControl* ctl) {
    if (src != nullptr && dst != nullptr && ctl != nullptr) interpolate_step(src, dst, x, *ctl);
    return 1;
}

QVSOFT_API int16_t dsoSFInsertDataLine(const uint16_t* src, uint16_t* dst, double x, const CaptureControl* ctl) {
    if (src != nullptr && dst != nullptr && ctl != nullptr) interpolate_linear(src, dst, x, *ctl);
    return 1;
}

QVSOFT_API int16_t dsoSFInsertDataSin(const uint16_t* src, uint16_t* dst, const CaptureControl* ctl, double x,
                                      const double* table) {
    if (src == nullptr || dst == nullptr || ctl == nullptr || table == nullptr) return 1;
    return GuardedCall<int16_t>(1, [&] {
        interpolate_sinc(src, dst, *ctl, x, table);
        return int16_t{1};
    });
}

QVSOFT_API void dsoSFProcessInsertData(const uint16_t* src, uint16_t* dst, const CaptureControl* ctl, uint16_t method,
                                       uint32_t, const double* table, uint32_t) {
    if (src == nullptr || dst == nullptr || ctl == nullptr) return;
    // Methods 0 and 1 are let through without a table; any other method with a null table leaves
    // dst untouched.
    if (method != 0 && method != 1 && table == nullptr) return;
    GuardedCallVoid([&] { process_insert(src, dst, *ctl, method, table); });
}

QVSOFT_API int32_t dsoSFFindTrigger(const uint16_t* samples, uint16_t*, const CaptureControl* ctl, double x) {
    if (samples == nullptr || ctl == nullptr) return 0;
    // The caller gives no sample count, so the fixed window of 73728 samples is passed on as the
    // length.
    return find_trigger(samples, kWindow, *ctl, x);
}

QVSOFT_API int32_t dsoSFFindTriggerShake(const uint16_t* record, const CaptureControl* ctl) {
    if (record == nullptr || ctl == nullptr) return 0;
    return find_trigger_shake(record, *ctl);
}

QVSOFT_API int16_t dsoSFFindTriggerCopy(const uint16_t* src, uint16_t* dst, const CaptureControl* ctl,
                                        int32_t position) {
    if (src == nullptr || dst == nullptr || ctl == nullptr) return 1;
    return GuardedCall<int16_t>(1, [&] {
        // The signature has no source length either; it is worked out from the settings record,
        // which must therefore describe the src buffer correctly.
        trigger_copy(src, trigger_copy_source_size(*ctl), dst, *ctl, position);
        return int16_t{1};
    });
}

QVSOFT_API void dsoGetSoftTriggerPos(uint32_t timeBase, uint32_t reference, int32_t* positions, uint32_t model) {
    if (positions == nullptr) return;
    // Only the low 16 bits of each argument survive, so a reference of 65536 acts as channel 0.
    derive_positions(static_cast<uint16_t>(timeBase), static_cast<uint16_t>(reference), positions,
                     static_cast<uint16_t>(model));
}

QVSOFT_API void dsoGetSoftTriggerPosNew(const CaptureControl* ctl, int32_t* positions, uint32_t model) {
    if (ctl == nullptr || positions == nullptr) return;
    // The trigger source serves as the reference, so its entry in positions must be set before the
    // call. Models 537 and 584 use the pair spacing here, whereas dsoGetSoftTriggerPos gives them
    // table offsets.
    derive_positions_by_pattern(ctl->timeBase, ctl->triggerSource, ctl->channelMask, positions,
                                static_cast<uint16_t>(model));
}

QVSOFT_API int16_t dsoSFInsert(const uint16_t* src, uint16_t* dst, const CaptureControl* ctl, uint16_t method,
                               uint16_t channel, int32_t* positions) {
    if (src == nullptr || dst == nullptr || ctl == nullptr || positions == nullptr) return 1;
    return GuardedCall<int16_t>(1, [&] {
        insert(src, dst, *ctl, method, channel, positions);
        return int16_t{1};
    });
}

QVSOFT_API int16_t dsoSFProcessALTData(uint16_t* out, const uint16_t* first, const uint16_t* second, uint32_t count,
                                       uint16_t triggerPercent, uint16_t) {
    if (out == nullptr || first == nullptr || second == nullptr) return 1;
    const uint16_t* records[2] = {first, second};
    // The order of the array sets the interleaving. With count 1000 and 50 percent the output
    // starts at merged index 500, so out[0] is first[250] and out[999] is second[749].
    merge_alternate(out, records, 2, count, triggerPercent);
    return 1;
}

QVSOFT_API int16_t dsoSFProcessALTData4CH(uint16_t* out, const uint16_t* r1, const uint16_t* r2, const uint16_t* r3,
                                          const uint16_t* r4, uint32_t count, uint16_t triggerPercent, uint32_t) {
    if (out == nullptr || r1 == nullptr || r2 == nullptr || r3 == nullptr || r4 == nullptr) return 1;
    const uint16_t* records[4] = {r1, r2, r3, r4};
    // Four records move the start to three times the pre-trigger count: with count 1000 and 50
    // percent that is 1500, so out[0] is r1[375].
    merge_alternate(out, records, 4, count, triggerPercent);
    return 1;
}

QVSOFT_API QVPoint QVGetTracePoint(QVRect rect, int32_t x, uint32_t, int16_t offset, uint16_t value) {
    return trace_point(rect, x, offset, value);
}

QVSOFT_API int32_t QVGetTracePointIndex(QVRect rect, QVPoint point, uint32_t shown, uint32_t length,
                                        uint16_t percent) {
    return trace_point_index(rect, point, shown, length, percent);
}

QVSOFT_API int32_t QVPosConvertToScale(int32_t x, int32_t y) { return knob_scale(x, y); }

QVSOFT_API uint32_t dsoSFGetSampleRate(uint16_t timeBase, uint32_t, uint16_t channelMask, uint16_t channel) {
    return sample_rate(timeBase, channelMask, channel);
}

QVSOFT_API double dsoSFGetFFTSa(double timePerDiv) { return fft_sample_rate(timePerDiv); }

QVSOFT_API double dsoSFGetMiniScopeFFTSa(uint16_t timeBase, uint16_t divisor, uint16_t mode) {
    return mini_scope_fft_sample_rate(timeBase, divisor, mode);
}

QVSOFT_API int16_t dsoSFMathOperate(uint16_t op, const int16_t* a, const int16_t* b, int16_t* out, uint32_t count) {
    // The operation is checked before the pointers, so an unknown one returns 0 even with null
    // buffers, while a valid one with a null buffer returns 1.
    if (op > 3) return 0;
    if (a == nullptr || b == nullptr || out == nullptr) return 1;
    return channel_math(op, a, b, out, count) ? 1 : 0;
}

QVSOFT_API int16_t dsoSFChooseData(const uint16_t* samples, uint32_t count, uint32_t n, uint16_t* out, uint32_t m) {
    // Each run of n samples becomes its two extremes in the order they occur: 5, 9, 2, 7 with n =
    // 4 gives 9, 2. If the samples run out early, the rest of out is not written.
    if (samples != nullptr && out != nullptr) choose_min_max(samples, count, n, out, m);
    return 1;
}

QVSOFT_API int16_t dsoSFGetFFTSrcData(const uint16_t* samples, uint32_t centre, uint16_t* out) {
    // This test also comes ahead of the null check: with null buffers a centre of 299 returns 0
    // and 300 returns 1.
    if (centre < 300) return 0;
    if (samples == nullptr || out == nullptr) return 1;
    return fft_source(samples, centre, out) ? 1 : 0;
}

QVSOFT_API int16_t dsoSFCalPassFailData(const int16_t* samples, uint32_t count, int16_t* mask, float hTol,
                                        float vTol) {
    if (samples == nullptr || mask == nullptr) return 1;
    return GuardedCall<int16_t>(1, [&] {
        pass_fail_mask(samples, count, mask, hTol, vTol);
        return int16_t{1};
    });
}

QVSOFT_API int16_t dsoSFPassFail(const int16_t* mask, const int16_t* samples, uint32_t count) {
    // With a null buffer only an empty comparison passes; any samples left to compare count as a
    // failure.
    if (mask == nullptr || samples == nullptr) return count == 0 ? 1 : 0;
    return pass_fail(mask, samples, count) ? 1 : 0;
}

QVSOFT_API uint32_t dsoAdjustSquareWave(uint16_t* samples, uint32_t count) {
    // With no buffer to adjust, the caller gets its own count back.
    if (samples == nullptr) return count;
    return adjust_square_wave(samples, count);
}

QVSOFT_API void dsoAdjustADC(uint32_t, uint32_t) {}

}  // extern "C"

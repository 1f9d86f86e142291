/* SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors */
/* SPDX-License-Identifier: MIT */
/* QVSoftDll.h alone, compiled as C89, C99 and C++ by the build. */
#include <QVSoftDll.h>

#define QV_HEADER_CHECK(name, condition) typedef char name[(condition) ? 1 : -1]

/* Host and library share this structure through a pointer, so a change in its size or padding must
   stop the build. */
QV_HEADER_CHECK(capture_control_layout, sizeof(CaptureControl) == 28);
QV_HEADER_CHECK(both_channel_bits, (QV_SF_CHANNEL_1 | QV_SF_CHANNEL_2) == 3u);

/* The exact pointer types make the compiler compare each export's signature with the one written
   here. */
int16_t (*const qv_header_insert)(const uint16_t*, uint16_t*, const CaptureControl*, uint16_t, uint16_t,
                                  int32_t*) = dsoSFInsert;
int32_t (*const qv_header_shake)(const uint16_t*, const CaptureControl*) = dsoSFFindTriggerShake;
/* An array with static storage needs constant initializers in C, so a name that is not a constant
   expression fails to compile. */
const unsigned long qv_header_codes[] = {
    QV_SF_WINDOW_POINTS, QV_SF_METHOD_STEP, QV_SF_METHOD_LINEAR, QV_SF_METHOD_SINC,
    QV_SF_SLOPE_RISING, QV_SF_SLOPE_FALLING, QV_SF_CHANNEL_1, QV_SF_CHANNEL_2,
    QV_SF_TIME_BASE_FACTOR_MAX, QV_SF_MATH_ADD, QV_SF_MATH_SUBTRACT, QV_SF_MATH_MULTIPLY,
    QV_SF_MATH_DIVIDE, QV_SF_MODEL_279, QV_SF_MODEL_535, QV_SF_MODEL_536, QV_SF_MODEL_537,
    QV_SF_MODEL_584};

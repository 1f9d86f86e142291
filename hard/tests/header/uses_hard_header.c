/* SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors */
/* SPDX-License-Identifier: MIT */
/* QVHardDll.h alone, compiled as C89, C99 and C++ by the build: a host program
 * in any of them can include it and use its names. */
#include <QVHardDll.h>

/* A compile-time check that C89 can express: a negative array size fails. */
#define QV_HEADER_CHECK(name, condition) typedef char name[(condition) ? 1 : -1]

QV_HEADER_CHECK(all_items_are_the_table, QV_MEASURE_ALL_ITEMS == (1u << QV_MEASUREMENT_ITEMS) - 1u);
QV_HEADER_CHECK(last_item_in_the_table, QV_MEASURE_STANDARD_DEVIATION == QV_MEASUREMENT_ITEMS - 1);
QV_HEADER_CHECK(link_byte_ends_the_record, QV_SETTINGS_LINK_TYPE == QV_SETTINGS_RECORD_SIZE - 1);
QV_HEADER_CHECK(channel_two_before_the_common_bytes,
                QV_SETTINGS_POSITION + QV_SETTINGS_CHANNEL_STRIDE < QV_SETTINGS_RUNNING);
QV_HEADER_CHECK(interpolation_within_the_time_bases,
                QV_INTERPOLATED_TIME_INDEX_MAX_TWO_CHANNELS < QV_TIME_INDEX_MAX);

/* Every kind of declaration a host touches: handler types, exports as values,
 * the argument macros. */
static void IgnoreMessage(const char* text, const char* caption, void* context) {
    (void)text;
    (void)caption;
    (void)context;
}

int16_t (*const qv_header_couple)(uint16_t, int16_t, uint16_t, uint16_t) = dsoQVSetCHCouple;
int16_t (*const qv_header_real)(uint16_t, float*, float*, uint32_t) = dsoQVGetRealData;
const QVMessageBoxHandler qv_header_handler = IgnoreMessage;
const uint32_t qv_header_tagged = QV_FPGA_TAGGED_LENGTH(100);
const uint16_t qv_header_cali = QV_CALI_TYPE(1);
const int qv_header_codes[] = {QV_COUPLING_GND, QV_PROBE_X1000, QV_SLOPE_FALLING, QV_SWEEP_NORMAL,
                               QV_FORMAT_ROLL,  QV_DMM_TEMPERATURE, QV_WAVE_ARBITRARY, QV_QUERY, QV_SET};

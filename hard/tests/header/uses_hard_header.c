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
/* Every named number expands to a constant expression (a stray comment or
 * token in a definition shows here). */
const unsigned long qv_header_codes[] = {
    QV_SETTINGS_RECORD_SIZE, QV_SETTINGS_CHANNEL_STRIDE, QV_SETTINGS_ON, QV_SETTINGS_COUPLING,
    QV_SETTINGS_PROBE, QV_SETTINGS_BANDWIDTH_LIMIT, QV_SETTINGS_VOLTS_INDEX, QV_SETTINGS_POSITION,
    QV_SETTINGS_RUNNING, QV_SETTINGS_FORMAT, QV_SETTINGS_TIME_INDEX,
    QV_SETTINGS_HORIZONTAL_POSITION, QV_SETTINGS_TRIGGER_SOURCE, QV_SETTINGS_TRIGGER_SLOPE,
    QV_SETTINGS_SWEEP, QV_SETTINGS_TRIGGER_LEVEL, QV_SETTINGS_LINK_TYPE, QV_SLOT_COUNT, QV_QUERY,
    QV_SET, QV_LINK_USB, QV_LINK_TCP, QV_FRAME_LENGTH, QV_MEASUREMENT_ITEMS, QV_COUPLING_AC,
    QV_COUPLING_DC, QV_COUPLING_GND, QV_PROBE_X1, QV_PROBE_X10, QV_PROBE_X100, QV_PROBE_X1000,
    QV_SLOPE_RISING, QV_SLOPE_FALLING, QV_SWEEP_AUTO, QV_SWEEP_NORMAL, QV_FORMAT_YT, QV_FORMAT_XY,
    QV_FORMAT_ROLL, QV_VOLTS_INDEX_MAX, QV_TIME_INDEX_MAX,
    QV_INTERPOLATED_TIME_INDEX_MAX_ONE_CHANNEL, QV_INTERPOLATED_TIME_INDEX_MAX_TWO_CHANNELS,
    QV_DMM_DC_VOLTAGE, QV_DMM_AC_VOLTAGE, QV_DMM_DC_CURRENT, QV_DMM_AC_CURRENT, QV_DMM_RESISTANCE,
    QV_DMM_CAPACITANCE, QV_DMM_DIODE, QV_DMM_CONTINUITY, QV_DMM_FREQUENCY, QV_DMM_DUTY,
    QV_DMM_TEMPERATURE, QV_WAVE_SINE, QV_WAVE_SQUARE, QV_WAVE_RAMP, QV_WAVE_TRAPEZOID,
    QV_WAVE_ARBITRARY, QV_MEASURE_PEAK_TO_PEAK, QV_MEASURE_FREQUENCY, QV_MEASURE_MAXIMUM,
    QV_MEASURE_MINIMUM, QV_MEASURE_PERIOD, QV_MEASURE_RISE_TIME, QV_MEASURE_FALL_TIME,
    QV_MEASURE_POSITIVE_DUTY, QV_MEASURE_NEGATIVE_DUTY, QV_MEASURE_MIDDLE, QV_MEASURE_RMS,
    QV_MEASURE_VALLEY_PEAK_RATIO, QV_MEASURE_STANDARD_DEVIATION, QV_MEASURE_ALL_ITEMS,
    QV_FPGA_UPDATE_GUARD, QV_CALI_WRITE_GUARD, QV_IDENTITY_WRITE_GUARD, QV_KEY_TEST_GUARD,
    QV_DDS_OPTION_FIRST, QV_DDS_OPTION_SECOND};

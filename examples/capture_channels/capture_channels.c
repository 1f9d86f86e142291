// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* Captures both channels in volts with a time axis in seconds from the
 * trigger, and compares the library's measurements with its own, computed
 * from the same samples.
 *   capture_channels [-t TIME_INDEX] [HOST PORT]
 * TIME_INDEX 0 (5 ns/div) .. QV_TIME_INDEX_MAX (100 s/div), default 14
 * (200 us/div). Without HOST PORT the instrument on USB at slot 0
 * (QV_USB_SIM=PATH: on qvsim's virtual bus). Both channels are set to DC,
 * probe x1, 500 mV/div, 0 V in the middle of the screen; the trigger to CH1
 * rising at 0 V in the middle of the frame. Exit status 0, or 1 with the
 * reason on standard error.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QVHardDll.h>

#include "checked_call.h"
#include "tcp_target.h"

#define SLOT 0
#define VOLTS_INDEX 5 /* 500 mV/div */
#define MIDDLE 128    /* a channel's 0 V is the sample 255 - position */
#define HALF_FRAME 50 /* horizontal trigger position, in hundredths of the frame */

/* The 1-2-5 scales of the time/div and volts/div indexes. */
static const double kSecondsPerDiv[QV_TIME_INDEX_MAX + 1] = {
    5e-9, 10e-9, 20e-9, 50e-9, 100e-9, 200e-9, 500e-9, 1e-6, 2e-6, 5e-6, 10e-6, 20e-6, 50e-6, 100e-6, 200e-6, 500e-6,
    1e-3, 2e-3,  5e-3,  10e-3, 20e-3,  50e-3,  100e-3, 0.2,  0.5,  1,    2,     5,     10,    20,     50,     100};
static const double kVoltsPerDiv[QV_VOLTS_INDEX_MAX + 1] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20};

/* CheckedOn for SLOT: a result of 0 can be a value (AC, 10 mV/div, CH1, rising) as well as a
 * failure, the slot's last status tells them apart. */
static int Check(int ok, const char* what) {
    return CheckedOn(SLOT, ok, what);
}

int main(int argc, char** argv) {
    const char* program = argv[0];
    int timeIndex = 14;
    if (argc >= 3 && strcmp(argv[1], "-t") == 0) {
        char* end = NULL;
        timeIndex = (int)strtol(argv[2], &end, 10);
        if (*end != '\0' || end == argv[2] || timeIndex < 0 || timeIndex > QV_TIME_INDEX_MAX) {
            fprintf(stderr, "not a time/div index (0 to %d): %s\n", QV_TIME_INDEX_MAX, argv[2]);
            return 1;
        }
        argc -= 2;
        argv += 2;
    }
    uint32_t address = 0;
    uint16_t port = 0;
    if (argc != 1 && (argc != 3 || !ParseTcpTarget(argv[1], argv[2], &address, &port))) {
        fprintf(stderr, "usage: %s [-t TIME_INDEX 0..%d] [HOST PORT]\n", program, QV_TIME_INDEX_MAX);
        return 1;
    }
    if (argc == 3) {
        dsoQVConnectType(SLOT, QV_LINK_TCP, QV_SET);
        dsoQVSetNetinfo(SLOT, address, port);
    }

    /* Connect, then read the settings: the library converts samples with its
     * cached settings, and until this read the cache holds no instrument's. */
    if (!Check(dsoQVDeviceConnect(SLOT) == 1, "cannot connect")) return 1;
    if (!Check(dsoInitHard(SLOT) == 1, "cannot read the settings")) return 1;

    /* Each setter returns the value stored; a failed one still stores what 0
     * decodes to, so a failure is followed by a fresh dsoInitHard before
     * anything else trusts the cache (this program stops instead). */
    for (uint16_t ch = 0; ch < 2; ++ch) {
        if (!Check(dsoQVSetCHOnOff(SLOT, 1, ch, QV_SET) == 1, "cannot switch a channel on") ||
            !Check(dsoQVSetCHCouple(SLOT, QV_COUPLING_DC, ch, QV_SET) == QV_COUPLING_DC, "cannot set DC") ||
            !Check(dsoQVSetCHProbe(SLOT, QV_PROBE_X1, ch, QV_SET) == QV_PROBE_X1, "cannot set the probe") ||
            !Check(dsoQVSetCHVolt(SLOT, VOLTS_INDEX, ch, QV_SET) == VOLTS_INDEX, "cannot set volts/div") ||
            !Check(dsoQVSetCHPos(SLOT, MIDDLE, ch, QV_SET) == MIDDLE, "cannot set the position")) {
            return 1;
        }
    }
    /* The trigger level is on the sample scale too: level = position is 0 V. */
    if (!Check(dsoQVSetTriggerSource(SLOT, 0, QV_SET) == 0, "cannot set the trigger source") ||
        !Check(dsoQVSetTriggerSlope(SLOT, QV_SLOPE_RISING, QV_SET) == QV_SLOPE_RISING, "cannot set the slope") ||
        !Check(dsoQVSetTriggerVPos(SLOT, MIDDLE, QV_SET) == MIDDLE, "cannot set the trigger level") ||
        !Check(dsoQVSetTriggerHPos(SLOT, HALF_FRAME, QV_SET) == HALF_FRAME, "cannot set the trigger position") ||
        !Check(dsoQVSetTimeDiv(SLOT, (int16_t)timeIndex, QV_SET) == timeIndex, "cannot set time/div")) {
        return 1;
    }
    /* Items measured with every frame (kept in the library, no traffic). */
    dsoQVSetMeasureItem(SLOT, 0, QV_MEASURE_ALL_ITEMS);
    dsoQVSetMeasureItem(SLOT, 1, QV_MEASURE_ALL_ITEMS);

    /* One frame in volts. With len = QV_FRAME_LENGTH every time base fills
     * exactly len points (slow ones always give 1200, whatever len asks). */
    static float volts[2][QV_FRAME_LENGTH];
    if (!Check(dsoQVGetRealData(SLOT, volts[0], volts[1], QV_FRAME_LENGTH) == 1, "cannot read a frame")) return 1;
    double table[2 * QV_MEASUREMENT_ITEMS];
    dsoQVGetGetMeasure(SLOT, table);

    /* The time axis: points are time/div / 100 apart at every time base (the
     * sample rate of dsoGetSampleRate is the converter's, not this spacing),
     * and t = 0 (the trigger) is the point len x horizontal position / 100. */
    const double spacing = kSecondsPerDiv[timeIndex] / 100;
    const double triggerPoint = QV_FRAME_LENGTH * HALF_FRAME / 100.0;
    printf("settings: both channels DC, %g V/div; %g s/div, %g s between points, t = 0 at point %g\n",
           kVoltsPerDiv[VOLTS_INDEX], kSecondsPerDiv[timeIndex], spacing, triggerPoint);
    printf("%14s %9s %9s\n", "t (s)", "CH1 (V)", "CH2 (V)");
    for (int i = 0; i < QV_FRAME_LENGTH; i += QV_FRAME_LENGTH / 12) {
        printf("%14.6e %9.4f %9.4f\n", (i - triggerPoint) * spacing, volts[0][i], volts[1][i]);
    }
    printf("CH1 at t = 0: %.4f V\n", volts[0][(int)triggerPoint]);

    /* The program's own measurements, from the volts. dsoQVGetRealData counts
     * 32 sample steps per division, the library's measurements 255 steps per
     * 8 divisions: its voltages are 256/255 of these. */
    printf("%-22s %12s %12s %16s\n", "measurement", "library", "program", "library/program");
    for (int ch = 0; ch < 2; ++ch) {
        const float* v = volts[ch];
        double maximum = v[0], minimum = v[0], squares = 0;
        for (int i = 0; i < QV_FRAME_LENGTH; ++i) {
            maximum = v[i] > maximum ? v[i] : maximum;
            minimum = v[i] < minimum ? v[i] : minimum;
            squares += (double)v[i] * v[i];
        }
        /* Rising crossings of the middle level, placed between samples; a
         * crossing counts once the signal was a tenth of its height below. */
        const double middle = (maximum + minimum) / 2, below = middle - (maximum - minimum) / 10;
        double first = -1, last = -1;
        int crossings = 0, armed = 0;
        for (int i = 1; i < QV_FRAME_LENGTH; ++i) {
            armed = armed || v[i] < below;
            if (armed && v[i - 1] < middle && v[i] >= middle) {
                last = i - 1 + (middle - v[i - 1]) / (v[i] - v[i - 1]);
                first = crossings++ == 0 ? last : first;
                armed = 0;
            }
        }
        const double period = crossings >= 2 ? (last - first) * spacing / (crossings - 1) : -1;
        struct {
            const char* name;
            int item;
            double own;
        } rows[] = {
            {"peak-to-peak (V)", QV_MEASURE_PEAK_TO_PEAK, maximum - minimum},
            {"maximum (V)", QV_MEASURE_MAXIMUM, maximum},
            {"minimum (V)", QV_MEASURE_MINIMUM, minimum},
            {"RMS (V)", QV_MEASURE_RMS, sqrt(squares / QV_FRAME_LENGTH)},
            {"period (s)", QV_MEASURE_PERIOD, period},
            {"frequency (Hz)", QV_MEASURE_FREQUENCY, period > 0 ? 1 / period : -1},
        };
        for (size_t r = 0; r < sizeof rows / sizeof rows[0]; ++r) {
            /* -1.0 is the library's "undetermined" (for a voltage also a
             * legal reading). */
            const double library = table[QV_MEASUREMENT_ITEMS * ch + rows[r].item];
            printf("CH%d %-18s %12.6g %12.6g %16.6f\n", ch + 1, rows[r].name, library, rows[r].own,
                   rows[r].own != 0 ? library / rows[r].own : 0.0);
        }
    }
    return 0;
}

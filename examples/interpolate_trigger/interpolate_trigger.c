// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* Reads one raw frame of CH1 with QVHardDll, finds the instrument's trigger
 * in it with QVSoftDll, stretches the samples around it ten times by sin(x)/x
 * interpolation and finds the trigger crossing between the samples.
 *   interpolate_trigger [HOST PORT]
 * Without HOST PORT the instrument on USB at slot 0 (QV_USB_SIM=PATH: on
 * qvsim's virtual bus). CH1 is set to DC, 500 mV/div, 0 V in the middle,
 * 1 us/div, CH2 off, the trigger to CH1 rising at 0 V in the middle of the
 * frame. Exit status 0, or 1 with the reason on standard error.
 */
#include <math.h>
#include <stdio.h>

#include <QVHardDll.h>
#include <QVSoftDll.h>

#include "checked_call.h"
#include "tcp_target.h"

#define SLOT 0
#define VOLTS_INDEX 5   /* 500 mV/div */
#define MIDDLE 128      /* 0 V is the sample 255 - position */
#define TIME_INDEX 7    /* 1 us/div: QVHardDll hands the frame over as read */
#define SECONDS_PER_DIV 1e-6
#define HALF_FRAME 50   /* horizontal trigger position, hundredths of the frame */
#define ZOOM 10         /* interpolated points per sample */
#define SEGMENT 64      /* samples around the trigger that are interpolated */

/* CheckedOn for SLOT: a result of 0 can be a value (CH1, rising) as well as a
 * failure, the slot's last status tells them apart. */
static int Check(int ok, const char* what) {
    return CheckedOn(SLOT, ok, what);
}

int main(int argc, char** argv) {
    uint32_t address = 0;
    uint16_t port = 0;
    if (argc != 1 && (argc != 3 || !ParseTcpTarget(argv[1], argv[2], &address, &port))) {
        fprintf(stderr, "usage: %s [HOST PORT]\n", argv[0]);
        return 1;
    }
    if (argc == 3) {
        dsoQVConnectType(SLOT, QV_LINK_TCP, QV_SET);
        dsoQVSetNetinfo(SLOT, address, port);
    }
    if (!Check(dsoQVDeviceConnect(SLOT) == 1, "cannot connect") ||
        !Check(dsoInitHard(SLOT) == 1, "cannot read the settings") ||
        !Check(dsoQVSetCHOnOff(SLOT, 1, 0, QV_SET) == 1, "cannot switch CH1 on") ||
        !Check(dsoQVSetCHOnOff(SLOT, 0, 1, QV_SET) == 0, "cannot switch CH2 off") ||
        !Check(dsoQVSetCHCouple(SLOT, QV_COUPLING_DC, 0, QV_SET) == QV_COUPLING_DC, "cannot set DC") ||
        !Check(dsoQVSetCHVolt(SLOT, VOLTS_INDEX, 0, QV_SET) == VOLTS_INDEX, "cannot set volts/div") ||
        !Check(dsoQVSetCHPos(SLOT, MIDDLE, 0, QV_SET) == MIDDLE, "cannot set the position") ||
        !Check(dsoQVSetTriggerSource(SLOT, 0, QV_SET) == 0, "cannot set the trigger source") ||
        !Check(dsoQVSetTriggerSlope(SLOT, QV_SLOPE_RISING, QV_SET) == QV_SLOPE_RISING, "cannot set the slope") ||
        !Check(dsoQVSetTriggerVPos(SLOT, MIDDLE, QV_SET) == MIDDLE, "cannot set the trigger level") ||
        !Check(dsoQVSetTriggerHPos(SLOT, HALF_FRAME, QV_SET) == HALF_FRAME, "cannot set the trigger position") ||
        !Check(dsoQVSetTimeDiv(SLOT, TIME_INDEX, QV_SET) == TIME_INDEX, "cannot set time/div")) {
        return 1;
    }

    /* The raw frame: at 500 ns/div and slower (one channel) QVHardDll has
     * not interpolated it, so its points are real samples, time/div / 100
     * apart, with the instrument's trigger at point 1200 x 50 / 100. */
    static int16_t samples[QV_FRAME_LENGTH];
    if (!Check(dsoQVGetSourceData(SLOT, samples, NULL, QV_FRAME_LENGTH) == 1, "cannot read a frame")) return 1;
    const double spacing = SECONDS_PER_DIV / 100;
    const int triggerPoint = QV_FRAME_LENGTH * HALF_FRAME / 100;

    /* QVSoftDll takes the codes 0..255 as uint16_t: the signed samples are
     * limited to that range (a signal off the screen gives -35 .. 291) and
     * cast; a negative one cast as it is would read as a code above 65000. */
    static uint16_t record[QV_FRAME_LENGTH];
    for (int i = 0; i < QV_FRAME_LENGTH; ++i) {
        record[i] = (uint16_t)(samples[i] < 0 ? 0 : samples[i] > 255 ? 255 : samples[i]);
    }

    /* On a record that is not interpolated, dsoSFFindTriggerShake looks for
     * the crossing within 15 samples of the trigger position and gives its
     * distance from it. The level is the setter's: the code searched for is
     * 255 - level, as in QVHardDll. */
    CaptureControl ctl = {0};
    ctl.channelMask = QV_SF_CHANNEL_1;
    ctl.triggerSource = 0;
    ctl.triggerPosPercent = HALF_FRAME;
    ctl.triggerLevel = MIDDLE;
    ctl.triggerSlope = QV_SF_SLOPE_RISING;
    ctl.recordLength = QV_FRAME_LENGTH;
    const int shake = dsoSFFindTriggerShake(record, &ctl);
    const int crossing = triggerPoint + shake;
    printf("instrument trigger at point %d (t = 0), code %u; crossing found at point %d (%+d)\n", triggerPoint,
           255u - MIDDLE, crossing, shake);

    /* sin(x)/x by ZOOM over the SEGMENT samples around that crossing. The
     * factor is given directly: dsoSFGetInsertNum's time base table is
     * another instrument's (its factor at QVHardDll's 1 us/div is 1).
     * Point k of the result lies at segment position 10 + k / ZOOM (the
     * filter's ten-sample margin), (SEGMENT - 20) x ZOOM points in all. */
    if (crossing - SEGMENT / 2 < 0 || crossing + SEGMENT / 2 > QV_FRAME_LENGTH) {
        fprintf(stderr, "the crossing is too near the end of the frame\n");
        return 1;
    }
    const uint16_t* segment = record + crossing - SEGMENT / 2;
    static double taps[(ZOOM - 1) * 21];
    static uint16_t stretched[QV_SF_WINDOW_POINTS];
    ctl.recordLength = SEGMENT;
    dsoSFCalSinSheet(ZOOM, taps);
    dsoSFInsertDataSin(segment, stretched, &ctl, ZOOM, taps);

    /* dsoSFFindTrigger searches the stretched points from SEGMENT x 50 / 100
     * on and gives the start of a SEGMENT-point window with the crossing at
     * its middle; the segment holds no other rising crossing that early. */
    const int32_t start = dsoSFFindTrigger(stretched, NULL, &ctl, ZOOM);
    const int found = start + SEGMENT / 2;
    const double position = crossing - SEGMENT / 2 + 10 + (double)found / ZOOM;
    printf("interpolated x%d: crossing at point %d of %d, frame position %.1f, t = %.3e s, code %u\n", ZOOM, found,
           (SEGMENT - 20) * ZOOM, position, (position - triggerPoint) * spacing, stretched[found]);
    printf("%12s %6s\n", "t (s)", "code");
    for (int k = found - 2 * ZOOM; k <= found + 2 * ZOOM; k += ZOOM / 2) {
        printf("%12.3e %6u\n", (crossing - SEGMENT / 2 + 10 + (double)k / ZOOM - triggerPoint) * spacing, stretched[k]);
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* Sets the signal generator to a 2.5 kHz square wave of 1.5 Vpp, offset
 * -200 mV, duty 30 %, output on, and reads every value back.
 *   set_generator [HOST PORT]
 * Without HOST PORT the instrument on USB at slot 0 (QV_USB_SIM=PATH: on
 * qvsim's virtual bus). Exit status 0 when the instrument reports what was
 * set, else 1 with the reason on standard error.
 */
#include <stdio.h>

#include <QVHardDll.h>

#include "checked_call.h"
#include "tcp_target.h"

#define SLOT 0

/* The generator's units: Hz, mV peak-to-peak, mV, percent. */
#define FREQUENCY_HZ 2500u
#define AMPLITUDE_MVPP 1500
#define OFFSET_MV (-200)
#define DUTY_PERCENT 30

/* CheckedOn for SLOT: a result of 0 can be a value (sine, offset 0, output off) as well as a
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
    if (!Check(dsoQVDeviceConnect(SLOT) == 1, "cannot connect")) return 1;
    /* 1 yes, 0 no, -12 when the question failed. */
    if (!Check(ddsSDKExist(SLOT) == 1, "this instrument has no signal generator")) return 1;

    /* A set form sends the value and returns the one it replaced in the
     * library's cache, not the new one; it reads no reply, so only the query
     * that follows shows that the instrument took it. The duty goes to the
     * wave it belongs to (ddsSDKRampDuty for the ramp). */
    ddsSDKWaveType(SLOT, QV_WAVE_SQUARE, QV_SET);
    if (!Check(1, "cannot set the wave")) return 1;
    ddsSDKFre(SLOT, FREQUENCY_HZ, QV_SET);
    if (!Check(1, "cannot set the frequency")) return 1;
    ddsSDKAmp(SLOT, AMPLITUDE_MVPP, QV_SET);
    if (!Check(1, "cannot set the amplitude")) return 1;
    ddsSDKOffset(SLOT, OFFSET_MV, QV_SET);
    if (!Check(1, "cannot set the offset")) return 1;
    ddsSDKSquareDuty(SLOT, DUTY_PERCENT, QV_SET);
    if (!Check(1, "cannot set the duty")) return 1;
    ddsSDKSetOnOff(SLOT, 1, QV_SET);
    if (!Check(1, "cannot switch the output on")) return 1;

    /* Queries ask the instrument (the value arguments are ignored). The
     * offset comes back as its magnitude: its sign is not reported. */
    const int16_t wave = ddsSDKWaveType(SLOT, 0, QV_QUERY);
    if (!Check(wave == QV_WAVE_SQUARE, "the wave did not read back as square")) return 1;
    const uint32_t frequency = ddsSDKFre(SLOT, 0, QV_QUERY);
    if (!Check(frequency == FREQUENCY_HZ, "the frequency did not read back")) return 1;
    const int16_t amplitude = ddsSDKAmp(SLOT, 0, QV_QUERY);
    if (!Check(amplitude == AMPLITUDE_MVPP, "the amplitude did not read back")) return 1;
    const int16_t offset = ddsSDKOffset(SLOT, 0, QV_QUERY);
    if (!Check(offset == (OFFSET_MV < 0 ? -OFFSET_MV : OFFSET_MV), "the offset did not read back")) return 1;
    const int16_t duty = ddsSDKSquareDuty(SLOT, 0, QV_QUERY);
    if (!Check(duty == DUTY_PERCENT, "the duty did not read back")) return 1;
    const int16_t on = ddsSDKSetOnOff(SLOT, 0, QV_QUERY);
    if (!Check(on == 1, "the output did not read back as on")) return 1;

    printf("wave       %d (square)\n", wave);
    printf("frequency  %u Hz\n", (unsigned)frequency);
    printf("amplitude  %d mVpp\n", amplitude);
    printf("offset     %d mV (magnitude; set %d mV)\n", offset, OFFSET_MV);
    printf("duty       %d %%\n", duty);
    printf("output     %s\n", on ? "on" : "off");
    return 0;
}

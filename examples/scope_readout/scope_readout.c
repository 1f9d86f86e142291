// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* Connects to one instrument, prints who it is, reads one frame and prints
 * its measurements and a multimeter reading.
 *   scope_readout                 the instrument on USB at slot 0 (with
 *                                 QV_USB_SIM=PATH: on qvsim's virtual bus)
 *   scope_readout HOST PORT       an instrument over TCP (qvsim --tcp PORT); HOST
 *                                 is a name or a dotted IPv4 address
 *   scope_readout --frames N ...  then reads N more frames as fast as the link
 *                                 allows and prints how long they took: the
 *                                 plain C loop that other tools are timed against
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <QVHardDll.h>

#include "tcp_target.h"

// Walks through one instrument in slot 0: main strips the optional frame count, then runs Connect,
// PrintIdentity and PrintFrame in that order and stops at the first that gives 0, which has
// already printed its reason. ReadFrames follows only when a count was given, and PrintMultimeter
// comes last. No handle is passed between them, since the library knows the connection by its slot
// number.
#define SLOT 0
#define POINTS QV_FRAME_LENGTH

/* Measurement items, by bit number (also their index in the result table). */
enum { PEAK_TO_PEAK = 0, FREQUENCY = 1, MAXIMUM = 2, MINIMUM = 3, PERIOD = 4, RMS = 10 };

// The scale climbs 1-2-5 from 10 mV: the remainder picks the mantissa and the quotient the power
// of ten. Index 5 gives 5 x 0.01 x 10 = 0.5 V.
static double VoltsPerDiv(int index) {
    static const double mantissa[3] = {1, 2, 5};
    double v = mantissa[index % 3] * 0.01;
    for (int i = 0; i < index / 3; ++i) v *= 10;
    return v;
}

static double SecondsPerDiv(int index) {
    static const double mantissa[3] = {1, 2, 5};
    // The shift by 2 makes the scale begin at 5 ns instead of 1 ns: index 0 gives k = 2, and index
    // 7 gives k = 9, so 1 ns x 1000 = 1 us.
    const int k = index + 2;
    double s = mantissa[k % 3] * 1e-9;
    for (int i = 0; i < k / 3; ++i) s *= 10;
    return s;
}

/* 1.5e6 -> "1.500 M" */
static const char* Engineering(double v, char* out, size_t size) {
    static const char* prefixes[] = {"n", "u", "m", "", "k", "M", "G"};
    int p = 3;
    // The magnitude decides the scaling; v is scaled in step with it and keeps the sign.
    double a = v < 0 ? -v : v;
    /* Compared with the three decimals printed: 999.9999 shows as 1.000 k. */
    while (a >= 999.9995 && p < 6) { a /= 1000; v /= 1000; ++p; }
    // Zero is excluded because it would slide down to "n". The limit is 999.9995 / 1000, so
    // 0.9999996 stays and prints as 1.000, while 0.05 becomes 50.000 m.
    while (a != 0 && a < 0.9999995 && p > 0) { a *= 1000; v *= 1000; --p; }
    snprintf(out, size, "%.3f %s", v, prefixes[p]);
    // Returning the caller's buffer lets a call stand as a printf argument; several calls in one
    // printf each need their own buffer.
    return out;
}

static int Connect(int argc, char** argv) {
    if (argc == 3) {
        uint32_t address = 0;
        uint16_t port = 0;
        if (!ParseTcpTarget(argv[1], argv[2], &address, &port)) {
            return 0;
        }
        // Link type and address belong to the slot and must be set before the connect that uses
        // them.
        dsoQVConnectType(SLOT, QV_LINK_TCP, QV_SET);
        dsoQVSetNetinfo(SLOT, address, port);
        if (dsoQVDeviceConnect(SLOT) != 1) {
            fprintf(stderr, "no instrument at %s:%s\n", argv[1], argv[2]);
            return 0;
        }
        printf("instrument: slot %d over TCP, %s:%s\n", SLOT, argv[1], argv[2]);
        return 1;
    }
    if (dsoQVDeviceConnect(SLOT) != 1) {
        fprintf(stderr, "no instrument on USB\n");
        return 0;
    }
    char path[512];
    dsoGetDevPath(SLOT, path);
    printf("instrument: slot %d over USB, %s\n", SLOT, path);
    return 1;
}

static int PrintIdentity(void) {
    char id[25] = {0}, serial[33] = {0}, arm[128] = {0};
    int16_t fpga = 0;
    if (dsoGetSTMID(SLOT, id) != 12 || dsoDeviceSN(SLOT, serial, 0) != 1 || dsoGetArmVersion(SLOT, arm) <= 0 ||
        dsoGetFPGAVersion(SLOT, &fpga) != 1) {
        fprintf(stderr, "cannot read the identity\n");
        return 0;
    }
    // Just 1 prints as yes, so the -12 that ddsSDKExist gives for a failed query prints as no.
    const int16_t automotive = dsoIsAutomotive(SLOT);
    const int16_t generator = ddsSDKExist(SLOT);
    printf("  unique id     %s\n", id);
    printf("  serial        %s\n", serial);
    printf("  ARM version   %s\n", arm);
    printf("  FPGA version  %d\n", fpga);
    printf("  automotive    %s, signal generator %s\n", automotive == 1 ? "yes" : "no",
           generator == 1 ? "yes" : "no");
    return 1;
}

static int PrintFrame(void) {
    uint8_t record[22];
    if (dsoQVReadAllSet(SLOT, record, 0) != 1) {
        fprintf(stderr, "cannot read the scope settings\n");
        return 0;
    }
    // CH2's bytes lie six after CH1's: on/off at 0 and 6, the volts/div index at 4 and 10. Byte 14
    // is the time/div index.
    const int on[2] = {record[0] != 0, record[6] != 0};
    char v1[32], v2[32], t[32];
    printf("  scope         CH1 %s %sV/div, CH2 %s %sV/div, %ss/div\n", on[0] ? "on" : "off",
           Engineering(VoltsPerDiv(record[4]), v1, sizeof v1), on[1] ? "on" : "off",
           Engineering(VoltsPerDiv(record[10]), v2, sizeof v2), Engineering(SecondsPerDiv(record[14]), t, sizeof t));

    static int16_t samples[2][POINTS];
    // The samples are not printed; the frame is read first so that there is something for the
    // measurements to describe.
    if (dsoQVGetSourceData(SLOT, samples[0], samples[1], POINTS) != 1) {
        fprintf(stderr, "cannot read a frame\n");
        return 0;
    }
    double table[2 * QV_MEASUREMENT_ITEMS];
    dsoQVGetGetMeasure(SLOT, table);
    for (int c = 0; c < 2; ++c) {
        if (!on[c]) continue;
        // The table holds one row per channel, CH1 first, and the enum values index into a row.
        const double* m = table + QV_MEASUREMENT_ITEMS * c;
        char f[32], p[32], pp[32], mx[32], mn[32], rms[32];
        printf("  CH%d frame     frequency %sHz, period %ss\n", c + 1, Engineering(m[FREQUENCY], f, sizeof f),
               Engineering(m[PERIOD], p, sizeof p));
        printf("                peak-to-peak %sV, max %sV, min %sV, RMS %sV\n",
               Engineering(m[PEAK_TO_PEAK], pp, sizeof pp), Engineering(m[MAXIMUM], mx, sizeof mx),
               Engineering(m[MINIMUM], mn, sizeof mn), Engineering(m[RMS], rms, sizeof rms));
    }
    return 1;
}

static double Now(void) {
    struct timespec t;
    // The monotonic clock does not jump when the system time is changed, so differences stay
    // valid.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Expects a count of at least 1, which main ensures. Connecting and the first frame are outside
// the timed span, and each frame overwrites the last.
static int ReadFrames(long count) {
    static int16_t samples[2][POINTS];
    const double start = Now();
    for (long i = 0; i < count; ++i) {
        if (dsoQVGetSourceData(SLOT, samples[0], samples[1], POINTS) != 1) {
            fprintf(stderr, "cannot read frame %ld of %ld\n", i + 1, count);
            return 0;
        }
    }
    const double seconds = Now() - start;
    printf("  frames        %ld in %.3f s, %.1f frames/s\n", count, seconds, (double)count / seconds);
    return 1;
}

// A failed reading prints nothing and leaves the exit status at 0.
static void PrintMultimeter(void) {
    double value = 0;
    int16_t function = 0, overRange = 0;
    if (dsoGetDMMData(SLOT, &value, &function, &overRange) == 1) {
        printf("  multimeter    function %d: %g%s\n", function, value, overRange ? " (over range)" : "");
    }
}

int main(int argc, char** argv) {
    // Kept because argv[0] is the count's text once argv has moved on by two.
    const char* program = argv[0];
    long frames = 0;
    if (argc >= 3 && strcmp(argv[1], "--frames") == 0) {
        char* end = NULL;
        frames = strtol(argv[2], &end, 10);
        // The digit test refuses the signs, leading blanks and empty text that strtol lets
        // through; a number too large for long comes back as LONG_MAX or is over the limit anyway.
        if (argv[2][0] < '0' || argv[2][0] > '9' || *end != '\0' || frames < 1 || frames > 100000000) {
            fprintf(stderr, "not a frame count (1 to 100000000): %s\n", argv[2]);
            return 2;
        }
        // With "--frames 100 HOST PORT" argc falls from 5 to 3 and HOST becomes argv[1], where
        // Connect looks for it.
        argc -= 2;
        argv += 2;
    }
    if (argc != 1 && argc != 3) {
        fprintf(stderr, "usage: %s [--frames N] [HOST PORT]\n", program);
        return 2;
    }
    if (!Connect(argc, argv) || !PrintIdentity() || !PrintFrame()) {
        return 1;
    }
    if (frames > 0 && !ReadFrames(frames)) {
        return 1;
    }
    PrintMultimeter();
    return 0;
}

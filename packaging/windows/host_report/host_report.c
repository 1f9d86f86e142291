// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* A host program over both libraries' public exports only, printing every
 * answer exactly (floating-point values in hexadecimal, sample records as
 * checksums), so that its report from a Windows build under wine can be
 * compared byte for byte with the Linux build's against the same qvsim.
 *   host_report A.B.C.D PORT   the instrument over TCP (qvsim --tcp PORT)
 *   host_report                slot 0 on USB (QV_USB_SIM: qvsim's virtual bus)
 * Plain C and no socket API of its own: the same file builds everywhere. */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QVHardDll.h>
#include <QVSoftDll.h>

#define SLOT 0
#define POINTS QV_FRAME_LENGTH

/* FNV-1a over bytes: a record's checksum, the same on every platform. */
static uint64_t Checksum(const void* data, size_t size) {
    const unsigned char* bytes = (const unsigned char*)data;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

/* A double's bits in hexadecimal: exact, whatever the C runtime's printf
 * makes of hexadecimal floating point. */
static uint64_t Bits(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

static int ParseAddress(const char* text, uint32_t* address) {
    unsigned a, b, c, d;
    char end;
    if (sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &end) != 4 || a > 255 || b > 255 || c > 255 || d > 255) {
        return 0;
    }
    *address = (a << 24) | (b << 16) | (c << 8) | d;
    return 1;
}

static int Connect(int argc, char** argv) {
    if (argc == 3) {
        uint32_t address = 0;
        const long port = strtol(argv[2], NULL, 10);
        if (!ParseAddress(argv[1], &address) || port < 1 || port > 65535) {
            fprintf(stderr, "usage: host_report [A.B.C.D PORT]\n");
            return 0;
        }
        dsoQVConnectType(SLOT, QV_LINK_TCP, QV_SET);
        dsoQVSetNetinfo(SLOT, address, (uint16_t)port);
    }
    if (dsoQVDeviceConnect(SLOT) != 1) {
        char reason[256] = "";
        QVGetLastError(SLOT, reason, sizeof reason);
        fprintf(stderr, "no instrument: %s\n", reason);
        return 0;
    }
    return 1;
}

static void ReportIdentity(void) {
    char text[256];
    memset(text, 0, sizeof text);
    printf("arm version: %ld ", (long)dsoGetArmVersion(SLOT, text));
    printf("%s\n", text);
    int16_t fpga = 0;
    printf("fpga version: %d %d\n", dsoGetFPGAVersion(SLOT, &fpga), fpga);
    memset(text, 0, sizeof text);
    printf("stm id: %d %s\n", dsoGetSTMID(SLOT, text), text);
    memset(text, 0, sizeof text);
    printf("name: %d %s\n", dsoDeviceName(SLOT, text, 0), text);
    memset(text, 0, sizeof text);
    printf("serial: %d %s\n", dsoDeviceSN(SLOT, text, 0), text);
    printf("generator present: %d\n", ddsSDKExist(SLOT));
}

static void ReportSettings(void) {
    uint8_t record[QV_SETTINGS_RECORD_SIZE];
    memset(record, 0, sizeof record);
    printf("settings: %d", dsoQVReadAllSet(SLOT, record, QV_QUERY));
    for (size_t i = 0; i < sizeof record; ++i) printf(" %02x", record[i]);
    printf("\n");
    printf("time/div set: %d\n", dsoQVSetTimeDiv(SLOT, 10, QV_SET));
    printf("sample rate: %016" PRIx64 "\n", Bits(dsoGetSampleRate(SLOT)));
}

static void ReportMultimeter(void) {
    printf("dmm type: %ld\n", (long)dsoSetDMMType(SLOT, QV_DMM_DC_VOLTAGE));
    double value = 0;
    int16_t function = 0, overRange = 0;
    const int32_t status = dsoGetDMMData(SLOT, &value, &function, &overRange);
    printf("dmm: %ld %016" PRIx64 " %d %d\n", (long)status, Bits(value), function, overRange);
}

static void ReportFrame(void) {
    static int16_t ch1[POINTS], ch2[POINTS];
    static float real1[POINTS], real2[POINTS];
    printf("source data: %d", dsoQVGetSourceData(SLOT, ch1, ch2, POINTS));
    printf(" %016" PRIx64 " %016" PRIx64 "\n", Checksum(ch1, sizeof ch1),
           Checksum(ch2, sizeof ch2));
    printf("real data: %d", dsoQVGetRealData(SLOT, real1, real2, POINTS));
    printf(" %016" PRIx64 " %016" PRIx64 "\n", Checksum(real1, sizeof real1),
           Checksum(real2, sizeof real2));
    printf("measure items: %lu\n", (unsigned long)dsoQVSetMeasureItem(SLOT, 0, 0xFFFFFFFFu));
    printf("CH1 frequency: %016" PRIx64 "\n", Bits(dsoQVGetMeasureResult(SLOT, 0, 1)));

    /* The waveform processing over the frame: sin(x)/x for the largest
     * factor (the whole table), linear and step interpolation, math. */
    static uint16_t source[POINTS], out[QV_SF_WINDOW_POINTS];
    for (int i = 0; i < POINTS; ++i) source[i] = (uint16_t)(ch1[i] & 0xFF);
    CaptureControl control;
    memset(&control, 0, sizeof control);
    control.channelMask = 3;
    control.timeBase = 0;
    control.triggerPosPercent = 50;
    control.triggerLevel = 128;
    control.triggerSlope = QV_SF_SLOPE_RISING;
    control.recordLength = POINTS;
    const double factor = dsoSFGetInsertNum(control.timeBase, 0, control.channelMask);
    static double table[5229];
    dsoSFCalSinSheet(factor, table);
    printf("sin(x)/x table (x = %016" PRIx64 "): %016" PRIx64 "\n", Bits(factor), Checksum(table, sizeof table));
    memset(out, 0, sizeof out);
    dsoSFInsertDataSin(source, out, &control, factor, table);
    printf("sin(x)/x: %016" PRIx64 "\n", Checksum(out, sizeof out));
    printf("trigger: %ld\n", (long)dsoSFFindTrigger(out, NULL, &control, factor));
    memset(out, 0, sizeof out);
    dsoSFInsertDataLine(source, out, factor, &control);
    printf("linear: %016" PRIx64 "\n", Checksum(out, sizeof out));
    memset(out, 0, sizeof out);
    dsoSFInsertDataStep(source, out, factor, &control);
    printf("step: %016" PRIx64 "\n", Checksum(out, sizeof out));
    static int16_t sum[POINTS];
    dsoSFMathOperate(QV_SF_MATH_ADD, ch1, ch2, sum, POINTS);
    printf("CH1 + CH2: %016" PRIx64 "\n", Checksum(sum, sizeof sum));
    dsoSFMathOperate(QV_SF_MATH_MULTIPLY, ch1, ch2, sum, POINTS);
    printf("CH1 * CH2: %016" PRIx64 "\n", Checksum(sum, sizeof sum));
    printf("FFT sample rate: %016" PRIx64 "\n", Bits(dsoSFGetFFTSa(1e-3)));
}

int main(int argc, char** argv) {
    if (argc != 1 && argc != 3) {
        fprintf(stderr, "usage: host_report [A.B.C.D PORT]\n");
        return 2;
    }
    if (!Connect(argc, argv)) return 1;
    ReportIdentity();
    ReportSettings();
    ReportMultimeter();
    ReportFrame();
    return 0;
}

// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* Lists the instruments: every one on USB, in slots 0, 1, 2 ..., and with
 * HOST PORT one more over TCP, in the first slot USB left free.
 *   list_instruments                 (QV_USB_SIM=PATH: qvsim's virtual bus)
 *   list_instruments HOST PORT
 * Each instrument's serial number, name and firmware are read: over TCP a
 * connect of 1 only says that the socket connected, the first reply proves
 * that an instrument answers. Exit status 0 when every instrument asked for
 * answered (at least one), else 1 with the reason on standard error.
 */
#include <stdio.h>
#include <string.h>

#include <QVHardDll.h>

#include "tcp_target.h"

/* Prints `what` and, when the library can say, why the last export on `dev`
 * failed. Gives 0. */
static int Fail(uint16_t dev, const char* what) {
    char reason[QV_ERROR_TEXT_SIZE];
    if (QVGetLastError(dev, reason, sizeof reason) != QV_STATUS_OK) {
        fprintf(stderr, "slot %u: %s: %s\n", (unsigned)dev, what, reason);
        return 0;
    }
    fprintf(stderr, "slot %u: %s\n", (unsigned)dev, what);
    return 0;
}

/* Reads and prints who answers at `dev`; 0 (after the reason) when it does not. */
static int PrintIdentity(uint16_t dev) {
    char serial[33] = {0}, name[60] = {0}, arm[33] = {0};
    int16_t fpga = 0;
    if (dsoDeviceSN(dev, serial, 0) != 1) return Fail(dev, "cannot read the serial number");
    if (dsoDeviceName(dev, name, 0) != 1) return Fail(dev, "cannot read the name");
    if (dsoGetArmVersion(dev, arm) <= 0) return Fail(dev, "cannot read the ARM version");
    if (dsoGetFPGAVersion(dev, &fpga) != 1) return Fail(dev, "cannot read the FPGA version");
    const int16_t generator = ddsSDKExist(dev); /* 1 yes, 0 no, -12 failure */
    if (generator < 0) return Fail(dev, "cannot read the capabilities");
    printf("  serial %s, name %s, ARM %s, FPGA %d, signal generator %s\n", serial, name, arm, fpga,
           generator ? "yes" : "no");
    return 1;
}

int main(int argc, char** argv) {
    uint32_t address = 0;
    uint16_t port = 0;
    if (argc != 1 && (argc != 3 || !ParseTcpTarget(argv[1], argv[2], &address, &port))) {
        fprintf(stderr, "usage: %s [HOST PORT]\n", argv[0]);
        return 1;
    }

    /* USB: each connect on a new slot takes one more attached instrument;
     * the first slot that finds none ends the list (its reason says why). */
    uint16_t dev = 0;
    for (; dev < QV_SLOT_COUNT; ++dev) {
        if (dsoQVDeviceConnect(dev) != 1) {
            Fail(dev, "no more instruments on USB");
            break;
        }
        char path[512];
        dsoGetDevPath(dev, path);
        printf("slot %u: USB %s\n", (unsigned)dev, path);
        if (!PrintIdentity(dev)) return 1;
    }
    printf("%u instrument(s) on USB\n", (unsigned)dev);
    if (argc == 1) return dev > 0 ? 0 : 1;

    /* TCP: the slot is switched to TCP and given the address before it connects. */
    if (dev == QV_SLOT_COUNT) {
        fprintf(stderr, "no slot left for %s:%s\n", argv[1], argv[2]);
        return 1;
    }
    dsoQVConnectType(dev, QV_LINK_TCP, QV_SET);
    dsoQVSetNetinfo(dev, address, port);
    if (dsoQVDeviceConnect(dev) != 1) {
        Fail(dev, "cannot connect over TCP");
        return 1;
    }
    printf("slot %u: TCP %s:%s\n", (unsigned)dev, argv[1], argv[2]);
    return PrintIdentity(dev) ? 0 : 1;
}

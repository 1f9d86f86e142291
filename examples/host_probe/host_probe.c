// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* Lists the instruments QVHardDll can reach.
 *   host_probe                      every USB slot, 0 to 31
 *   host_probe HOST PORT            one instrument over TCP, at slot 0
 * Exit status: 0 when an instrument answered, 1 when none did, 2 for bad
 * arguments.
 */
#include <stdio.h>
#include <stdlib.h>

#include <QVHardDll.h>

#include "tcp_target.h"

static int ProbeTcp(const char* text, const char* portText) {
    uint32_t address = 0;
    uint16_t port = 0;
    if (!ParseTcpTarget(text, portText, &address, &port)) {
        return 2;
    }
    dsoQVConnectType(0, QV_LINK_TCP, QV_SET);
    dsoQVSetNetinfo(0, address, port);
    const int16_t connected = dsoQVDeviceConnect(0);
    printf("tcp %s:%s: %s\n", text, portText, connected ? "connected" : "no answer");
    return connected ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3) {
        return ProbeTcp(argv[1], argv[2]);
    }
    int found = 0;
    for (uint16_t dev = 0; dev < QV_SLOT_COUNT; ++dev) {
        if (dsoQVDeviceConnect(dev) != 1) {
            break; /* instruments fill successive slots */
        }
        char path[512];
        dsoGetDevPath(dev, path);
        printf("slot %u: %s\n", (unsigned)dev, path);
        ++found;
    }
    printf("%d instrument(s) on USB\n", found);
    return found > 0 ? 0 : 1;
}

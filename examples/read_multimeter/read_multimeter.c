// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* Chooses a multimeter function and prints one reading with its unit.
 *   read_multimeter FUNCTION [HOST PORT]
 * FUNCTION: dcv acv dca aca ohm cap diode cont freq duty temp. Without HOST
 * PORT the instrument on USB at slot 0 (QV_USB_SIM=PATH: on qvsim's virtual
 * bus). An over-range display prints OL. Exit status 0 for a reading of the
 * function chosen, else 1 with the reason on standard error.
 */
#include <stdio.h>
#include <string.h>

#include <QVHardDll.h>

#include "checked_call.h"
#include "tcp_target.h"

#define SLOT 0

/* The functions, their units (the value comes in the unit itself: the
 * display's prefix is already applied), and the names this program takes. */
static const struct {
    const char* option;
    uint16_t function;
    const char* name;
    const char* unit;
} kFunctions[] = {
    {"dcv", QV_DMM_DC_VOLTAGE, "DC voltage", "V"},   {"acv", QV_DMM_AC_VOLTAGE, "AC voltage", "V"},
    {"dca", QV_DMM_DC_CURRENT, "DC current", "A"},   {"aca", QV_DMM_AC_CURRENT, "AC current", "A"},
    {"ohm", QV_DMM_RESISTANCE, "resistance", "Ohm"}, {"cap", QV_DMM_CAPACITANCE, "capacitance", "F"},
    {"diode", QV_DMM_DIODE, "diode", "V"},           {"cont", QV_DMM_CONTINUITY, "continuity", "Ohm"},
    {"freq", QV_DMM_FREQUENCY, "frequency", "Hz"},   {"duty", QV_DMM_DUTY, "duty cycle", "%"},
    {"temp", QV_DMM_TEMPERATURE, "temperature", "degC"},
};
#define FUNCTION_COUNT (sizeof kFunctions / sizeof kFunctions[0])

/* CheckedOn for SLOT. */
static int Check(int ok, const char* what) {
    return CheckedOn(SLOT, ok, what);
}

int main(int argc, char** argv) {
    size_t chosen = FUNCTION_COUNT;
    for (size_t f = 0; argc >= 2 && f < FUNCTION_COUNT; ++f) {
        if (strcmp(argv[1], kFunctions[f].option) == 0) chosen = f;
    }
    uint32_t address = 0;
    uint16_t port = 0;
    if (chosen == FUNCTION_COUNT || (argc != 2 && (argc != 4 || !ParseTcpTarget(argv[2], argv[3], &address, &port)))) {
        fprintf(stderr, "usage: %s dcv|acv|dca|aca|ohm|cap|diode|cont|freq|duty|temp [HOST PORT]\n", argv[0]);
        return 1;
    }
    if (argc == 4) {
        dsoQVConnectType(SLOT, QV_LINK_TCP, QV_SET);
        dsoQVSetNetinfo(SLOT, address, port);
    }
    if (!Check(dsoQVDeviceConnect(SLOT) == 1, "cannot connect")) return 1;

    /* The set is not answered: the reading's function shows that it was taken. */
    if (!Check(dsoSetDMMType(SLOT, kFunctions[chosen].function) == 1, "cannot choose the function")) return 1;
    double value = 0;
    int16_t function = 0, overRange = 0;
    if (!Check(dsoGetDMMData(SLOT, &value, &function, &overRange) == 1, "cannot read the multimeter")) return 1;
    if (!Check(function == kFunctions[chosen].function, "the multimeter reads another function")) return 1;

    /* Over range: the display shows symbols, and the value reads 0. */
    if (overRange) {
        printf("%s: OL (over range)\n", kFunctions[chosen].name);
    } else {
        printf("%s: %.6g %s\n", kFunctions[chosen].name, value, kFunctions[chosen].unit);
    }
    return 0;
}

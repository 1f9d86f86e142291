// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* A program linked the way an MSVC program is (an MSVC-target object, the
 * .lib import libraries, lld-link, no C runtime): its exit code is 2 when a
 * call into each DLL came back as the headers say. */
#include <QVHardDll.h>
#include <QVSoftDll.h>

/* The MSVC runtime defines this for any program that uses floating point. */
int _fltused = 0x9875;

int msvc_probe_main(void) {
    char text[QV_ERROR_TEXT_SIZE];
    const int soft = dsoSFGetInsertNum(0, 0, QV_SF_CHANNEL_1) == 125.0;
    const int hard = QVGetLastError(QV_SLOT_COUNT, text, sizeof text) == -1;
    return soft + hard;
}

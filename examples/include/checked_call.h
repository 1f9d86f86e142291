// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* How the example programs check a call on a slot: the result alone cannot
 * tell a failure from a legal 0, the slot's last status can. Header-only so
 * that each example stays one source file. */
#ifndef QV_EXAMPLES_CHECKED_CALL_H
#define QV_EXAMPLES_CHECKED_CALL_H

#include <stdio.h>

#include <QVHardDll.h>

/* 1 when `ok` and the export just called on `slot` succeeded; else prints
 * `what` with the library's reason (when it has one) and gives 0. */
static int CheckedOn(uint16_t slot, int ok, const char* what) {
    char reason[QV_ERROR_TEXT_SIZE];
    if (QVGetLastError(slot, reason, sizeof reason) != QV_STATUS_OK) {
        fprintf(stderr, "%s: %s\n", what, reason);
        return 0;
    }
    if (!ok) fprintf(stderr, "%s\n", what);
    return ok;
}

#endif

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The numbers QVHardDll.h names, under the header's names without ``QV_``.

Every ``#define QV_...`` of the header has its mirror here, the argument
macros as functions of the same name in lower case; a test reads the header
and compares them, so a value changed on one side only fails the build.
"""

from __future__ import annotations

# Bytes of the record dsoQVReadAllSet exchanges with a caller.
SETTINGS_RECORD_SIZE = 22

# Device slots: indices 0 .. SLOT_COUNT - 1.
SLOT_COUNT = 32
# The last argument of the setting and generator exports.
QUERY = 0
SET = 1
# dsoQVConnectType's link types.
LINK_USB = 0
LINK_TCP = 1
# Samples per channel in one frame as the instrument sends it.
FRAME_LENGTH = 1200
# Measurement items per channel (dsoQVSetMeasureItem's bits 0 .. 12).
MEASUREMENT_ITEMS = 13

COUPLING_AC = 0
COUPLING_DC = 1
COUPLING_GND = 2

PROBE_X1 = 0
PROBE_X10 = 1
PROBE_X100 = 2
PROBE_X1000 = 3

SLOPE_RISING = 0
SLOPE_FALLING = 1

# Guard values some exports require inside an argument before they act.
FPGA_UPDATE_GUARD = 0xA5C
CALI_WRITE_GUARD = 0xCA
IDENTITY_WRITE_GUARD = 0x5A17
KEY_TEST_GUARD = 0x2B
DDS_OPTION_FIRST = 0x0D5A0001
DDS_OPTION_SECOND = 0x0D5A0002

_U16 = 0xFFFF
_U32 = 0xFFFFFFFF


def fpga_tagged_length(length: int) -> int:
    """dsoUpdateFPGA's taggedLength: the guard in bits 20..31, the length in bits 0..19."""
    return ((FPGA_UPDATE_GUARD << 20) | (length & 0xFFFFF)) & _U32


def cali_type(kind: int) -> int:
    """dsoWriteDeviceCali's type: the guard in bits 8..15, the kind in bits 0..7."""
    return ((CALI_WRITE_GUARD << 8) | (kind & 0xFF)) & _U16


def zero_cali_write(length: int) -> int:
    """dsoZeroCali's taggedLength for a write: the guard in bits 16..31, the length in bits 0..15."""
    return ((IDENTITY_WRITE_GUARD << 16) | (length & 0xFFFF)) & _U32


def key_test_mode(operation: int) -> int:
    """dsoSetButtonTest's mode: 0 key test on, 1 off, 3 read keys."""
    return ((KEY_TEST_GUARD << 2) | (operation & 3)) & _U32

# How the latest export on a slot ended (QVGetLastError); see QVHardDll.h.
STATUS_OK = 0
STATUS_NO_DEVICE = 1
STATUS_PERMISSION = 2
STATUS_BUSY = 3
STATUS_UNREACHABLE = 4
STATUS_OPEN_FAILED = 5
STATUS_TIMEOUT = 6
STATUS_STALL = 7
STATUS_OVERFLOW = 8
STATUS_DISCONNECTED = 9
STATUS_TRANSFER_FAILED = 10
STATUS_NOT_CONNECTED = 11
STATUS_SHORT_REPLY = 12
STATUS_WRONG_REPLY = 13
STATUS_BAD_ARGUMENT = 14
# A buffer of this many bytes always holds a whole reason line and its NUL.
ERROR_TEXT_SIZE = 512

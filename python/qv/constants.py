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

# The settings record's offsets (a channel-2 byte: its channel-1 offset plus the stride).
SETTINGS_CHANNEL_STRIDE = 6
SETTINGS_ON = 0
SETTINGS_COUPLING = 1
SETTINGS_PROBE = 2
SETTINGS_BANDWIDTH_LIMIT = 3
SETTINGS_VOLTS_INDEX = 4
SETTINGS_POSITION = 5
SETTINGS_RUNNING = 12
SETTINGS_FORMAT = 13
SETTINGS_TIME_INDEX = 14
SETTINGS_HORIZONTAL_POSITION = 15
SETTINGS_TRIGGER_SOURCE = 17
SETTINGS_TRIGGER_SLOPE = 18
SETTINGS_SWEEP = 19
SETTINGS_TRIGGER_LEVEL = 20
SETTINGS_LINK_TYPE = 21

SWEEP_AUTO = 0
SWEEP_NORMAL = 1

FORMAT_YT = 0
FORMAT_XY = 1
FORMAT_ROLL = 2

# Highest volts/div index (20 V/div) and time/div index (100 s/div).
VOLTS_INDEX_MAX = 10
TIME_INDEX_MAX = 31
# The slowest interpolated time/div index with one channel on and with both.
INTERPOLATED_TIME_INDEX_MAX_ONE_CHANNEL = 5
INTERPOLATED_TIME_INDEX_MAX_TWO_CHANNELS = 6

# Multimeter functions; dsoGetDMMData's unit in the comment.
DMM_DC_VOLTAGE = 0  # V
DMM_AC_VOLTAGE = 1  # V (RMS)
DMM_DC_CURRENT = 2  # A
DMM_AC_CURRENT = 3  # A (RMS)
DMM_RESISTANCE = 4  # ohm
DMM_CAPACITANCE = 5  # F
DMM_DIODE = 6  # V
DMM_CONTINUITY = 7  # ohm
DMM_FREQUENCY = 8  # Hz
DMM_DUTY = 9  # %
DMM_TEMPERATURE = 10  # degrees Celsius

# Generator waves (frequency Hz, amplitude mVpp, offset mV, duties %).
WAVE_SINE = 0
WAVE_SQUARE = 1
WAVE_RAMP = 2
WAVE_TRAPEZOID = 3
WAVE_ARBITRARY = 4

# Measurement items by their place in the result table; the mask bit is 1 << item.
MEASURE_PEAK_TO_PEAK = 0
MEASURE_FREQUENCY = 1
MEASURE_MAXIMUM = 2
MEASURE_MINIMUM = 3
MEASURE_PERIOD = 4
MEASURE_RISE_TIME = 5
MEASURE_FALL_TIME = 6
MEASURE_POSITIVE_DUTY = 7
MEASURE_NEGATIVE_DUTY = 8
MEASURE_MIDDLE = 9
MEASURE_RMS = 10
MEASURE_VALLEY_PEAK_RATIO = 11
MEASURE_STANDARD_DEVIATION = 12
MEASURE_ALL_ITEMS = 0x1FFF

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

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""Python access to the handheld instruments (scope, multimeter, signal generator).

A thin layer over the two shared libraries' public C interface, through
ctypes: :class:`Instrument` for an instrument on USB or TCP, :mod:`qv.soft`
for the waveform-processing functions over numpy arrays.

    import qv
    with qv.Instrument.tcp("localhost", 5025) as scope:
        frame = scope.capture(channels=(1, 2))
        print(frame.t[0], frame.ch1.max(), scope.measure()[1].frequency)
"""

from . import constants, soft
from ._lib import set_log_handler, set_message_handler
from .errors import DeviceError, LibraryNotFoundError, NotConnectedError, QVError, SlotsExhaustedError
from .generator import Generator
from .instrument import Instrument, instruments
from .measurement_items import MEASUREMENT_ITEMS, MEASUREMENT_UNITS
from .records import Capture, DmmReading, InstrumentInfo, Measurements
from .scales import PROBE_FACTORS, seconds_per_div, volts_per_div
from .settings import ChannelSettings, ScopeSettings

__version__ = "0.1.0"

__all__ = [
    "Capture",
    "ChannelSettings",
    "DeviceError",
    "DmmReading",
    "Generator",
    "Instrument",
    "InstrumentInfo",
    "LibraryNotFoundError",
    "MEASUREMENT_ITEMS",
    "MEASUREMENT_UNITS",
    "Measurements",
    "NotConnectedError",
    "PROBE_FACTORS",
    "QVError",
    "ScopeSettings",
    "SlotsExhaustedError",
    "constants",
    "instruments",
    "seconds_per_div",
    "set_log_handler",
    "set_message_handler",
    "soft",
    "volts_per_div",
]

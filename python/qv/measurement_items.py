# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The thirteen automatic measurements, in the order of the library's result table, and their physical values.

Names and units agree with the C++ client's table (a test compares them):
an item's bit in the measurement mask is its place here.
"""

from __future__ import annotations

import math
from typing import Mapping, Sequence

from . import constants

MEASUREMENT_UNITS: Mapping[str, str] = {
    "peak_to_peak": "V",
    "frequency": "Hz",
    "maximum": "V",
    "minimum": "V",
    "period": "s",
    "rise_time": "s",
    "fall_time": "s",
    "positive_duty": "",
    "negative_duty": "",
    "middle": "V",
    "rms": "V",
    "valley_peak_ratio": "",
    "standard_deviation": "V",
}
MEASUREMENT_ITEMS: tuple[str, ...] = tuple(MEASUREMENT_UNITS)
assert len(MEASUREMENT_ITEMS) == constants.MEASUREMENT_ITEMS, "one name for each of the library's items"
assert MEASUREMENT_ITEMS.index("standard_deviation") == constants.MEASURE_STANDARD_DEVIATION, "in the table's order"

# Every item in a channel's measurement mask.
ALL_ITEMS_MASK = constants.MEASURE_ALL_ITEMS
assert ALL_ITEMS_MASK == (1 << len(MEASUREMENT_ITEMS)) - 1, "every item in the full mask"

_UNDETERMINED = -1.0
# The library gives the standard deviation in sample steps.
_IN_SAMPLE_STEPS = "standard_deviation"
# A maximum, minimum or middle level of -1 V is a real reading.
_MAY_BE_NEGATIVE = frozenset({"maximum", "minimum", "middle"})


def to_physical(row: Sequence[float], volts_per_step: float, probe_factor: float) -> dict[str, float]:
    """One channel's row of the library's result table in physical values.

    Voltages are scaled by the probe, the standard deviation turned from
    sample steps into volts (``volts_per_step`` includes the probe), and the
    library's "cannot be determined" (-1.0) reads NaN for the items that are
    never negative.
    """
    values = {}
    for name, value in zip(MEASUREMENT_ITEMS, row):
        if value == _UNDETERMINED and name not in _MAY_BE_NEGATIVE:
            value = math.nan
        elif name == _IN_SAMPLE_STEPS:
            value *= volts_per_step
        elif MEASUREMENT_UNITS[name] == "V":
            value *= probe_factor
        values[name] = float(value)
    return values

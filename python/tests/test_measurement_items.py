# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""One channel's row of the library's result table turned into physical values."""

from __future__ import annotations

import math

import pytest

from qv.measurement_items import MEASUREMENT_ITEMS, to_physical

# 500 mV/div behind a 10x probe: 5 V per division, 32 steps each.
_STEP = 5.0 / 32
_FACTOR = 10.0


@pytest.mark.parametrize(
    "item, library, physical",
    [
        ("peak_to_peak", 2.0, 20.0),  # volts at the probe tip
        ("rms", 0.5, 5.0),
        ("minimum", -1.0, -10.0),  # -1 V is a reading, not "undetermined"
        ("maximum", -1.0, -10.0),
        ("middle", -1.0, -10.0),
        ("standard_deviation", 64.0, 64.0 * _STEP),  # sample steps into volts
        ("frequency", 1e6, 1e6),  # no factor for what is not a voltage
        ("period", 1e-6, 1e-6),
        ("positive_duty", 0.25, 0.25),
        ("valley_peak_ratio", 0.5, 0.5),
        ("frequency", -1.0, math.nan),  # cannot be determined
        ("rise_time", -1.0, math.nan),
        ("peak_to_peak", -1.0, math.nan),
        ("standard_deviation", -1.0, math.nan),
    ],
)
def test_an_item_in_physical_units(item: str, library: float, physical: float) -> None:
    row = [0.0] * len(MEASUREMENT_ITEMS)
    row[MEASUREMENT_ITEMS.index(item)] = library
    values = to_physical(row, _STEP, _FACTOR)
    assert list(values) == list(MEASUREMENT_ITEMS)
    assert values[item] == pytest.approx(physical, nan_ok=True)
    assert all(values[other] == 0.0 for other in MEASUREMENT_ITEMS if other != item)


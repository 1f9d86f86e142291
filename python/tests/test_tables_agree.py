# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""Python's scales and measurement items against the C++ client's tables.

QV_CLIENT_TABLES names a program of the C++ side that prints its tables as
one JSON object (ctest sets it): measurement items by bit with key and unit,
volts/div and time/div by index, probe factors by code.
"""

from __future__ import annotations

import json
import os
import subprocess
from typing import Callable

import pytest

from qv.measurement_items import MEASUREMENT_ITEMS, MEASUREMENT_UNITS
from qv.scales import HIGHEST_TIME_INDEX, HIGHEST_VOLTS_INDEX, PROBE_FACTORS, seconds_per_div, volts_per_div


@pytest.fixture(scope="module")
def client_tables() -> dict:
    program = os.environ.get("QV_CLIENT_TABLES")
    if not program:
        pytest.fail("QV_CLIENT_TABLES does not name the program that prints the C++ client's tables "
                    "(run the test through ctest)", pytrace=False)
    printed = subprocess.run([program], capture_output=True, text=True, timeout=60)
    assert printed.returncode == 0, f"{program} exited with {printed.returncode}: {printed.stderr}"
    return json.loads(printed.stdout)


def test_measurement_items_agree(client_tables: dict) -> None:
    theirs = [(item["bit"], item["key"], item["unit"]) for item in client_tables["measurements"]]
    ours = [(bit, key, MEASUREMENT_UNITS[key]) for bit, key in enumerate(MEASUREMENT_ITEMS)]
    assert ours == theirs


@pytest.mark.parametrize(
    "table, step, highest",
    [("volts_per_div", volts_per_div, HIGHEST_VOLTS_INDEX), ("seconds_per_div", seconds_per_div, HIGHEST_TIME_INDEX)],
)
def test_index_scales_agree(client_tables: dict, table: str, step: Callable[[int], float], highest: int) -> None:
    # The printed decimals are the other program's choice: equal within
    # printing precision, while a wrong step is off by a factor of 2 at least.
    theirs = client_tables[table]
    assert len(theirs) == highest + 1
    assert [step(index) for index in range(highest + 1)] == pytest.approx(theirs, rel=1e-12, abs=0)


def test_probe_factors_agree(client_tables: dict) -> None:
    theirs = {int(code): factor for code, factor in client_tables["probe_factors"].items()}
    assert dict(PROBE_FACTORS) == theirs

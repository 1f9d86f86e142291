# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The scope's index scales (volts/div, time/div, probe) and the conversion of samples to volts.

The values agree with the C++ client's tables (a test compares them): the
same 1-2-5 steps worked out in the same order, so both give the same doubles.
"""

from __future__ import annotations

from typing import Mapping

import numpy as np

from . import _lib
from .constants import (
    COUPLING_AC,
    COUPLING_DC,
    COUPLING_GND,
    PROBE_X1,
    PROBE_X10,
    PROBE_X100,
    PROBE_X1000,
    TIME_INDEX_MAX,
    VOLTS_INDEX_MAX,
)

_MANTISSA = (1.0, 2.0, 5.0)

# The last steps of the instrument's menus; the library continues the 1-2-5
# scales above them.
HIGHEST_VOLTS_INDEX = VOLTS_INDEX_MAX  # 20 V/div
HIGHEST_TIME_INDEX = TIME_INDEX_MAX  # 100 s/div

# The library's sample scale: 32 steps per division, 0 V at 255 - position.
STEPS_PER_DIVISION = 32.0
_TOP_SAMPLE = 255

# Attenuation of each probe code. The library passes the code through without
# interpreting it; these are the 1x/10x/100x/1000x of the instrument's probe
# menu. Unknown codes count as 1x. Instrument.probe_factors overrides this per
# instrument.
PROBE_FACTORS: Mapping[int, float] = {PROBE_X1: 1.0, PROBE_X10: 10.0, PROBE_X100: 100.0, PROBE_X1000: 1000.0}

# Coupling codes of the library's channel setter.
COUPLING_CODES: Mapping[str, int] = {"ac": COUPLING_AC, "dc": COUPLING_DC, "gnd": COUPLING_GND}
COUPLING_NAMES: Mapping[int, str] = {code: name for name, code in COUPLING_CODES.items()}


def _one_two_five(step: int) -> float:
    """m x 10^decade for step ``step`` of a 1-2-5 scale starting at 1 x 10^0."""
    return _MANTISSA[step % 3] * 10.0 ** (step // 3)


def volts_per_div(index: int) -> float:
    """Volts per division of a volts/div index: 0 = 10 mV ... 10 = 20 V, 1-2-5 steps."""
    if index < 0:
        raise ValueError(f"volts/div index must not be negative: {index}")
    return _one_two_five(index) * 0.01


def seconds_per_div(index: int) -> float:
    """Seconds per division of a time/div index: 0 = 5 ns, 7 = 1 us, 1-2-5 steps."""
    if index < 0:
        raise ValueError(f"time/div index must not be negative: {index}")
    return _one_two_five(index + 2) * 1e-9


def probe_factor(code: int, factors: Mapping[int, float] = PROBE_FACTORS) -> float:
    """The attenuation of a probe code in ``factors``; other codes count as 1x."""
    return float(factors.get(code, 1.0))


def volts_per_step(volts_div_index: int, factor: float) -> float:
    """Volts at the probe tip of one sample step."""
    return volts_per_div(volts_div_index) * factor / STEPS_PER_DIVISION


def sample_to_volts(samples: np.ndarray, volts_div_index: int, position: int, factor: float) -> np.ndarray:
    """Samples of the library's scale as volts at the probe tip (``factor`` the probe's attenuation)."""
    zero = float(_TOP_SAMPLE - position)
    return (samples.astype(np.float64) - zero) * volts_per_step(volts_div_index, factor)


def sample_interval(seconds_per_division: float) -> float:
    """Seconds between two points of a frame: the screen's 100 points per division at every time base."""
    return 1.0 / float(_lib.soft().dsoSFGetFFTSa(float(seconds_per_division)))


def interpolation_ratio(time_div: int, channels: int) -> int:
    """Interpolated points per sample of a frame (1: none) for the enabled channel count."""
    one = {0: 80, 1: 40, 2: 20, 3: 8, 4: 4, 5: 2}
    if channels >= 2:
        if time_div == 6:
            return 2
        return 2 * one.get(time_div, 0) or 1
    return one.get(time_div, 1)

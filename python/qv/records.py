# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The records that instrument reads return: identity, captured frames, measurements, multimeter readings."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Mapping, Optional

import numpy as np

from .measurement_items import MEASUREMENT_ITEMS
from .settings import ScopeSettings


@dataclass(frozen=True)
class InstrumentInfo:
    """An instrument found on USB by :func:`instruments`."""

    slot: int
    path: str


@dataclass(frozen=True)
class Capture:
    """Frames read by :meth:`Instrument.capture`.

    ``t`` holds the time of each point in seconds, 0 at the trigger position.
    ``ch1``/``ch2`` hold volts (at the probe tip) for the channels captured,
    else None: shape (points,) for one frame, (frames, points) for several.
    ``raw`` holds the library's samples (0 V at 255 - position) the same way.
    """

    t: np.ndarray
    ch1: Optional[np.ndarray]
    ch2: Optional[np.ndarray]
    raw: Mapping[int, np.ndarray]
    settings: ScopeSettings
    sample_interval: float

    @property
    def channels(self) -> tuple[int, ...]:
        return tuple(sorted(self.raw))

    def __getitem__(self, channel: int) -> np.ndarray:
        volts = {1: self.ch1, 2: self.ch2}.get(channel)
        if volts is None:
            raise KeyError(f"channel {channel} was not captured")
        return volts


@dataclass(frozen=True)
class Measurements:
    """The 13 automatic measurements of one channel (volts, seconds, hertz, 0..1 duties).

    Units as ``MEASUREMENT_UNITS`` gives them. An item the instrument could not
    determine is NaN (maximum, minimum and middle keep the library's -1.0,
    which is also a possible voltage).
    """

    peak_to_peak: float
    frequency: float
    maximum: float
    minimum: float
    period: float
    rise_time: float
    fall_time: float
    positive_duty: float
    negative_duty: float
    middle: float
    rms: float
    valley_peak_ratio: float
    standard_deviation: float

    def as_dict(self) -> dict[str, float]:
        return {name: getattr(self, name) for name in MEASUREMENT_ITEMS}


@dataclass(frozen=True)
class DmmReading:
    """One multimeter reading: value in the unit of ``function`` (the instrument's numbering)."""

    value: float
    function: int
    over_range: bool


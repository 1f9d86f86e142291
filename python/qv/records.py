# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The records that instrument reads return: identity, captured frames, measurements, multimeter readings."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Mapping, Optional

import numpy as np

from .scales import ScopeSettings

MEASUREMENT_ITEMS = (
    "peak_to_peak",
    "frequency",
    "maximum",
    "minimum",
    "period",
    "rise_time",
    "fall_time",
    "positive_duty",
    "negative_duty",
    "middle",
    "rms",
    "valley_peak_ratio",
    "std_dev",
)
# Items in volts: the probe's attenuation applies to them.
VOLT_ITEMS = frozenset({"peak_to_peak", "maximum", "minimum", "middle", "rms"})
# Items that cannot be negative, so the library's "cannot be determined" (-1.0)
# is unambiguous for them and reads as NaN. Maximum, minimum and middle level
# keep -1.0: it is also a real voltage.
NAN_ITEMS = frozenset(MEASUREMENT_ITEMS) - {"maximum", "minimum", "middle"}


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

    An item the instrument could not determine is NaN (maximum, minimum and
    middle keep the library's -1.0, which is also a possible voltage).
    ``std_dev`` is in sample steps.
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
    std_dev: float

    def as_dict(self) -> dict[str, float]:
        return {name: getattr(self, name) for name in MEASUREMENT_ITEMS}


@dataclass(frozen=True)
class DmmReading:
    """One multimeter reading: value in the unit of ``function`` (the instrument's numbering)."""

    value: float
    function: int
    over_range: bool


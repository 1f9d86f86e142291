# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The signal generator of an instrument."""

from __future__ import annotations

from typing import TYPE_CHECKING, Callable, Optional, Sequence, Union

import numpy as np

from . import _lib
from ._checks import check_int as _check_int
from .constants import QUERY, SET

if TYPE_CHECKING:
    from .instrument import Instrument


def _setting(
    export: str,
    name: str,
    what: str,
    low: int,
    high: int,
    reads_back: Callable[[int], int] = lambda value: value,
    doc: Optional[str] = None,
) -> property:
    """A generator setting whose query gives back what its set sent (through ``reads_back``)."""

    def get(self: Generator) -> int:
        return self._query(export)

    def put(self: Generator, value: int) -> None:
        value = _check_int(name, value, low, high)
        self._set(export, what, lambda read: read == reads_back(value), value)

    return property(get, put, doc=doc)


class Generator:
    """The instrument's signal generator: ``wave`` a ``constants.WAVE_*`` code, ``frequency`` in Hz,
    ``amplitude`` in mV peak-to-peak, ``offset`` in mV, the duties in percent.

    Reading a property asks the instrument; the library cannot tell a failed
    query from a value of 0, so a failed read returns 0. Setting a property
    sends the value; a set that reports failure raises :class:`DeviceError`.
    """

    def __init__(self, instrument: Instrument) -> None:
        self._instrument = instrument

    def _query(self, export: str, *placeholders: int) -> int:
        with self._instrument._lock:
            return int(self._instrument._call(export, *placeholders, 0, QUERY))

    def _set(self, export: str, what: str, check: Callable[[int], bool], *values: int) -> None:
        # The set returns the value it replaced, 0 on failure, and an old
        # value of 0 looks the same: then a query tells whether it arrived.
        with self._instrument._lock:
            previous = self._instrument._call(export, *values, SET)
            if previous == 0 and not check(self._query(export, *([0] * (len(values) - 1)))):
                raise self._instrument._fail(export, f"cannot set the generator's {what}", previous)

    @property
    def exists(self) -> bool:
        return self._instrument.has_generator

    wave = _setting("ddsSDKWaveType", "wave", "wave type", 0, 255)
    frequency = _setting("ddsSDKFre", "frequency", "frequency", 0, 0xFFFFFFFF)
    amplitude = _setting("ddsSDKAmp", "amplitude", "amplitude", 0, 32767)
    offset = _setting(
        "ddsSDKOffset", "offset", "offset", -32767, 32767, reads_back=abs,
        doc="Magnitude of the offset as the instrument reports it (the sign is not read back).",
    )
    square_duty = _setting("ddsSDKSquareDuty", "square_duty", "square duty", 0, 255)
    ramp_duty = _setting("ddsSDKRampDuty", "ramp_duty", "ramp duty", 0, 255)

    @property
    def trap_duty(self) -> tuple[int, int, int]:
        packed = self._query("ddsSDKTrapDuty", 0, 0) & 0xFFFFFF
        return (packed & 0xFF, (packed >> 8) & 0xFF, packed >> 16)

    @trap_duty.setter
    def trap_duty(self, values: Sequence[int]) -> None:
        if len(values) != 3:
            raise ValueError("trap_duty takes three values")
        a, b, c = (_check_int("trap_duty value", v, 0, 255) for v in values)
        packed = (c << 16) | (b << 8) | a
        with self._instrument._lock:
            # The set form returns the new values packed: 0 is a failure unless all three are 0.
            result = self._instrument._call("ddsSDKTrapDuty", a, b, c, SET)
        if result == 0 and packed != 0:
            raise self._instrument._fail("ddsSDKTrapDuty", "cannot set the generator's trapezoid duties", result)

    @property
    def output(self) -> bool:
        return self._query("ddsSDKSetOnOff") != 0

    @output.setter
    def output(self, on: bool) -> None:
        value = int(bool(on))
        self._set("ddsSDKSetOnOff", "output", lambda r: r == value, value)

    def download(self, number: int, samples: Union[Sequence[float], np.ndarray]) -> None:
        """Downloads arbitrary waveform ``number`` (0..254): 512 values in -1..1.

        Values outside -1..1 are limited by the library; NaN is refused here.
        """
        number = _check_int("number", number, 0, 254)
        data = np.ascontiguousarray(samples, dtype=np.float32)
        if data.shape != (512,):
            raise ValueError(f"an arbitrary waveform holds 512 samples, not shape {data.shape}")
        if not np.all(np.isfinite(data)):
            raise ValueError("the waveform holds NaN or infinite samples")
        with self._instrument._lock:
            result = self._instrument._call("ddsSDKDownload", number, data.ctypes.data_as(_lib.P_F32))
        if result != 1:
            raise self._instrument._fail("ddsSDKDownload", f"cannot download arbitrary waveform {number}", result)

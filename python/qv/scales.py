# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The instrument's index scales and the decoding of its settings record."""

from __future__ import annotations

import math
from dataclasses import dataclass
from typing import Mapping

# Single-precision constants of the settings block, as the library uses them.
_C1275 = 1.2749999761581421
_C1300 = 0.0033333334140479565

_MANTISSA = (1.0, 2.0, 5.0)

# Attenuation of each probe code. The library passes the code through without
# interpreting it; these are the usual 1x/10x/100x/1000x settings of the
# instrument's probe menu. Unknown codes count as 1x. Instrument.probe_factors
# overrides this per instrument.
PROBE_FACTORS: Mapping[int, float] = {0: 1.0, 1: 10.0, 2: 100.0, 3: 1000.0}

# Coupling codes of the library's channel setter.
COUPLING_CODES: Mapping[str, int] = {"ac": 0, "dc": 1, "gnd": 2}
COUPLING_NAMES: Mapping[int, str] = {code: name for name, code in COUPLING_CODES.items()}


def volts_per_div(index: int) -> float:
    """Volts per division of a volts/div index: 0 = 10 mV ... 10 = 20 V, 1-2-5 steps."""
    if index < 0:
        raise ValueError(f"volts/div index must not be negative: {index}")
    return _MANTISSA[index % 3] * 0.01 * 10.0 ** (index // 3)


def seconds_per_div(index: int) -> float:
    """Seconds per division of a time/div index: 0 = 5 ns, 7 = 1 us, 1-2-5 steps."""
    if index < 0:
        raise ValueError(f"time/div index must not be negative: {index}")
    k = index + 2
    return _MANTISSA[k % 3] * 1e-9 * 10.0 ** (k // 3)


def interpolation_ratio(time_div: int, channels: int) -> int:
    """Interpolated points per sample of a frame (1: none) for the enabled channel count."""
    one = {0: 80, 1: 40, 2: 20, 3: 8, 4: 4, 5: 2}
    if channels >= 2:
        if time_div == 6:
            return 2
        return 2 * one.get(time_div, 0) or 1
    return one.get(time_div, 1)


@dataclass(frozen=True)
class ChannelSettings:
    enabled: bool
    coupling: str  # "ac", "dc" or "gnd"
    probe: int  # the instrument's probe code
    bandwidth_limit: bool
    volts_div_index: int
    position: int  # 0 V sits at sample value 255 - position

    @property
    def volts_per_div(self) -> float:
        return volts_per_div(self.volts_div_index)


@dataclass(frozen=True)
class ScopeSettings:
    """The scope's front-panel settings as one read returns them."""

    ch1: ChannelSettings
    ch2: ChannelSettings
    running: bool
    yt_format: int
    time_div_index: int
    trigger_position: float  # fraction of the frame, 0 left .. 1 right
    trigger_source: int  # channel number, 1 or 2 (other codes as the instrument sends them, plus 1)
    trigger_slope: int  # 0 rising, 1 falling, 2 as the instrument defines
    trigger_sweep: int
    trigger_level: int  # 0..255 sample scale: samples are compared with 255 - level
    connection: str  # "usb" or "tcp"
    raw: bytes

    @property
    def seconds_per_div(self) -> float:
        return seconds_per_div(self.time_div_index)

    def channel(self, number: int) -> ChannelSettings:
        return (self.ch1, self.ch2)[number - 1]

    @property
    def enabled_channels(self) -> tuple[int, ...]:
        return tuple(n for n in (1, 2) if self.channel(n).enabled)

    @classmethod
    def from_record(cls, record: bytes) -> "ScopeSettings":
        """Decodes the 22-byte settings record the library hands out."""
        if len(record) < 22:
            raise ValueError(f"settings record holds {len(record)} bytes, 22 expected")

        def channel(base: int) -> ChannelSettings:
            couple = record[base + 1]
            return ChannelSettings(
                enabled=record[base] != 0,
                coupling=COUPLING_NAMES[1 if couple == 0 else 0 if couple == 1 else 2],
                probe=record[base + 2],
                bandwidth_limit=record[base + 3] != 0,
                volts_div_index=record[base + 4],
                position=math.trunc((200 - record[base + 5]) * _C1275),
            )

        hpos = record[15] | (record[16] << 8)
        return cls(
            ch1=channel(0),
            ch2=channel(6),
            running=record[12] != 0,
            yt_format=min(record[13], 2),
            time_div_index=record[14],
            trigger_position=hpos * _C1300,
            trigger_source=record[17] + 1,
            trigger_slope=min(record[18], 2),
            trigger_sweep=1 if record[19] else 0,
            trigger_level=math.trunc(255 - record[20] * _C1275) & 0xFF,
            connection="tcp" if record[21] == 1 else "usb",
            raw=bytes(record[:22]),
        )

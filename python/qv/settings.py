# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The scope's front-panel settings, read through the query form of each setting export."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Callable

from .constants import LINK_TCP, QUERY
from .scales import COUPLING_NAMES, seconds_per_div, volts_per_div

# Call of a hardware export on the instrument's slot: call(export, *arguments).
SlotCall = Callable[..., int]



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
    raw: bytes  # the record dsoQVReadAllSet gave before the queries; its layout is the library's own

    @property
    def seconds_per_div(self) -> float:
        return seconds_per_div(self.time_div_index)

    def channel(self, number: int) -> ChannelSettings:
        return (self.ch1, self.ch2)[number - 1]

    @property
    def enabled_channels(self) -> tuple[int, ...]:
        return tuple(n for n in (1, 2) if self.channel(n).enabled)


def _query_channel(call: SlotCall, channel: int) -> ChannelSettings:
    def ask(export: str) -> int:
        return int(call(export, 0, channel, QUERY))

    return ChannelSettings(
        enabled=ask("dsoQVSetCHOnOff") != 0,
        coupling=COUPLING_NAMES[ask("dsoQVSetCHCouple")],
        probe=ask("dsoQVSetCHProbe"),
        bandwidth_limit=ask("dsoQVSetCHBWLimit") != 0,
        volts_div_index=ask("dsoQVSetCHVolt"),
        position=ask("dsoQVSetCHPos"),
    )


def query_settings(call: SlotCall, record: bytes) -> ScopeSettings:
    """Asks the instrument for each setting in turn.

    A query answers 0 both for a failure and for a setting whose value is 0
    (a channel off, 10 mV/div): the caller has read ``record`` with
    dsoQVReadAllSet first, which shows that the instrument answers, so a 0
    here is a value.
    """

    def ask(export: str) -> int:
        return int(call(export, 0, QUERY))

    return ScopeSettings(
        ch1=_query_channel(call, 0),
        ch2=_query_channel(call, 1),
        running=ask("dsoQVSetRunStop") != 0,
        yt_format=ask("dsoQVSetYTFormat"),
        time_div_index=ask("dsoQVSetTimeDiv"),
        trigger_position=ask("dsoQVSetTriggerHPos") / 100.0,
        trigger_source=ask("dsoQVSetTriggerSource") + 1,
        trigger_slope=ask("dsoQVSetTriggerSlope"),
        trigger_sweep=ask("dsoQVSetTriggerSweep"),
        trigger_level=ask("dsoQVSetTriggerVPos"),
        connection="tcp" if ask("dsoQVConnectType") == LINK_TCP else "usb",
        raw=bytes(record),
    )

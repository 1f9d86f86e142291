# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""Instruments reached through the hardware library: identity, scope, multimeter, generator."""

from __future__ import annotations

import ctypes
import os
import socket
import threading
import time
from typing import Callable, Iterable, Optional, Union

import numpy as np

from . import _lib, slots
from ._checks import check_int as _check_int
from .constants import (
    FRAME_LENGTH,
    IDENTITY_WRITE_GUARD,
    LINK_TCP,
    LINK_USB,
    QUERY,
    SET,
    SETTINGS_RECORD_SIZE,
    SLOPE_FALLING,
    SLOPE_RISING,
    SLOT_COUNT,
    SWEEP_AUTO,
    SWEEP_NORMAL,
    fpga_tagged_length,
)
from .errors import DeviceError, NotConnectedError, QVError
from .generator import Generator
from .measurement_items import ALL_ITEMS_MASK, MEASUREMENT_ITEMS, to_physical
from .records import Capture, DmmReading, InstrumentInfo, Measurements
from .scales import (
    COUPLING_CODES,
    PROBE_FACTORS,
    interpolation_ratio,
    probe_factor,
    sample_interval,
    sample_to_volts,
    seconds_per_div,
    volts_per_step,
)
from .settings import ScopeSettings, query_settings

DEFAULT_POINTS = FRAME_LENGTH

# Any mode of dsoDeviceName and dsoDeviceSN other than the write guard reads.
_READ_MODE = 0
_SLOPE_CODES = {"rising": SLOPE_RISING, "falling": SLOPE_FALLING}


def _check_channel(channel: object) -> int:
    return _check_int("channel", channel, 1, 2)


def _text(buffer: ctypes.Array, length: Optional[int] = None) -> str:
    raw = buffer.raw if length is None else buffer.raw[:length]
    return raw.split(b"\0", 1)[0].decode("ascii", "replace")


def _ipv4(host: str) -> int:
    try:
        found = socket.getaddrinfo(host, None, socket.AF_INET, socket.SOCK_STREAM)
    except (socket.gaierror, UnicodeError) as error:
        raise QVError(f"cannot find the IPv4 address of {host!r}: {error}") from None
    return int.from_bytes(socket.inet_aton(found[0][4][0]), "big")


class Instrument:
    """One instrument in a slot of the hardware library.

    Open it with :meth:`usb` or :meth:`tcp`; use it as a context manager or
    call :meth:`close`. Calls on one instrument are serialised; different
    instruments may be used from different threads.
    """

    def __init__(self, slot: int, connection: str, target: Optional[tuple[str, int]] = None) -> None:
        # Use usb() or tcp(): they claim the slot and connect it.
        self._slot = slot
        self._connection = connection
        self._target = target
        self._lock = threading.RLock()
        self._closed = False
        self._generator: Optional[Generator] = None
        # QVGetLastError's answer after the latest call made through this object.
        self._last_error: tuple[int, str] = (0, "")
        # The settings as last read, kept for the volts of the next captures
        # until a change made through this object makes them stale.
        self._known_settings: Optional[ScopeSettings] = None
        self.probe_factors: dict[int, float] = dict(PROBE_FACTORS)

    # ------------------------------------------------------------ opening

    @classmethod
    def usb(cls, slot: int = 0) -> "Instrument":
        """Connects the instrument on USB that the library assigns to ``slot`` (0..31)."""
        slot = _check_int("slot", slot, 0, SLOT_COUNT - 1)
        library = _lib.hard()
        slots.claim(slot, "usb")
        try:
            library.dsoQVConnectType(slot, LINK_USB, SET)
            if library.dsoQVDeviceConnect(slot) != 1:
                raise NotConnectedError("dsoQVDeviceConnect", slot, "no instrument answers on USB", 0,
                                        *_lib.last_error(slot))
        except BaseException:
            slots.release(slot)
            raise
        return cls(slot, "usb")

    @classmethod
    def tcp(cls, host: str, port: int, slot: Optional[int] = None) -> "Instrument":
        """Connects an instrument over TCP. ``host`` is a name or a dotted IPv4 address.

        Without ``slot`` a free slot is chosen, counting down from 31.
        """
        if not isinstance(host, str) or not host:
            raise TypeError("host must be a non-empty string")
        port = _check_int("port", port, 1, 65535)
        if slot is not None:
            slot = _check_int("slot", slot, 0, SLOT_COUNT - 1)
        address = _ipv4(host)
        library = _lib.hard()
        slot = slots.claim_tcp(slot, (address, port))
        try:
            library.dsoQVConnectType(slot, LINK_TCP, SET)
            library.dsoQVSetNetinfo(slot, address, port)
            if library.dsoQVDeviceConnect(slot) != 1:
                raise NotConnectedError("dsoQVDeviceConnect", slot, f"no instrument answers at {host}:{port}", 0,
                                        *_lib.last_error(slot))
            slots.linked_tcp(slot, (address, port))
        except BaseException:
            slots.release(slot)
            raise
        return cls(slot, "tcp", (host, port))

    def close(self) -> None:
        """Gives the slot back. The instrument is left as it is."""
        with self._lock:
            if not self._closed:
                self._closed = True
                slots.release(self._slot)

    def __enter__(self) -> "Instrument":
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def __del__(self) -> None:
        try:
            self.close()
        except Exception:
            pass

    def __repr__(self) -> str:
        where = f"{self._target[0]}:{self._target[1]}" if self._target else "usb"
        state = " closed" if self._closed else ""
        return f"<qv.Instrument slot {self._slot} {where}{state}>"

    # ------------------------------------------------------------ plumbing

    @property
    def slot(self) -> int:
        return self._slot

    @property
    def connection(self) -> str:
        """"usb" or "tcp"."""
        return self._connection

    @property
    def closed(self) -> bool:
        return self._closed

    def _call(self, export: str, *arguments: object) -> object:
        if self._closed:
            raise QVError(f"slot {self._slot}: the instrument is closed")
        result = getattr(_lib.hard(), export)(self._slot, *arguments)
        # Read at once: the record lasts only until the next export on the slot.
        self._last_error = _lib.last_error(self._slot)
        return result

    def _fail(self, export: str, action: str, result: object = 0) -> DeviceError:
        """The error for the latest call, with the library's reason for it."""
        return DeviceError(export, self._slot, action, result, *self._last_error)

    def _expect(self, export: str, action: str, wanted: object, *arguments: object) -> object:
        with self._lock:
            result = self._call(export, *arguments)
        if result != wanted:
            raise self._fail(export, action, result)
        return result

    # ------------------------------------------------------------ identity

    @property
    def path(self) -> str:
        """The USB interface path ("" over TCP)."""
        if self._connection != "usb":
            return ""
        buffer = ctypes.create_string_buffer(512)
        with self._lock:
            self._call("dsoGetDevPath", buffer)
        return _text(buffer)

    @property
    def unique_id(self) -> str:
        """The microcontroller's unique id, 24 hexadecimal digits."""
        buffer = ctypes.create_string_buffer(25)
        self._expect("dsoGetSTMID", "cannot read the unique id", 12, buffer)
        return _text(buffer)

    @property
    def name(self) -> str:
        buffer = ctypes.create_string_buffer(60)
        self._expect("dsoDeviceName", "cannot read the device name", 1, buffer, _READ_MODE)
        return _text(buffer, 59)

    @name.setter
    def name(self, value: str) -> None:
        """Writes the device name; the instrument keeps only its first five characters."""
        data = _ascii("name", value, 20)
        self._expect("dsoDeviceName", "cannot write the device name", 1, data, IDENTITY_WRITE_GUARD)

    @property
    def serial(self) -> str:
        buffer = ctypes.create_string_buffer(33)
        self._expect("dsoDeviceSN", "cannot read the serial number", 1, buffer, _READ_MODE)
        return _text(buffer)

    @serial.setter
    def serial(self, value: str) -> None:
        data = _ascii("serial", value, 32)
        self._expect("dsoDeviceSN", "cannot write the serial number", 1, data, IDENTITY_WRITE_GUARD)

    @property
    def arm_version(self) -> str:
        buffer = ctypes.create_string_buffer(64)
        with self._lock:
            length = self._call("dsoGetArmVersion", buffer)
        if length <= 0:
            raise self._fail("dsoGetArmVersion", "cannot read the ARM version", length)
        return _text(buffer, length)

    @property
    def fpga_version(self) -> int:
        version = ctypes.c_int16(0)
        self._expect("dsoGetFPGAVersion", "cannot read the FPGA version", 1, ctypes.byref(version))
        return version.value

    def _capability(self, export: str, what: str) -> bool:
        with self._lock:
            result = self._call(export)
        if result not in (0, 1):
            raise self._fail(export, f"cannot ask whether the instrument {what}", result)
        return result == 1

    @property
    def automotive(self) -> bool:
        return self._capability("dsoIsAutomotive", "is the automotive variant")

    @property
    def has_generator(self) -> bool:
        return self._capability("ddsSDKExist", "has a signal generator")

    @property
    def sample_rate(self) -> float:
        """Samples per second of the library's cached settings."""
        with self._lock:
            return float(self._call("dsoGetSampleRate"))

    # ------------------------------------------------------------ scope settings

    def settings(self) -> ScopeSettings:
        """Reads every scope setting from the instrument (and refreshes the library's copy).

        Call it after changing settings on the instrument itself: captures
        reuse the settings last read until a change is made through this object.
        """
        record = (ctypes.c_uint8 * SETTINGS_RECORD_SIZE)()
        with self._lock:
            self._expect("dsoQVReadAllSet", "cannot read the scope settings", 1, record, QUERY)
            self._known_settings = query_settings(self._call, bytes(record))
            return self._known_settings

    def _set(self, export: str, what: str, expected: int, *arguments: object) -> int:
        # A set reads no reply: success returns the value stored, failure 0. So
        # a 0 is a failure only when the stored value would not be 0 itself.
        with self._lock:
            self._known_settings = None
            result = int(self._call(export, *arguments))
        if result == 0 and expected != 0:
            raise self._fail(export, f"cannot set {what}", result)
        return result

    def set_channel(
        self,
        channel: int,
        *,
        enabled: Optional[bool] = None,
        volts_div_index: Optional[int] = None,
        position: Optional[int] = None,
        coupling: Optional[str] = None,
        probe: Optional[int] = None,
        bandwidth_limit: Optional[bool] = None,
    ) -> None:
        """Changes the given settings of ``channel`` (1 or 2).

        ``volts_div_index`` 0..255 (0 = 10 mV/div, 10 = 20 V/div); ``position``
        0..255 on the sample scale (0 V at sample 255 - position; the
        instrument rounds it to its own 0..200 steps); ``coupling`` "ac",
        "dc" or "gnd"; ``probe`` the instrument's probe code 0..255.
        """
        ch = _check_channel(channel) - 1
        if coupling is not None and coupling not in COUPLING_CODES:
            raise ValueError(f"coupling must be one of {sorted(COUPLING_CODES)}: {coupling!r}")
        if volts_div_index is not None:
            volts_div_index = _check_int("volts_div_index", volts_div_index, 0, 255)
        if position is not None:
            position = _check_int("position", position, 0, 255)
        if probe is not None:
            probe = _check_int("probe", probe, 0, 255)
        if enabled is not None:
            self._set("dsoQVSetCHOnOff", f"channel {channel} on/off", int(bool(enabled)), int(bool(enabled)), ch, SET)
        if coupling is not None:
            code = COUPLING_CODES[coupling]
            self._set("dsoQVSetCHCouple", f"channel {channel} coupling", code, code, ch, SET)
        if probe is not None:
            self._set("dsoQVSetCHProbe", f"channel {channel} probe", probe, probe, ch, SET)
        if bandwidth_limit is not None:
            on = int(bool(bandwidth_limit))
            self._set("dsoQVSetCHBWLimit", f"channel {channel} bandwidth limit", on, on, ch, SET)
        if volts_div_index is not None:
            self._set("dsoQVSetCHVolt", f"channel {channel} volts/div", volts_div_index, volts_div_index, ch, SET)
        if position is not None:
            # Position 0 is stored as 0; every other position as at least 1.
            self._set("dsoQVSetCHPos", f"channel {channel} position", position, position, ch, SET)

    def set_timebase(self, time_div_index: int) -> None:
        """Time/div index: 0 = 5 ns, 7 = 1 us, 1-2-5 steps."""
        index = _check_int("time_div_index", time_div_index, 0, 255)
        self._set("dsoQVSetTimeDiv", "the time base", index, index, SET)

    def set_trigger(
        self,
        *,
        source: Optional[int] = None,
        slope: Optional[str] = None,
        level: Optional[int] = None,
        position: Optional[int] = None,
        sweep: Optional[int] = None,
    ) -> None:
        """Trigger settings: ``source`` channel 1 or 2, ``slope`` "rising" or
        "falling", ``level`` 0..255 on the sample scale (samples are compared
        with 255 - level), ``position`` in hundredths of the frame (50 =
        middle, -21845..21845), ``sweep`` constants.SWEEP_AUTO (0) or
        constants.SWEEP_NORMAL (1)."""
        if source is not None:
            src = _check_channel(source) - 1
            self._set("dsoQVSetTriggerSource", "the trigger source", src, src, SET)
        if slope is not None:
            if slope not in _SLOPE_CODES:
                raise ValueError(f"slope must be 'rising' or 'falling': {slope!r}")
            code = _SLOPE_CODES[slope]
            self._set("dsoQVSetTriggerSlope", "the trigger slope", code, code, SET)
        if level is not None:
            level = _check_int("level", level, 0, 255)
            # The instrument's 0..200 scale cannot store level 1..2 exactly; only 0 stays 0.
            self._set("dsoQVSetTriggerVPos", "the trigger level", level, level, SET)
        if position is not None:
            position = _check_int("position", position, -21845, 21845)
            self._set("dsoQVSetTriggerHPos", "the trigger position", position, position, SET)
        if sweep is not None:
            sweep = _check_int("sweep", sweep, SWEEP_AUTO, SWEEP_NORMAL)
            self._set("dsoQVSetTriggerSweep", "the trigger sweep", sweep, sweep, SET)

    def run(self, running: bool = True) -> None:
        """Starts (or, with False, stops) the acquisition."""
        on = int(bool(running))
        self._set("dsoQVSetRunStop", "run/stop", on, on, SET)

    def stop(self) -> None:
        self.run(False)

    def autoset(self) -> None:
        """Starts the instrument's autoset; the next setting waits until it is done."""
        self._known_settings = None
        self._expect("dsoQVScopeAutoSet", "cannot start the autoset", 1)

    # ------------------------------------------------------------ acquisition

    def capture(
        self,
        channels: Union[None, int, Iterable[int]] = None,
        frames: int = 1,
        points: int = DEFAULT_POINTS,
    ) -> Capture:
        """Reads ``frames`` frames and converts them to volts.

        ``channels``: None keeps the channels that are on; 1, 2 or (1, 2)
        switches exactly those on. ``points`` is the record length at the
        fast time bases that the library interpolates (21 .. 73727 - ratio);
        slower time bases always give the frame's 1200 points. ``t`` puts 0
        at the trigger position; the points are 1/100 of a division apart.

        The settings behind the conversion are read from the instrument at the
        first capture and again after any change made through this object, so
        a loop of captures costs no more traffic than the frames themselves
        (the library reads frames with its own copy of the settings too).
        """
        frames = _check_int("frames", frames, 1, 1_000_000)
        points = _check_int("points", points, 1, 73727)
        wanted = self._channel_set(channels)
        with self._lock:
            settings = self._known_settings or self.settings()
            if wanted is not None:
                for number in (1, 2):
                    on = number in wanted
                    if settings.channel(number).enabled != on:
                        self.set_channel(number, enabled=on)
                settings = self._known_settings or self.settings()
            enabled = settings.enabled_channels
            if not enabled:
                raise QVError(f"slot {self._slot}: no channel is on")
            length = self._record_length(settings, points)
            capacity = max(length, FRAME_LENGTH)
            raw = {n: np.zeros((frames, capacity), dtype=np.int16) for n in enabled}
            for k in range(frames):
                pointers = [
                    raw[n][k].ctypes.data_as(_lib.P_I16) if n in raw else None for n in (1, 2)
                ]
                result = self._call("dsoQVGetSourceData", pointers[0], pointers[1], length)
                if result != 1:
                    raise self._fail("dsoQVGetSourceData", f"cannot read frame {k + 1} of {frames}", result)
        raw = {n: (a[:, :length] if frames > 1 else a[0, :length]) for n, a in raw.items()}
        volts = {n: self._to_volts(settings, n, a) for n, a in raw.items()}
        interval = sample_interval(seconds_per_div(settings.time_div_index))
        t = (np.arange(length) - settings.trigger_position * length) * interval
        return Capture(t, volts.get(1), volts.get(2), raw, settings, interval)

    @staticmethod
    def _channel_set(channels: Union[None, int, Iterable[int]]) -> Optional[frozenset[int]]:
        if channels is None:
            return None
        if isinstance(channels, (int, np.integer)) and not isinstance(channels, bool):
            return frozenset({_check_channel(channels)})
        chosen = frozenset(_check_channel(c) for c in channels)
        if not chosen:
            raise ValueError("channels must name channel 1, 2 or both")
        return chosen

    @staticmethod
    def _record_length(settings: ScopeSettings, points: int) -> int:
        enabled = settings.enabled_channels
        ratio = interpolation_ratio(settings.time_div_index, len(enabled))
        trigger_on = settings.trigger_source in enabled
        if ratio > 1 and trigger_on:
            if not 21 <= points <= 73727 - ratio:
                raise ValueError(f"points must lie in 21..{73727 - ratio} at this time base: {points}")
            return points
        return FRAME_LENGTH

    def probe_factor(self, code: int) -> float:
        return probe_factor(code, self.probe_factors)

    def _to_volts(self, settings: ScopeSettings, channel: int, samples: np.ndarray) -> np.ndarray:
        ch = settings.channel(channel)
        return sample_to_volts(samples, ch.volts_div_index, ch.position, self.probe_factor(ch.probe))

    def measure(self, channels: Union[None, int, Iterable[int]] = None) -> dict[int, Measurements]:
        """Reads one frame and returns the 13 measurements of each channel that is on.

        ``channels`` as for :meth:`capture`. Voltages include the probe factor.
        """
        wanted = self._channel_set(channels)
        with self._lock:
            for number in sorted(wanted or (1, 2)):
                self._call("dsoQVSetMeasureItem", number - 1, ALL_ITEMS_MASK)
            frame = self.capture(channels)
            row_length = len(MEASUREMENT_ITEMS)
            table = (ctypes.c_double * (2 * row_length))()
            self._call("dsoQVGetGetMeasure", table)
        results = {}
        for number in frame.channels:
            row = table[row_length * (number - 1) : row_length * number]
            ch = frame.settings.channel(number)
            factor = self.probe_factor(ch.probe)
            values = to_physical(row, volts_per_step(ch.volts_div_index, factor), factor)
            results[number] = Measurements(**values)
        return results

    # ------------------------------------------------------------ multimeter

    def dmm(self, function: Optional[int] = None) -> DmmReading:
        """One multimeter reading; with ``function`` (a ``constants.DMM_*`` code, 0..255) that
        function is selected first."""
        if function is not None:
            function = _check_int("function", function, 0, 255)
            self._expect("dsoSetDMMType", f"cannot select multimeter function {function}", 1, function)
        value = ctypes.c_double(0)
        current = ctypes.c_int16(0)
        over = ctypes.c_int16(0)
        self._expect(
            "dsoGetDMMData", "cannot read the multimeter", 1, ctypes.byref(value), ctypes.byref(current),
            ctypes.byref(over)
        )
        return DmmReading(value.value, current.value, over.value != 0)

    # ------------------------------------------------------------ generator

    @property
    def generator(self) -> "Generator":
        if self._generator is None:
            self._generator = Generator(self)
        return self._generator

    # ------------------------------------------------------------ FPGA update

    def fpga_update(
        self,
        path: Union[str, os.PathLike],
        progress: Optional[Callable[[float], None]] = None,
    ) -> int:
        """Sends an FPGA bitstream file and returns the FPGA version read afterwards.

        The library sends the whole file in one blocking call (about 3 s plus
        one transfer per 48 bytes). ``progress(fraction)`` is called on this
        thread while it runs, with an estimate from the time elapsed that
        never goes backwards and stays below 1.0; 1.0 comes once the last
        packet has been sent.
        """
        with open(path, "rb") as file:
            data = file.read(1 << 20)
        if not data:
            raise ValueError(f"{os.fspath(path)!r} is empty")
        if len(data) >= 1 << 20:
            raise ValueError(f"{os.fspath(path)!r} is too large for an FPGA bitstream (1 MiB or more)")
        if self._closed:
            raise QVError(f"slot {self._slot}: the instrument is closed")
        buffer = (ctypes.c_uint8 * len(data)).from_buffer_copy(data)
        outcome: dict[str, object] = {}

        def send() -> None:
            try:
                outcome["result"] = _lib.hard().dsoUpdateFPGA(self._slot, buffer, fpga_tagged_length(len(data)))
                # On the thread that made the call, as the record asks.
                outcome["last_error"] = _lib.last_error(self._slot)
            except BaseException as error:  # reported on the caller's thread
                outcome["error"] = error

        packets = (len(data) + 47) // 48
        per_packet = 0.017 if self._connection == "tcp" else 0.002
        estimate = 3.0 + packets * per_packet
        callback_error: Optional[BaseException] = None
        with self._lock:
            worker = threading.Thread(target=send, name=f"qv-fpga-update-{self._slot}", daemon=True)
            start = time.monotonic()
            worker.start()
            shown = 0.0
            while worker.is_alive():
                worker.join(0.1)
                if progress is not None and callback_error is None and worker.is_alive():
                    shown = max(shown, min(0.99, (time.monotonic() - start) / estimate))
                    try:
                        progress(shown)
                    except BaseException as error:
                        # The send cannot be interrupted; let it finish first.
                        callback_error = error
        if "error" in outcome:
            raise outcome["error"]  # type: ignore[misc]
        if outcome.get("result") != 1:
            self._last_error = outcome.get("last_error", (0, ""))  # type: ignore[assignment]
            raise self._fail("dsoUpdateFPGA", f"cannot send the FPGA bitstream ({len(data)} bytes)",
                             outcome.get("result"))
        if callback_error is not None:
            raise callback_error
        if progress is not None:
            progress(1.0)
        return self.fpga_version


def instruments() -> list[InstrumentInfo]:
    """The instruments on USB, by slot: slots 0, 1, 2 ... are tried until one finds none.

    Slots open over TCP in this process are skipped; slots open over USB are
    listed without traffic, so their instruments may be in use meanwhile.
    """
    library = _lib.hard()
    found = []
    for slot in range(SLOT_COUNT):
        kind = slots.kind(slot)
        if kind == "tcp":
            continue
        if kind is None:
            library.dsoQVConnectType(slot, LINK_USB, SET)
            if library.dsoQVDeviceConnect(slot) != 1:
                break
        path = ctypes.create_string_buffer(512)
        library.dsoGetDevPath(slot, path)
        found.append(InstrumentInfo(slot, _text(path)))
    return found


def _ascii(what: str, value: str, limit: int) -> bytes:
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a string")
    try:
        data = value.encode("ascii")
    except UnicodeEncodeError:
        raise ValueError(f"{what} must be ASCII: {value!r}") from None
    if b"\0" in data or len(data) > limit:
        raise ValueError(f"{what} must hold at most {limit} characters and no NUL: {value!r}")
    return data

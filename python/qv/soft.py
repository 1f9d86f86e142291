# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The waveform-processing library over numpy arrays.

Each function sizes the output buffers itself and returns new arrays; inputs
are converted to the library's sample types (unsigned 16-bit codes for the
interpolation and trigger functions, signed 16-bit for math and pass/fail).
Functions that take a :class:`CaptureControl` fill in its record length from
the samples given.
"""

from __future__ import annotations

import ctypes
import math
from typing import Optional, Sequence, Union

import numpy as np

from . import _lib
from ._lib import CaptureControl

__all__ = [
    "CaptureControl",
    "WINDOW",
    "control",
    "insert_factor",
    "sin_table",
    "interpolate_step",
    "interpolate_line",
    "interpolate_sin",
    "interpolate",
    "find_trigger",
    "find_trigger_shake",
    "trigger_copy",
    "channel_positions",
    "channel_positions_for",
    "insert",
    "merge_alternate",
    "merge_alternate4",
    "trace_point",
    "trace_point_index",
    "knob_scale",
    "sample_rate",
    "fft_sample_rate",
    "mini_scope_fft_sample_rate",
    "math_operate",
    "min_max",
    "fft_source",
    "pass_fail_mask",
    "pass_fail",
    "adjust_square_wave",
]

WINDOW = 73728  # points of the interpolation window
_LINE_EXTRA = 39760  # points the linear interpolation adds at the fast time bases
_COPY_EXTRA = 72528  # samples past the record that a window cut may read
_MAX_TABLE_ROWS = WINDOW

ArrayLike = Union[Sequence[int], np.ndarray]


def control(
    record_length: int = 0,
    *,
    time_base: int = 0,
    channel_mask: int = 0b11,
    trigger_source: int = 0,
    trigger_percent: int = 50,
    trigger_level: int = 128,
    trigger_slope: int = 0,
    position_only: bool = False,
) -> CaptureControl:
    """A :class:`CaptureControl` (the record length is filled in by the functions that take samples)."""
    for name, value, high in (
        ("record_length", record_length, 0xFFFFFFFF),
        ("time_base", time_base, 0xFFFF),
        ("channel_mask", channel_mask, 0xFFFF),
        ("trigger_source", trigger_source, 0xFFFF),
        ("trigger_percent", trigger_percent, 100),
        ("trigger_level", trigger_level, 0xFFFF),
    ):
        _check_int(name, value, 0, high)
    _check_int("trigger_slope", trigger_slope, -32768, 32767)
    return CaptureControl(
        channelMask=channel_mask,
        timeBase=time_base,
        triggerSource=trigger_source,
        triggerPosPercent=trigger_percent,
        triggerLevel=trigger_level,
        triggerSlope=trigger_slope,
        recordLength=record_length,
        positionOnly=1 if position_only else 0,
    )


def _check_int(name: str, value: object, low: int, high: int) -> int:
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    if not low <= int(value) <= high:
        raise ValueError(f"{name} must lie in {low}..{high}: {value}")
    return int(value)


def _factor(x: float) -> float:
    x = float(x)
    if not math.isfinite(x) or x <= 0:
        raise ValueError(f"the interpolation factor must be a positive finite number: {x}")
    return x


def _u16(samples: ArrayLike, name: str = "samples") -> np.ndarray:
    array = np.asarray(samples)
    if array.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional, not shape {array.shape}")
    if array.size and (array.min() < 0 or array.max() > 0xFFFF):
        raise ValueError(f"{name} must lie in 0..65535")
    return np.ascontiguousarray(array, dtype=np.uint16)


def _i16(samples: ArrayLike, name: str = "samples") -> np.ndarray:
    array = np.asarray(samples)
    if array.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional, not shape {array.shape}")
    if array.size and (array.min() < -32768 or array.max() > 32767):
        raise ValueError(f"{name} must lie in -32768..32767")
    return np.ascontiguousarray(array, dtype=np.int16)


def _ptr(array: np.ndarray, kind):  # type: ignore[no-untyped-def]
    return array.ctypes.data_as(kind)


def _with_length(ctl: Optional[CaptureControl], length: int) -> CaptureControl:
    copy = CaptureControl() if ctl is None else CaptureControl.from_buffer_copy(ctl)
    copy.recordLength = length
    return copy


def _written_length(run, size: int) -> int:  # type: ignore[no-untyped-def]
    """How many leading points a call writes, found by running it over two different fills."""
    low = np.zeros(size, dtype=np.uint16)
    high = np.full(size, 0xFFFF, dtype=np.uint16)
    run(low)
    run(high)
    differ = np.nonzero(low != high)[0]
    return int(differ[0]) if differ.size else size


# ---------------------------------------------------------------- interpolation


def insert_factor(time_base: int, channel_mask: int = 0b11) -> float:
    """The interpolation factor of a time base index for the channels in ``channel_mask``."""
    return float(
        _lib.soft().dsoSFGetInsertNum(_check_int("time_base", time_base, 0, 0xFFFF), 0,
                                      _check_int("channel_mask", channel_mask, 0, 0xFFFF))
    )


def sin_table(x: float) -> np.ndarray:
    """The sin(x)/x tap table for factor ``x``: shape (ceil(x) - 1, 21)."""
    x = _factor(x)
    rows = math.ceil(x) - 1
    if rows > _MAX_TABLE_ROWS:
        raise ValueError(f"factor {x} needs more table rows than the window has points")
    table = np.zeros((max(rows, 0), 21), dtype=np.float64)
    if rows > 0:
        _lib.soft().dsoSFCalSinSheet(x, _ptr(table, _lib.P_F64))
    return table


def interpolate_step(src: ArrayLike, x: float, ctl: Optional[CaptureControl] = None) -> np.ndarray:
    """Sample-and-hold interpolation by ``x``; the window follows ``ctl.triggerPosPercent``."""
    data = _u16(src, "src")
    x = _factor(x)
    c = _with_length(ctl, data.size)
    library = _lib.soft()
    if data.size * x + 1 < WINDOW:
        out = np.zeros(WINDOW, dtype=np.uint16)
        library.dsoSFInsertDataStep(_ptr(data, _lib.P_U16), _ptr(out, _lib.P_U16), x, ctypes.byref(c))
        return out[: math.ceil(data.size * x)].copy()
    runs = []

    def run(out: np.ndarray) -> None:
        library.dsoSFInsertDataStep(_ptr(data, _lib.P_U16), _ptr(out, _lib.P_U16), x, ctypes.byref(c))
        runs.append(out)

    length = _written_length(run, WINDOW)
    return runs[0][:length].copy()


def interpolate_line(src: ArrayLike, x: float, ctl: Optional[CaptureControl] = None) -> np.ndarray:
    """Linear interpolation by ``x`` around the trigger sample (see the library's rules).

    The result holds L points for time bases above 4, else L + 39760.
    """
    data = _u16(src, "src")
    x = _factor(x)
    c = _with_length(ctl, data.size)
    size = data.size if c.timeBase > 4 else data.size + _LINE_EXTRA
    out = np.zeros(max(size, 1), dtype=np.uint16)
    _lib.soft().dsoSFInsertDataLine(_ptr(data, _lib.P_U16), _ptr(out, _lib.P_U16), x, ctypes.byref(c))
    return out[:size].copy()


def interpolate_sin(
    src: ArrayLike, x: float, ctl: Optional[CaptureControl] = None, table: Optional[np.ndarray] = None
) -> np.ndarray:
    """21-tap sin(x)/x interpolation by ``x`` (the table is built when not given)."""
    data = _u16(src, "src")
    x = _factor(x)
    if data.size == 0:
        return np.zeros(0, dtype=np.uint16)
    taps = sin_table(x) if table is None else np.ascontiguousarray(table, dtype=np.float64)
    if taps.size < (math.ceil(x) - 1) * 21:
        raise ValueError(f"the table holds {taps.size} values, {(math.ceil(x) - 1) * 21} needed for factor {x}")
    c = _with_length(ctl, data.size)
    library = _lib.soft()

    def run(out: np.ndarray) -> None:
        library.dsoSFInsertDataSin(_ptr(data, _lib.P_U16), _ptr(out, _lib.P_U16), ctypes.byref(c), x,
                                   _ptr(taps, _lib.P_F64) if taps.size else None)

    if data.size * x + 1 < WINDOW:
        out = np.zeros(WINDOW, dtype=np.uint16)
        run(out)
        return out[: max(0, math.trunc((data.size - 20) * x))].copy()
    buffers: list[np.ndarray] = []

    def keep(out: np.ndarray) -> None:
        run(out)
        buffers.append(out)

    length = _written_length(keep, WINDOW)
    return buffers[0][:length].copy()


def interpolate(src: ArrayLike, ctl: CaptureControl, method: int = 2) -> np.ndarray:
    """Interpolates with the factor of ``ctl``'s time base: method 0 step, 1 linear, 2 sin(x)/x."""
    c = _with_length(ctl, len(src))
    x = insert_factor(c.timeBase, c.channelMask)
    if method == 0:
        return interpolate_step(src, x, c)
    if method == 1:
        return interpolate_line(src, x, c)
    if method == 2:
        return interpolate_sin(src, x, c)
    raise ValueError(f"method must be 0 (step), 1 (linear) or 2 (sin(x)/x): {method}")


# ---------------------------------------------------------------- software trigger


def find_trigger(samples: ArrayLike, x: float, ctl: CaptureControl, record_length: int) -> int:
    """Start index of the ``record_length``-point window that carries the trigger crossing of
    ``samples`` (interpolated by ``x``) at ``ctl.triggerPosPercent``."""
    x = _factor(x)
    record_length = _check_int("record_length", record_length, 0, 0xFFFFFFFF)
    data = _u16(samples)
    # Never read past what the caller gave: pad to the whole window.
    padded = np.zeros(max(WINDOW, data.size), dtype=np.uint16)
    padded[: data.size] = data
    c = _with_length(ctl, record_length)
    return int(_lib.soft().dsoSFFindTrigger(_ptr(padded, _lib.P_U16), None, ctypes.byref(c), x))


def find_trigger_shake(record: ArrayLike, ctl: CaptureControl) -> int:
    """The trigger correction searched within 15 samples of the trigger position of a raw record."""
    data = _u16(record, "record")
    c = _with_length(ctl, data.size)
    return int(_lib.soft().dsoSFFindTriggerShake(_ptr(data, _lib.P_U16), ctypes.byref(c)))


def trigger_copy(src: ArrayLike, position: int, ctl: CaptureControl, record_length: int) -> np.ndarray:
    """Cuts the ``record_length``-point window around ``src[position]`` (points outside ``src`` are 0)."""
    record_length = _check_int("record_length", record_length, 0, 0xFFFFFFF)
    position = _check_int("position", position, -(1 << 31), (1 << 31) - 1)
    data = _u16(src, "src")
    padded = np.zeros(record_length + _COPY_EXTRA, dtype=np.uint16)
    count = min(data.size, padded.size)
    padded[:count] = data[:count]
    out = np.zeros(max(record_length, 1), dtype=np.uint16)
    c = _with_length(ctl, record_length)
    _lib.soft().dsoSFFindTriggerCopy(_ptr(padded, _lib.P_U16), _ptr(out, _lib.P_U16), ctypes.byref(c), position)
    return out[:record_length].copy()


# ---------------------------------------------------------------- channel alignment


def _positions(positions: ArrayLike) -> np.ndarray:
    array = np.array(positions, dtype=np.int64)
    if array.shape != (4,):
        raise ValueError(f"positions holds 4 entries, not shape {array.shape}")
    return np.ascontiguousarray(array.astype(np.int32))


def channel_positions(time_base: int, reference: int, positions: ArrayLike, model: int) -> np.ndarray:
    """The four channel window positions derived from ``positions[reference]`` (a new array)."""
    p = _positions(positions)
    _lib.soft().dsoGetSoftTriggerPos(
        _check_int("time_base", time_base, 0, 0xFFFFFFFF), _check_int("reference", reference, 0, 0xFFFFFFFF),
        _ptr(p, _lib.P_I32), _check_int("model", model, 0, 0xFFFFFFFF))
    return p


def channel_positions_for(ctl: CaptureControl, positions: ArrayLike, model: int) -> np.ndarray:
    """As :func:`channel_positions`, with time base, reference and channels taken from ``ctl``."""
    p = _positions(positions)
    _lib.soft().dsoGetSoftTriggerPosNew(ctypes.byref(ctl), _ptr(p, _lib.P_I32),
                                        _check_int("model", model, 0, 0xFFFFFFFF))
    return p


def insert(
    src: ArrayLike, ctl: CaptureControl, method: int, channel: int, positions: ArrayLike = (0, 0, 0, 0)
) -> tuple[Optional[np.ndarray], np.ndarray]:
    """One-call pipeline for one channel's record: returns (window, positions).

    The window is None when the library leaves it unwritten (the trigger
    source channel itself, ``ctl.positionOnly``, or a channel above 3). Call
    it for the trigger source first and pass the positions it returns on.
    """
    data = _u16(src, "src")
    method = _check_int("method", method, 0, 0xFFFF)
    channel = _check_int("channel", channel, 0, 0xFFFF)
    p = _positions(positions)
    c = _with_length(ctl, data.size)
    library = _lib.soft()
    outputs = []
    for fill in (0, 0xFFFF):
        out = np.full(max(data.size, 1), fill, dtype=np.uint16)
        moved = p.copy()
        library.dsoSFInsert(_ptr(data, _lib.P_U16), _ptr(out, _lib.P_U16), ctypes.byref(c), method, channel,
                            _ptr(moved, _lib.P_I32))
        outputs.append((out[: data.size], moved))
    # The library leaves the window unwritten in some cases: two runs over
    # different fills tell them apart without repeating its rules here.
    (first, moved), (second, _) = outputs
    if data.size == 0 or not np.array_equal(first, second):
        return None, moved
    return first.copy(), moved


# ---------------------------------------------------------------- alternate sampling


def merge_alternate(first: ArrayLike, second: ArrayLike, trigger_percent: int) -> np.ndarray:
    """Merges two alternately sampled records of equal length."""
    a, b = _u16(first, "first"), _u16(second, "second")
    if a.size != b.size:
        raise ValueError(f"records differ in length: {a.size} and {b.size}")
    out = np.zeros(max(a.size, 1), dtype=np.uint16)
    _lib.soft().dsoSFProcessALTData(_ptr(out, _lib.P_U16), _ptr(a, _lib.P_U16), _ptr(b, _lib.P_U16), a.size,
                                    _check_int("trigger_percent", trigger_percent, 0, 0xFFFF), 0)
    return out[: a.size].copy()


def merge_alternate4(records: Sequence[ArrayLike], trigger_percent: int) -> np.ndarray:
    """Merges four alternately sampled records of equal length."""
    if len(records) != 4:
        raise ValueError("four records are needed")
    r = [_u16(x, f"record {i + 1}") for i, x in enumerate(records)]
    if len({x.size for x in r}) != 1:
        raise ValueError("records differ in length")
    out = np.zeros(max(r[0].size, 1), dtype=np.uint16)
    _lib.soft().dsoSFProcessALTData4CH(_ptr(out, _lib.P_U16), *(_ptr(x, _lib.P_U16) for x in r), r[0].size,
                                       _check_int("trigger_percent", trigger_percent, 0, 0xFFFF), 0)
    return out[: r[0].size].copy()


# ---------------------------------------------------------------- screen mapping and rates


def trace_point(rect: tuple[int, int, int, int], x: int, offset: int, value: int) -> tuple[int, int]:
    """Screen point (x, y) of a sample in ``rect`` = (left, top, right, bottom)."""
    point = _lib.soft().QVGetTracePoint(_lib.QVRect(*rect), x, 0, _check_int("offset", offset, -32768, 32767),
                                        _check_int("value", value, 0, 0xFFFF))
    return point.x, point.y


def trace_point_index(rect: tuple[int, int, int, int], point: tuple[int, int], shown: int, length: int,
                      percent: int) -> int:
    """Sample index under a screen point."""
    return int(_lib.soft().QVGetTracePointIndex(
        _lib.QVRect(*rect), _lib.QVPoint(*point), _check_int("shown", shown, 0, 0xFFFFFFFF),
        _check_int("length", length, 0, 0xFFFFFFFF), _check_int("percent", percent, 0, 0xFFFF)))


def knob_scale(x: int, y: int) -> int:
    """Position 0..100 of a point on the scale knob."""
    return int(_lib.soft().QVPosConvertToScale(x, y))


def sample_rate(time_base: int, channel_mask: int, channel: int) -> int:
    """Samples per second of ``channel`` (0 or 1) at a time base index."""
    return int(_lib.soft().dsoSFGetSampleRate(_check_int("time_base", time_base, 0, 0xFFFF), 0,
                                              _check_int("channel_mask", channel_mask, 0, 0xFFFF),
                                              _check_int("channel", channel, 0, 0xFFFF)))


def fft_sample_rate(time_per_div: float) -> float:
    return float(_lib.soft().dsoSFGetFFTSa(float(time_per_div)))


def mini_scope_fft_sample_rate(time_base: int, divisor: int, mode: int) -> float:
    return float(_lib.soft().dsoSFGetMiniScopeFFTSa(_check_int("time_base", time_base, 0, 0xFFFF),
                                                    _check_int("divisor", divisor, 0, 0xFFFF),
                                                    _check_int("mode", mode, 0, 0xFFFF)))


# ---------------------------------------------------------------- channel data


MATH_ADD, MATH_SUBTRACT, MATH_MULTIPLY, MATH_DIVIDE = 0, 1, 2, 3


def math_operate(op: int, a: ArrayLike, b: ArrayLike) -> np.ndarray:
    """Channel math on signed samples: 0 a + b, 1 a - b, 2 a * b / 10, 3 a / b."""
    op = _check_int("op", op, 0, 3)
    x, y = _i16(a, "a"), _i16(b, "b")
    if x.size != y.size:
        raise ValueError(f"a and b differ in length: {x.size} and {y.size}")
    out = np.zeros(max(x.size, 1), dtype=np.int16)
    _lib.soft().dsoSFMathOperate(op, _ptr(x, _lib.P_I16), _ptr(y, _lib.P_I16), _ptr(out, _lib.P_I16), x.size)
    return out[: x.size].copy()


def min_max(samples: ArrayLike, group: int, size: int) -> np.ndarray:
    """Min/max decimation: ``size`` values, a (min, max) pair in order of occurrence per ``group`` samples.

    Entries the library leaves unwritten (groups past the end) are dropped.
    """
    data = _u16(samples)
    group = _check_int("group", group, 1, 0xFFFFFFFF)
    size = _check_int("size", size, 0, 1 << 28)
    library = _lib.soft()
    buffers: list[np.ndarray] = []

    def run(out: np.ndarray) -> None:
        library.dsoSFChooseData(_ptr(data, _lib.P_U16), data.size, group, _ptr(out, _lib.P_U16), size)
        buffers.append(out)

    if size == 0:
        return np.zeros(0, dtype=np.uint16)
    length = _written_length(run, size)
    return buffers[0][:length].copy()


def fft_source(samples: ArrayLike, centre: int) -> np.ndarray:
    """The 600 samples around ``centre`` for an FFT."""
    data = _u16(samples)
    centre = _check_int("centre", centre, 300, 0xFFFFFFFF)
    if data.size < centre + 300:
        raise ValueError(f"samples hold {data.size} values, {centre + 300} needed around centre {centre}")
    out = np.zeros(600, dtype=np.uint16)
    _lib.soft().dsoSFGetFFTSrcData(_ptr(data, _lib.P_U16), centre, _ptr(out, _lib.P_U16))
    return out


def pass_fail_mask(samples: ArrayLike, h_tolerance: float, v_tolerance: float) -> np.ndarray:
    """Pass/fail mask of a reference record: shape (count, 2), columns upper and lower limit."""
    data = _i16(samples)
    mask = np.zeros((max(data.size, 1), 2), dtype=np.int16)
    _lib.soft().dsoSFCalPassFailData(_ptr(data, _lib.P_I16), data.size, _ptr(mask, _lib.P_I16),
                                     float(h_tolerance), float(v_tolerance))
    return mask[: data.size].copy()


def pass_fail(mask: np.ndarray, samples: ArrayLike) -> bool:
    """True when every sample lies within its pair of limits in ``mask``."""
    data = _i16(samples)
    limits = np.ascontiguousarray(mask, dtype=np.int16)
    if limits.shape != (data.size, 2):
        raise ValueError(f"mask must have shape ({data.size}, 2), not {limits.shape}")
    return _lib.soft().dsoSFPassFail(_ptr(limits, _lib.P_I16), _ptr(data, _lib.P_I16), data.size) == 1


def adjust_square_wave(samples: ArrayLike) -> np.ndarray:
    """A copy of ``samples`` with each clean square-wave step turned into a two-point ramp."""
    data = _u16(samples).copy()
    if data.size:
        _lib.soft().dsoAdjustSquareWave(_ptr(data, _lib.P_U16), data.size)
    return data

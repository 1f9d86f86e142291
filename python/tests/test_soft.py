# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""qv.soft: the waveform-processing library over numpy arrays, checked against numpy."""

from __future__ import annotations

import math

import numpy as np
import pytest

from qv import soft


def sine(length: int, period: float, amplitude: float = 100.0, centre: float = 128.0) -> np.ndarray:
    return np.trunc(centre + amplitude * np.sin(2 * np.pi * np.arange(length) / period)).astype(np.uint16)


# ---------------------------------------------------------------- interpolation


@pytest.mark.parametrize(
    "time_base, mask, factor",
    [(0, 0b01, 125.0), (0, 0b11, 250.0), (3, 0b01, 12.5), (6, 0b11, 2.5), (7, 0b01, 1.0), (20, 0b11, 1.0)],
)
def test_insert_factor(time_base, mask, factor) -> None:
    assert soft.insert_factor(time_base, mask) == factor


def test_sin_table_matches_the_formula() -> None:
    x = 2.5
    table = soft.sin_table(x)
    assert table.shape == (2, 21)
    k = np.arange(1, 3)[:, None]
    j = np.arange(-10, 11)[None, :]
    np.testing.assert_allclose(table, np.sinc(k / x - j), rtol=1e-12, atol=1e-15)
    assert soft.sin_table(1.0).shape == (0, 21)


@pytest.mark.parametrize("x, length", [(2.0, 6), (2.5, 8), (0.5, 2)])
def test_step_interpolation_of_a_whole_record(x, length) -> None:
    out = soft.interpolate_step([10, 20, 30], x)
    assert out.dtype == np.uint16 and len(out) == length
    assert out[0] == 10 and out[-1] == 30 and np.all(np.diff(out.astype(int)) >= 0)
    np.testing.assert_array_equal(soft.interpolate_step([10, 20, 30], 2.0), np.repeat([10, 20, 30], 2))


def test_sin_interpolation_keeps_the_samples_and_follows_a_slow_sine() -> None:
    src = sine(200, 40.0)
    x = 4.0
    out = soft.interpolate_sin(src, x)
    assert len(out) == math.trunc((len(src) - 20) * x)
    # src[10 .. L - 11] sit every x points.
    np.testing.assert_array_equal(out[:: int(x)][: len(src) - 20], src[10 : len(src) - 10])
    exact = 128 + 100 * np.sin(2 * np.pi * (10 + np.arange(len(out)) / x) / 40.0)
    # The 21-tap kernel is not windowed: a few codes of ripple, while a point
    # placed one sample off would be some 15 codes away.
    assert np.max(np.abs(out.astype(float) - exact)) < 6


def test_long_records_fill_the_window() -> None:
    src = sine(1200, 300.0)
    ctl = soft.control(trigger_percent=50)
    for out in (soft.interpolate_step(src, 125.0, ctl), soft.interpolate_sin(src, 125.0, ctl)):
        assert 70000 < len(out) <= soft.WINDOW
    line = soft.interpolate_line(src, 125.0, soft.control(time_base=0, trigger_percent=50))
    assert len(line) == 1200 + 39760
    assert len(soft.interpolate_line(src, 2.0, soft.control(time_base=6))) == 1200


def test_interpolate_dispatches_by_method() -> None:
    src = sine(300, 50.0)
    ctl = soft.control(time_base=4, channel_mask=0b01)  # factor 5
    np.testing.assert_array_equal(soft.interpolate(src, ctl, 0), soft.interpolate_step(src, 5.0, ctl))
    np.testing.assert_array_equal(soft.interpolate(src, ctl, 2), soft.interpolate_sin(src, 5.0, ctl))
    with pytest.raises(ValueError):
        soft.interpolate(src, ctl, 7)


@pytest.mark.parametrize(
    "call",
    [
        lambda: soft.interpolate_step([1, 2], 0.0),
        lambda: soft.interpolate_step([1, 2], float("nan")),
        lambda: soft.interpolate_sin([1, 2], float("inf")),
        lambda: soft.interpolate_step([[1, 2]], 2.0),
        lambda: soft.interpolate_step([-1, 2], 2.0),
        lambda: soft.interpolate_step([70000], 2.0),
        lambda: soft.interpolate_sin(sine(100, 20.0), 4.0, table=np.zeros((2, 21))),
        lambda: soft.control(trigger_percent=101),
        lambda: soft.sin_table(1e9),
    ],
)
def test_bad_arguments_are_refused(call) -> None:
    with pytest.raises(ValueError):
        call()


# ---------------------------------------------------------------- trigger and alignment


def test_find_trigger_puts_a_rising_crossing_at_the_trigger_position() -> None:
    length, x = 600, 4.0
    ctl = soft.control(trigger_percent=50, trigger_level=127, trigger_slope=0)  # level code 128
    data = soft.interpolate_sin(sine(length, 60.0), x, ctl)
    start = soft.find_trigger(data, x, ctl, length)
    at = start + length // 2
    assert data[at - 5] < 128 <= data[at + 5], (start, data[at - 5 : at + 6])
    window = soft.trigger_copy(data, at, ctl, length)
    assert len(window) == length and window[length // 2] == data[at]


def test_trigger_copy_fills_outside_with_zero() -> None:
    src = np.arange(1, 101, dtype=np.uint16)
    ctl = soft.control(trigger_percent=50)
    out = soft.trigger_copy(src, 10, ctl, 40)  # window starts 10 before src[0]
    np.testing.assert_array_equal(out[:10], 0)
    np.testing.assert_array_equal(out[10:], src[:30])
    out = soft.trigger_copy(src, 95, ctl, 40)  # runs past the end of src
    np.testing.assert_array_equal(out[:25], src[75:])
    np.testing.assert_array_equal(out[25:], 0)


def test_find_trigger_shake_follows_the_edge() -> None:
    ctl = soft.control(trigger_percent=50, trigger_level=127, trigger_slope=0)

    def record(edge: int) -> np.ndarray:  # a ramp through level code 128 at index edge
        return np.clip(128 + 4 * (np.arange(100) - edge), 60, 200)

    assert [soft.find_trigger_shake(record(50 + d), ctl) for d in (-4, 0, 3, 9, 12)] == [-4, 0, 3, 9, 12]
    # Beyond 15 samples from the trigger position, or no crossing at all: trunc(L f + 1) - trunc(L f + 0.5).
    assert soft.find_trigger_shake(record(70), ctl) == 1
    assert soft.find_trigger_shake(np.full(100, 50), ctl) == 1


@pytest.mark.parametrize(
    "time_base, reference, positions, expected",
    [
        (0, 0, [1000, 7, 7, 7], [1000, 50, 1000, 50]),  # 950 points between odd and even channels
        (7, 1, [7, 100, 7, 7], [105, 100, 105, 100]),
        (9, 1, [1, 50, 3, 4], [50, 50, 3, 4]),  # slow time bases: channels 1 and 2 share it
        (0, 4, [1, 2, 3, 4], [1, 2, 3, 4]),  # no such reference: unchanged
    ],
)
def test_channel_positions(time_base, reference, positions, expected) -> None:
    given = np.array(positions)
    np.testing.assert_array_equal(soft.channel_positions(time_base, reference, given, 100), expected)
    np.testing.assert_array_equal(given, positions)  # a new array comes back


def test_insert_pipeline_for_two_channels() -> None:
    length = 600
    ctl = soft.control(time_base=2, channel_mask=0b11, trigger_source=0, trigger_level=127)
    first, second = sine(length, 60.0), sine(length, 60.0, amplitude=50)
    window, positions = soft.insert(first, ctl, 2, 0)
    assert window is None  # the trigger channel's own window is not written
    window, after = soft.insert(second, ctl, 2, 1, positions)
    assert window is not None and len(window) == length
    np.testing.assert_array_equal(after, positions)
    slow = soft.control(time_base=9, channel_mask=0b11)
    np.testing.assert_array_equal(soft.insert(first, slow, 2, 0)[0], first)
    with pytest.raises(ValueError):
        soft.insert(first, ctl, 2, 0, [0, 0, 0])


# ---------------------------------------------------------------- utilities


def test_merge_alternate_interleaves() -> None:
    a, b = np.arange(0, 10, 2), np.arange(1, 10, 2)
    np.testing.assert_array_equal(soft.merge_alternate(a, b, 0), np.arange(5))
    np.testing.assert_array_equal(soft.merge_alternate(a, b, 40), np.arange(2, 7))
    records = [np.arange(k, 40, 4) for k in range(4)]
    np.testing.assert_array_equal(soft.merge_alternate4(records, 0), np.arange(10))
    with pytest.raises(ValueError):
        soft.merge_alternate([1, 2], [1], 0)


@pytest.mark.parametrize(
    "op, expected",
    [
        (soft.MATH_ADD, lambda a, b: (a + b + 32768) % 65536 - 32768),
        (soft.MATH_SUBTRACT, lambda a, b: (a - b + 32768) % 65536 - 32768),
        (soft.MATH_MULTIPLY, lambda a, b: (np.trunc(a * b * 0.1).astype(np.int64) + 32768) % 65536 - 32768),
        (soft.MATH_DIVIDE, lambda a, b: np.where(b == 0, a, np.trunc(a / np.where(b == 0, 1, b)))),
    ],
)
def test_math_operate(op, expected) -> None:
    a = np.array([100, -100, 32767, -32768, 7, 0], dtype=np.int64)
    b = np.array([3, 7, 1, -1, 0, 5], dtype=np.int64)
    np.testing.assert_array_equal(soft.math_operate(op, a, b), expected(a, b).astype(np.int16))


def test_min_max_keeps_the_order_of_occurrence() -> None:
    samples = [5, 1, 9, 9, 2, 8, 3, 3]
    np.testing.assert_array_equal(soft.min_max(samples, 4, 4), [1, 9, 2, 8])
    np.testing.assert_array_equal(soft.min_max([5, 9, 1, 1, 8, 8, 2, 3], 4, 4), [9, 1, 8, 2])
    np.testing.assert_array_equal(soft.min_max(samples, 4, 5), [1, 9, 2, 8, 8])
    # Groups past the end of the samples are not written: the result is shorter.
    np.testing.assert_array_equal(soft.min_max(samples, 4, 8), [1, 9, 2, 8])


def test_fft_source() -> None:
    samples = np.arange(1000)
    np.testing.assert_array_equal(soft.fft_source(samples, 400), np.arange(100, 700))
    for centre in (299, 701):
        with pytest.raises(ValueError):
            soft.fft_source(samples, centre)


def test_pass_fail_mask() -> None:
    reference = (100 * np.sin(np.linspace(0, 6, 200))).astype(np.int16)
    mask = soft.pass_fail_mask(reference, 0.0, 1.0)  # 31 steps up and down
    assert mask.shape == (200, 2)
    np.testing.assert_array_equal(mask[:, 0], reference + 31)
    np.testing.assert_array_equal(mask[:, 1], reference - 31)
    assert soft.pass_fail(mask, reference) and soft.pass_fail(mask, reference + 31)
    moved = reference.copy()
    moved[150] += 32
    assert not soft.pass_fail(mask, moved)
    with pytest.raises(ValueError):
        soft.pass_fail(mask[:-1], reference)


def test_adjust_square_wave_ramps_steps_in_a_copy() -> None:
    samples = np.array([0] * 5 + [90] * 5, dtype=np.uint16)
    out = soft.adjust_square_wave(samples)
    np.testing.assert_array_equal(out, [0, 0, 0, 0, 30, 60, 90, 90, 90, 90])
    assert samples[4] == 0  # input untouched


def test_rates_and_screen_mapping() -> None:
    assert soft.sample_rate(0, 0b01, 0) == 1_000_000_000
    assert soft.sample_rate(0, 0b01, 1) == 0
    assert soft.fft_sample_rate(1e-6) == pytest.approx(1e8)
    assert soft.mini_scope_fft_sample_rate(0, 0, 0) == 0
    assert soft.trace_point((0, 0, 100, 255), 7, 0, 255) == (7, 255)
    assert soft.trace_point_index((0, 0, 100, 100), (50, 0), 1000, 1000, 0) == 500
    assert 0 <= soft.knob_scale(43, 0) <= 100

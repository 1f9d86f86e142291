# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""qv.Instrument against qvsim over the virtual USB bus and over TCP.

The simulated inputs (conftest): channel 1 a 1 MHz square of 2 Vpp around
0 V, channel 2 a constant 0.75 V.
"""

from __future__ import annotations

import math
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import qv
from qv import _lib


def standard_scope(device: qv.Instrument) -> None:
    """Both channels on, DC, 500 mV/div, centred, 1 us/div, trigger on CH1 rising in the middle."""
    for channel in (1, 2):
        device.set_channel(channel, enabled=True, coupling="dc", volts_div_index=5, position=128, probe=0)
    device.set_timebase(7)
    device.set_trigger(source=1, slope="rising", level=128, position=50)
    device.run()


# ---------------------------------------------------------------- identity


def test_identity_of_a_fresh_simulator(instrument: qv.Instrument) -> None:
    assert re.fullmatch(r"[0-9A-F]{24}", instrument.unique_id)
    assert instrument.name == "QVSIM"
    expected_serial = "QVSIM-000001" if instrument.connection == "usb" else "QVSIM-TCP"
    assert instrument.serial == expected_serial
    assert instrument.arm_version == "2024061501"
    assert instrument.fpga_version == 3
    assert instrument.automotive is False
    assert instrument.has_generator is True
    if instrument.connection == "usb":
        assert "QVSIM-000001" in instrument.path
    else:
        assert instrument.path == ""


@pytest.mark.parametrize(
    "options, automotive, generator, arm, fpga",
    [
        (["--automotive", "--no-generator", "--fpga-version", "200"], True, False, "AUT2024061501", 200),
        (["--arm-version", "1999123101", "--fpga-version", "0"], False, True, "1999123101", 0),
    ],
)
def test_identity_follows_the_instrument(start_tcp, options, automotive, generator, arm, fpga) -> None:
    with qv.Instrument.tcp("127.0.0.1", start_tcp(*options)) as device:
        assert device.automotive is automotive
        assert device.has_generator is generator
        assert device.generator.exists is generator
        assert device.arm_version == arm
        assert device.fpga_version == fpga


def test_name_and_serial_writes(start_tcp) -> None:
    with qv.Instrument.tcp("localhost", start_tcp()) as device:
        device.serial = "SN-12345"
        assert device.serial == "SN-12345"
        with pytest.raises(ValueError):
            device.serial = "x" * 33
        with pytest.raises(ValueError):
            device.name = "nul\0name"
        with pytest.raises(TypeError):
            device.name = 12345


# ---------------------------------------------------------------- connections and slots


def test_usb_instruments_fill_successive_slots(usb_bus) -> None:
    found = qv.instruments()
    assert [info.slot for info in found] == [0, 1]
    assert "QVSIM-000001" in found[0].path and "QVSIM-000002" in found[1].path
    with qv.Instrument.usb(1) as second:
        assert second.serial == "QVSIM-000002"
        assert qv.instruments() == found  # an open slot is listed, not probed


def test_tcp_instruments_keep_their_own_slots(start_tcp) -> None:
    first_port, second_port = start_tcp("--serial", "FIRST"), start_tcp("--serial", "SECOND")
    with qv.Instrument.tcp("localhost", first_port) as a, qv.Instrument.tcp("localhost", second_port) as b:
        assert a.slot != b.slot
        assert (a.serial, b.serial) == ("FIRST", "SECOND")
        slot = a.slot
    # Reopening the same address may reuse the slot and its link.
    with qv.Instrument.tcp("localhost", first_port) as again:
        assert again.serial == "FIRST"
    with pytest.raises(qv.QVError, match="another TCP address"):
        qv.Instrument.tcp("localhost", second_port, slot=slot)


def test_a_slot_opens_once(usb_bus) -> None:
    with qv.Instrument.usb(0):
        with pytest.raises(qv.QVError, match="already open"):
            qv.Instrument.usb(0)
    qv.Instrument.usb(0).close()  # given back


@pytest.mark.parametrize(
    "opener, error",
    [
        (lambda: qv.Instrument.usb(32), ValueError),
        (lambda: qv.Instrument.usb("0"), TypeError),
        (lambda: qv.Instrument.tcp("localhost", 0), ValueError),
        (lambda: qv.Instrument.tcp("localhost", 70000), ValueError),
        (lambda: qv.Instrument.tcp("", 5025), TypeError),
        (lambda: qv.Instrument.tcp("no-such-host.invalid", 5025), qv.QVError),
    ],
)
def test_bad_connection_arguments_are_refused(opener, error) -> None:
    with pytest.raises(error):
        opener()


def test_nothing_listening_is_not_connected() -> None:
    import socket

    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]  # bound, not listening: the connect is refused
        with pytest.raises(qv.NotConnectedError) as caught:
            qv.Instrument.tcp("127.0.0.1", port)
    assert caught.value.export == "dsoQVDeviceConnect"
    # The library's own reason comes with it, in the attributes and the message.
    assert caught.value.status == qv.constants.STATUS_NO_DEVICE
    assert caught.value.reason == f"connect to 127.0.0.1:{port} refused: Connection refused"
    assert str(caught.value).endswith(f"(dsoQVDeviceConnect returned 0): {caught.value.reason}")


def test_empty_usb_slot_is_not_connected(usb_bus) -> None:
    with pytest.raises(qv.NotConnectedError, match="slot 7"):
        qv.Instrument.usb(7)


def test_failures_name_export_and_slot(start_tcp) -> None:
    # Connection and two requests answered, then silence.
    device = qv.Instrument.tcp("localhost", start_tcp("--stall-after", "1"))
    with device:
        device.fpga_version
        with pytest.raises(qv.DeviceError) as caught:
            device.unique_id
        assert caught.value.export == "dsoGetSTMID" and caught.value.slot == device.slot
        assert f"slot {device.slot}" in str(caught.value) and "unique id" in str(caught.value)
        assert caught.value.status == qv.constants.STATUS_TIMEOUT
        assert caught.value.reason.startswith("no reply from 127.0.0.1:") and caught.value.reason in str(caught.value)
        with pytest.raises(qv.DeviceError, match="dsoQVReadAllSet"):
            device.capture()
        with pytest.raises(qv.DeviceError, match="dsoGetDMMData"):
            device.dmm()
    with pytest.raises(qv.QVError, match="closed"):
        device.serial


# ---------------------------------------------------------------- scope


def test_capture_converts_to_volts(instrument: qv.Instrument) -> None:
    standard_scope(instrument)
    frame = instrument.capture()
    assert frame.channels == (1, 2)
    assert frame.ch1.shape == frame.ch2.shape == frame.t.shape == (1200,)
    step = 0.5 / 32  # one sample step at 500 mV/div
    assert np.all(np.abs(frame.ch2 - 0.75) <= 2 * step)
    assert abs(frame.ch1.max() - 1.0) <= 2 * step and abs(frame.ch1.min() + 1.0) <= 2 * step
    # The library's own conversion agrees (probe 1x).
    volts = [np.zeros(1200, dtype=np.float32) for _ in range(2)]
    assert _lib.hard().dsoQVGetRealData(instrument.slot, *(v.ctypes.data_as(_lib.P_F32) for v in volts), 1200) == 1
    np.testing.assert_allclose(volts[1], frame.ch2, atol=1e-6)


@pytest.mark.parametrize(
    "volts_div_index, position, probe, factor",
    [(4, 128, 0, 1), (6, 64, 0, 1), (3, 250, 1, 10), (5, 200, 2, 100)],
)
def test_volts_follow_scale_position_and_probe(tcp_port, volts_div_index, position, probe, factor) -> None:
    with qv.Instrument.tcp("localhost", tcp_port) as device:
        standard_scope(device)
        device.set_channel(2, volts_div_index=volts_div_index, position=position, probe=probe)
        frame = device.capture()
        step = qv.volts_per_div(volts_div_index) / 32
        settings = frame.settings.ch2
        assert settings.volts_div_index == volts_div_index and settings.probe == probe
        assert np.all(np.abs(frame.ch2 - 0.75 * factor) <= 2 * step * factor)


@pytest.fixture(params=["usb", "tcp"])
def spare_instrument(request: pytest.FixtureRequest, start_tcp):  # type: ignore[no-untyped-def]
    """An instrument whose settings no other test relies on: USB slot 1, or a TCP simulator of its own."""
    if request.param == "usb":
        request.getfixturevalue("usb_bus")
        device = qv.Instrument.usb(1)
    else:
        device = qv.Instrument.tcp("localhost", start_tcp())
    with device:
        yield device


def test_settings_read_back_what_was_set(spare_instrument: qv.Instrument) -> None:
    device = spare_instrument
    # Positions and levels the instrument's coarser 0..200 scale keeps exactly.
    device.set_channel(1, enabled=True, coupling="ac", probe=2, bandwidth_limit=True, volts_div_index=7, position=128)
    device.set_channel(2, enabled=False, coupling="gnd", probe=3, bandwidth_limit=False, volts_div_index=2, position=0)
    device.set_timebase(12)
    device.set_trigger(source=2, slope="falling", level=255, position=25, sweep=1)
    device.stop()
    settings = device.settings()
    assert settings.ch1 == qv.ChannelSettings(True, "ac", 2, True, 7, 128)
    assert settings.ch2 == qv.ChannelSettings(False, "gnd", 3, False, 2, 0)
    assert (settings.time_div_index, settings.running, settings.connection) == (12, False, device.connection)
    assert (settings.trigger_source, settings.trigger_slope, settings.trigger_level) == (2, 1, 255)
    assert (settings.trigger_position, settings.trigger_sweep) == (0.25, 1)
    assert settings.enabled_channels == (1,) and settings.seconds_per_div == pytest.approx(50e-6)
    assert len(settings.raw) == qv.constants.SETTINGS_RECORD_SIZE
    device.set_channel(1, coupling="dc", probe=0, bandwidth_limit=False)
    device.set_trigger(slope="rising", level=0, position=50, sweep=0)
    device.run()
    settings = device.settings()
    assert (settings.ch1.coupling, settings.ch1.probe, settings.ch1.bandwidth_limit) == ("dc", 0, False)
    assert (settings.trigger_slope, settings.trigger_level, settings.trigger_position) == (0, 0, 0.5)
    assert (settings.trigger_sweep, settings.running) == (0, True)


def test_time_axis_puts_the_trigger_at_zero(instrument: qv.Instrument) -> None:
    standard_scope(instrument)
    frame = instrument.capture(channels=1)
    assert frame.sample_interval == pytest.approx(1e-8)
    np.testing.assert_allclose(np.diff(frame.t), 1e-8)
    at = int(np.argmin(np.abs(frame.t)))
    # The rising edge of the 1 MHz square sits at t = 0.
    assert frame.t[at] == pytest.approx(0.0, abs=1e-8)
    assert frame.ch1[at - 20 : at - 5].max() < -0.5 and frame.ch1[at + 5 : at + 20].min() > 0.5


def test_capture_channels_and_frames(instrument: qv.Instrument) -> None:
    standard_scope(instrument)
    frame = instrument.capture(channels=[1], frames=3)
    assert frame.channels == (1,) and frame.ch2 is None
    assert frame.ch1.shape == (3, 1200) and frame.raw[1].dtype == np.int16
    assert frame.settings.enabled_channels == (1,)
    with pytest.raises(KeyError):
        frame[2]
    frame = instrument.capture(channels=2)
    assert frame.channels == (2,) and np.all(np.abs(frame[2] - 0.75) < 0.05)


def test_a_capture_loop_reads_the_settings_once_until_they_change(instrument: qv.Instrument, monkeypatch) -> None:
    standard_scope(instrument)
    calls: list[str] = []
    call = instrument._call
    monkeypatch.setattr(instrument, "_call", lambda export, *a: (calls.append(export), call(export, *a))[1])
    for _ in range(3):
        instrument.capture(channels=(1, 2))
    assert calls.count("dsoQVReadAllSet") == 1 and calls.count("dsoQVGetSourceData") == 3
    instrument.set_channel(2, volts_div_index=6)
    frame = instrument.capture(channels=(1, 2))
    assert calls.count("dsoQVReadAllSet") == 2
    assert frame.settings.ch2.volts_div_index == 6


def test_fast_time_base_interpolates_to_points(instrument: qv.Instrument) -> None:
    standard_scope(instrument)
    instrument.set_timebase(2)  # 20 ns/div: 20 interpolated points per sample with one channel
    frame = instrument.capture(channels=1, points=600)
    assert frame.ch1.shape == (600,) and frame.sample_interval == pytest.approx(2e-10)
    # The rising edge is found again in the interpolated data and put at t = 0.
    assert frame.t[300] == pytest.approx(0.0)
    assert frame.ch1[150:250].max() < -0.5 and frame.ch1[350:450].min() > 0.5
    with pytest.raises(ValueError, match="21"):
        instrument.capture(channels=1, points=20)


@pytest.mark.parametrize(
    "arguments, error",
    [({"channels": 3}, ValueError), ({"channels": []}, ValueError), ({"frames": 0}, ValueError),
     ({"points": 0}, ValueError), ({"channels": "1"}, TypeError)],
)
def test_capture_checks_its_arguments(tcp_port, arguments, error) -> None:
    with qv.Instrument.tcp("localhost", tcp_port) as device:
        with pytest.raises(error):
            device.capture(**arguments)


def test_measurements(instrument: qv.Instrument) -> None:
    standard_scope(instrument)
    results = instrument.measure()
    assert set(results) == {1, 2}
    square = results[1]
    assert square.frequency == pytest.approx(1e6, rel=0.02)
    assert square.period == pytest.approx(1e-6, rel=0.02)
    assert square.peak_to_peak == pytest.approx(2.0, abs=0.1)
    assert square.positive_duty == pytest.approx(0.5, abs=0.05)
    assert square.rms == pytest.approx(1.0, abs=0.1)
    # In volts, as the other items: a square of +-1 V deviates 1 V from its mean.
    assert square.standard_deviation == pytest.approx(1.0, abs=0.1)
    dc = results[2]
    assert dc.maximum == pytest.approx(0.75, abs=0.05) and dc.minimum == pytest.approx(0.75, abs=0.05)
    assert math.isnan(dc.frequency) and math.isnan(dc.period)  # no crossing to measure
    assert set(square.as_dict()) == set(qv.MEASUREMENT_ITEMS)


def test_measurement_voltages_carry_the_probe(tcp_port) -> None:
    with qv.Instrument.tcp("localhost", tcp_port) as device:
        standard_scope(device)
        device.set_channel(1, probe=1)
        device.set_channel(2, probe=1)
        results = device.measure()
        assert results[2].maximum == pytest.approx(7.5, abs=0.5)
        assert results[1].peak_to_peak == pytest.approx(20.0, abs=1.0)
        assert results[1].standard_deviation == pytest.approx(10.0, abs=1.0)
        assert results[1].frequency == pytest.approx(1e6, rel=0.02)  # not a voltage: no factor


# ---------------------------------------------------------------- multimeter


def test_multimeter_readings(instrument: qv.Instrument) -> None:
    reading = instrument.dmm(4)
    assert reading == qv.DmmReading(pytest.approx(0.001234), 4, False)
    over = instrument.dmm(5)
    assert over.function == 5 and over.over_range and over.value == pytest.approx(1023)
    assert instrument.dmm().function == 5
    with pytest.raises(ValueError):
        instrument.dmm(256)


# ---------------------------------------------------------------- generator


def test_generator_settings_round_trip(instrument: qv.Instrument) -> None:
    gen = instrument.generator
    gen.wave = 3
    gen.frequency = 123456
    gen.amplitude = 1500
    gen.offset = -500
    gen.square_duty = 30
    gen.ramp_duty = 70
    gen.trap_duty = (10, 20, 30)
    gen.output = True
    assert (gen.wave, gen.frequency, gen.amplitude, gen.offset) == (3, 123456, 1500, 500)
    assert (gen.square_duty, gen.ramp_duty, gen.trap_duty, gen.output) == (30, 70, (10, 20, 30), True)
    gen.output = False
    assert gen.output is False
    gen.download(0, np.sin(np.linspace(0, 2 * np.pi, 512, endpoint=False)))


@pytest.mark.parametrize(
    "action, error",
    [
        (lambda g: setattr(g, "square_duty", 256), ValueError),
        (lambda g: setattr(g, "frequency", -1), ValueError),
        (lambda g: setattr(g, "offset", 40000), ValueError),
        (lambda g: setattr(g, "trap_duty", (1, 2)), ValueError),
        (lambda g: setattr(g, "wave", 1.5), TypeError),
        (lambda g: g.download(0, np.zeros(511)), ValueError),
        (lambda g: g.download(255, np.zeros(512)), ValueError),
        (lambda g: g.download(0, np.full(512, np.nan)), ValueError),
    ],
)
def test_generator_arguments_are_checked(tcp_port, action, error) -> None:
    with qv.Instrument.tcp("localhost", tcp_port) as device:
        with pytest.raises(error):
            action(device.generator)


def test_sets_on_a_lost_connection_are_reported(start_tcp) -> None:
    # Sets read no reply: only a failed send shows, here after the connection is gone.
    with qv.Instrument.tcp("localhost", start_tcp("--unplug-after", "1")) as device:
        device.fpga_version  # the one request; the connection then closes
        with pytest.raises(qv.DeviceError):
            device.fpga_version
        with pytest.raises(qv.DeviceError, match="ddsSDKAmp"):
            device.generator.amplitude = 700
        with pytest.raises(qv.DeviceError, match="dsoQVSetTimeDiv"):
            device.set_timebase(7)
        with pytest.raises(qv.DeviceError, match="channel 2 volts/div.*dsoQVSetCHVolt"):
            device.set_channel(2, volts_div_index=4)


# ---------------------------------------------------------------- FPGA update


def test_fpga_update_reports_progress_and_the_new_version(start_tcp, tmp_path: Path) -> None:
    bitstream = tmp_path / "fpga.bin"
    bitstream.write_bytes(bytes(range(256)) * 2 + b"QVFPGAVER\x2a" + bytes(100))
    seen: list[float] = []
    with qv.Instrument.tcp("localhost", start_tcp()) as device:
        assert device.fpga_update(bitstream, progress=seen.append) == 42
    assert seen[-1] == 1.0 and len(seen) > 2
    assert seen == sorted(seen) and max(seen[:-1]) < 1.0


def test_fpga_update_refuses_bad_files(tcp_port, tmp_path: Path) -> None:
    empty = tmp_path / "empty.bin"
    empty.write_bytes(b"")
    big = tmp_path / "big.bin"
    big.write_bytes(bytes(1 << 20))
    with qv.Instrument.tcp("localhost", tcp_port) as device:
        for path in (empty, big):
            with pytest.raises(ValueError):
                device.fpga_update(path)
        with pytest.raises(FileNotFoundError):
            device.fpga_update(tmp_path / "missing.bin")


# ---------------------------------------------------------------- installation


def test_installed_package_finds_its_libraries(tmp_path: Path) -> None:
    build = os.environ.get("QV_BUILD_DIR")
    if not build:
        pytest.skip("QV_BUILD_DIR does not name the build (run the tests through ctest)")
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", build, "--component", "python", "--prefix", str(prefix)], check=True,
                   capture_output=True)
    packages = list(prefix.rglob("python/qv/__init__.py"))
    assert len(packages) == 1, packages
    install_dir = packages[0].parent.parent.parent
    # The libraries' own install rules put them there (the install test of the
    # C examples covers those); copied here so this needs no full build.
    for name, library in ((_lib.HARD_NAME, _lib.hard()), (_lib.SOFT_NAME, _lib.soft())):
        shutil.copy(_lib.library_path(library), install_dir / name)
    env = {k: v for k, v in os.environ.items() if k not in ("QV_LIBRARY_PATH", "PYTHONPATH", "LD_LIBRARY_PATH")}
    env["PYTHONPATH"] = str(packages[0].parent.parent)
    script = (
        "import qv, qv._lib as l; print(qv.soft.sample_rate(7, 1, 0)); "
        "print(l.library_path(l.hard())); print(l.library_path(l.soft()))"
    )
    out = subprocess.run([sys.executable, "-c", script], env=env, cwd=tmp_path, check=True, capture_output=True,
                         text=True).stdout.split()
    assert out[0] == "199999999"
    assert [Path(p).parent.resolve() for p in out[1:]] == [install_dir.resolve()] * 2


def test_the_log_handler_gets_the_librarys_lines_until_none_restores_the_default() -> None:
    import socket

    lines: list[str] = []
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        qv.set_log_handler(lines.append)
        try:
            with pytest.raises(qv.NotConnectedError):
                qv.Instrument.tcp("127.0.0.1", port)
        finally:
            qv.set_log_handler(None)
        with pytest.raises(qv.NotConnectedError):
            qv.Instrument.tcp("127.0.0.1", port)
    reasons = [line for line in lines if line.startswith("QVHardDll: slot ")]
    assert len(reasons) == 1 and reasons[0].endswith(f"TCP: connect to 127.0.0.1:{port} refused: Connection refused")

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""qvsim as a child process of the tests, always stopped again.

QVSIM names the simulator, QV_LIBRARY_PATH the folders of the libraries (CTest
sets both). The library picks its USB backend once per process, so the
virtual bus is one simulator for the whole session; TCP tests start their own.
"""

from __future__ import annotations

import os
import selectors
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path
from typing import Iterator, Optional

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

_SESSION_DIR = tempfile.mkdtemp(prefix="qv-python-tests-")
BUS_SOCKET = os.path.join(_SESSION_DIR, "bus.sock")
# Before the library's first USB call: it reads the variable once.
os.environ["QV_USB_SIM"] = BUS_SOCKET

# Readings the multimeter tests expect: function 4 reads 1.234 m, function 5
# shows a symbol in its second digit (over range).
DMM_OPTIONS = ["--dmm", "4:1234:3:2", "--dmm", "5:1A23:0:255"]
SIGNAL_OPTIONS = ["--ch1", "square,freq=1M,vpp=2", "--ch2", "dc,offset=0.75"]


class Qvsim:
    """One running qvsim; its standard output is collected until it stops."""

    def __init__(self, arguments: list[str], log_dir: str) -> None:
        executable = os.environ.get("QVSIM")
        if not executable:
            pytest.skip("QVSIM does not name the simulator (run the tests through ctest)")
        self.arguments = arguments
        self._stderr = open(os.path.join(log_dir, f"qvsim-{time.monotonic_ns()}.err"), "w+")
        self.process = subprocess.Popen(
            [executable, *arguments], stdout=subprocess.PIPE, stderr=self._stderr
        )
        self.lines: list[str] = []
        self.port: Optional[int] = None
        try:
            self._wait_ready(10.0)
        except BaseException:
            self.stop()
            raise
        threading.Thread(target=self._drain, daemon=True).start()

    def _wait_ready(self, limit: float) -> None:
        # Unbuffered reads of the pipe: select() must see every byte not yet taken.
        fd = self.process.stdout.fileno()
        deadline = time.monotonic() + limit
        pending = b""
        selector = selectors.DefaultSelector()
        selector.register(fd, selectors.EVENT_READ)
        try:
            while time.monotonic() < deadline:
                if not selector.select(max(0.0, deadline - time.monotonic())):
                    continue
                chunk = os.read(fd, 4096)
                if not chunk:
                    break
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for line in lines:
                    text = line.decode(errors="replace")
                    self.lines.append(text)
                    if text.startswith("qvsim: tcp "):
                        self.port = int(text.rsplit(":", 1)[1])
                    if text.startswith("qvsim: ready"):
                        return
        finally:
            selector.close()
        self._stderr.seek(0)
        raise RuntimeError(f"qvsim {self.arguments} did not get ready: {self.lines} {self._stderr.read()}")

    def _drain(self) -> None:
        # Keeps the pipe from filling up while the simulator runs.
        fd = self.process.stdout.fileno()
        while os.read(fd, 4096):
            pass

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._stderr.close()


@pytest.fixture(scope="session")
def hard_header() -> Path:
    """The hardware library's public header, named by QV_HARD_HEADER (CTest sets it)."""
    named = os.environ.get("QV_HARD_HEADER")
    if not named:
        pytest.fail("QV_HARD_HEADER does not name QVHardDll.h (run the tests through ctest)", pytrace=False)
    return Path(named)


@pytest.fixture(scope="session")
def usb_bus() -> Iterator[Qvsim]:
    """Two instruments on the virtual USB bus (slots 0 and 1)."""
    sim = Qvsim(["--usb-bus", BUS_SOCKET, "--instruments", "2", *SIGNAL_OPTIONS, *DMM_OPTIONS], _SESSION_DIR)
    yield sim
    sim.stop()


@pytest.fixture(scope="session")
def tcp_port() -> Iterator[int]:
    """The port of one instrument over TCP shared by the tests that need no options of their own.

    Each address costs the process a slot for good (a connected link keeps its
    peer), so the tests start few simulators of their own.
    """
    sim = Qvsim(["--tcp", "0", *SIGNAL_OPTIONS, *DMM_OPTIONS], _SESSION_DIR)
    yield sim.port
    sim.stop()


@pytest.fixture
def start_tcp(tmp_path: Path) -> Iterator:
    """Starts qvsim instruments on free TCP ports: start_tcp(*options) -> port."""
    started: list[Qvsim] = []

    def start(*options: str) -> int:
        sim = Qvsim(["--tcp", "0", *SIGNAL_OPTIONS, *DMM_OPTIONS, *options], str(tmp_path))
        started.append(sim)
        assert sim.port, sim.lines
        return sim.port

    yield start
    for sim in started:
        sim.stop()


@pytest.fixture(params=["usb", "tcp"])
def instrument(request: pytest.FixtureRequest):  # type: ignore[no-untyped-def]
    """A fresh connection to a simulated instrument over each link."""
    import qv

    if request.param == "usb":
        request.getfixturevalue("usb_bus")
        device = qv.Instrument.usb(0)
    else:
        port = request.getfixturevalue("tcp_port")
        device = qv.Instrument.tcp("localhost", port)
    with device:
        yield device


def pytest_sessionfinish(session: pytest.Session, exitstatus: int) -> None:
    import shutil

    shutil.rmtree(_SESSION_DIR, ignore_errors=True)

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""Exceptions of the qv package."""

from __future__ import annotations

from typing import Optional


class QVError(Exception):
    """Base of every error the package raises on purpose."""


class LibraryNotFoundError(QVError, OSError):
    """A shared library could not be loaded."""


class DeviceError(QVError):
    """An export reported failure.

    Attributes: ``export`` (the C function), ``slot`` (the device index, or
    None for calls not tied to a device), ``action`` (what was being done),
    ``result`` (what it returned), and the library's own account of the
    failure (``QVGetLastError``): ``status`` (a ``STATUS_*`` code of
    :mod:`qv.constants`, ``STATUS_OK`` when the export itself did not fail)
    and ``reason`` (its reason line, ``""`` when there is none), e.g.
    ``"connect to 127.0.0.1:5025 refused: Connection refused"``.
    """

    def __init__(
        self,
        export: str,
        slot: Optional[int],
        action: str,
        result: object = 0,
        status: int = 0,
        reason: str = "",
    ) -> None:
        self.export = export
        self.slot = slot
        self.action = action
        self.result = result
        self.status = status
        self.reason = reason
        where = f"slot {slot}: " if slot is not None else ""
        why = f": {reason}" if reason else ""
        super().__init__(f"{where}{action} ({export} returned {result}){why}")


class NotConnectedError(DeviceError):
    """No instrument answered at the slot or address."""


class SlotsExhaustedError(QVError):
    """All 32 device slots of the library are taken."""

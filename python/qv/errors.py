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
    None for calls not tied to a device), ``result`` (what it returned) and
    ``reason`` (what was being done).
    """

    def __init__(self, export: str, slot: Optional[int], reason: str, result: object = 0) -> None:
        self.export = export
        self.slot = slot
        self.reason = reason
        self.result = result
        where = f"slot {slot}: " if slot is not None else ""
        super().__init__(f"{where}{reason} ({export} returned {result})")


class NotConnectedError(DeviceError):
    """No instrument answered at the slot or address."""


class SlotsExhaustedError(QVError):
    """All 32 device slots of the library are taken."""

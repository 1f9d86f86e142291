# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""The process-wide record of which library slots this process has handed out."""

from __future__ import annotations

import threading
from typing import Optional

from .constants import SLOT_COUNT
from .errors import QVError, SlotsExhaustedError

# The library keeps one table of SLOT_COUNT slots for the whole process; these record
# which of them this process has handed out, and where each TCP slot's link
# was last pointed. A connected TCP link keeps its peer until it breaks, so a
# slot is only reused for TCP with the same address, or never used before.
_lock = threading.Lock()
_open_slots: dict[int, str] = {}
_tcp_targets: dict[int, tuple[int, int]] = {}


def claim(slot: int, kind: str) -> None:
    """Marks ``slot`` open for a ``kind`` ("usb" or "tcp") connection; raises if it already is."""
    with _lock:
        if slot in _open_slots:
            raise QVError(f"slot {slot} is already open ({_open_slots[slot]})")
        _open_slots[slot] = kind


def claim_tcp(slot: Optional[int], target: tuple[int, int]) -> int:
    """Claims a slot for a TCP link to ``target`` (IPv4 address as an integer, port).

    Without ``slot`` a free one is chosen, counting down from the last: first one
    already linked to ``target``, else one never linked.
    """
    with _lock:
        if slot is not None:
            if slot in _open_slots:
                raise QVError(f"slot {slot} is already open ({_open_slots[slot]})")
            old = _tcp_targets.get(slot)
            if old is not None and old != target:
                raise QVError(
                    f"slot {slot} is still linked to another TCP address; the library keeps a connected link"
                )
            _open_slots[slot] = "tcp"
            return slot
        free = [s for s in range(SLOT_COUNT - 1, -1, -1) if s not in _open_slots]
        for choice in [s for s in free if _tcp_targets.get(s) == target] + [s for s in free if s not in _tcp_targets]:
            _open_slots[choice] = "tcp"
            return choice
        raise SlotsExhaustedError(
            f"no slot is free for a new TCP address ({SLOT_COUNT} slots, each keeps its link)"
        )


def linked_tcp(slot: int, target: tuple[int, int]) -> None:
    """Records that the library's link in ``slot`` now points at ``target``."""
    with _lock:
        _tcp_targets[slot] = target


def kind(slot: int) -> Optional[str]:
    """"usb" or "tcp" while ``slot`` is open in this process, else None."""
    with _lock:
        return _open_slots.get(slot)


def release(slot: int) -> None:
    """Gives ``slot`` back; its TCP link target stays recorded."""
    with _lock:
        _open_slots.pop(slot, None)

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""Argument checks shared by the instrument classes."""

from __future__ import annotations

import numpy as np


def check_int(name: str, value: object, low: int, high: int) -> int:
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    value = int(value)
    if not low <= value <= high:
        raise ValueError(f"{name} must lie in {low}..{high}: {value}")
    return value

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""qv.constants against the ``#define QV_...`` lines of QVHardDll.h."""

from __future__ import annotations

import re
from pathlib import Path

import pytest

from qv import constants

_DEFINE = re.compile(r"^#\s*define\s+QV_(\w+)(\(([^)]*)\))?\s+(.+)$")
_UNSIGNED_SUFFIX = re.compile(r"\b(0[xX][0-9A-Fa-f]+|\d+)[uU]\b")
# A C cast of a parenthesised operand or of a name, to be written as a call.
_CAST_OF_GROUP = re.compile(r"\((u?int(?:8|16|32)_t)\)\(")
_CAST_OF_NAME = re.compile(r"\((u?int(?:8|16|32)_t)\)(\w+)")
_CASTS = {
    "uint8_t": lambda value: value & 0xFF,
    "uint16_t": lambda value: value & 0xFFFF,
    "uint32_t": lambda value: value & 0xFFFFFFFF,
}
# Arguments the macros are tried with: the edges of their fields and values past them.
_ARGUMENTS = (0, 1, 2, 3, 4, 0xFF, 0x100, 0xFFFF, 0x10000, 0xFFFFF, 0x100000, 0x123456)


def _defines(header: Path) -> tuple[dict[str, str], dict[str, tuple[str, str]]]:
    """The header's numbers (name without QV_: value text) and macros (name: (parameter, body))."""
    text = re.sub(r"\\\n", " ", header.read_text())
    numbers: dict[str, str] = {}
    macros: dict[str, tuple[str, str]] = {}
    for line in text.splitlines():
        found = _DEFINE.match(line.strip())
        if not found:
            continue
        name, parameters, value = found.group(1), found.group(3), found.group(4).strip()
        if found.group(2):
            macros[name] = (parameters.strip(), value)
        else:
            numbers[name] = value
    return numbers, macros


def _as_python(body: str) -> str:
    body = _UNSIGNED_SUFFIX.sub(r"\1", body)
    body = _CAST_OF_GROUP.sub(r"\1(", body)
    body = _CAST_OF_NAME.sub(r"\1(\2)", body)
    return re.sub(r"\bQV_(\w+)", r"\1", body)


def test_every_number_of_the_header_has_its_mirror(hard_header: Path) -> None:
    numbers, _ = _defines(hard_header)
    assert "SLOT_COUNT" in numbers and "FPGA_UPDATE_GUARD" in numbers, "the header's defines were not found"
    header_values = {name: int(_UNSIGNED_SUFFIX.sub(r"\1", text), 0) for name, text in numbers.items()}
    mirrors = {name: getattr(constants, name, None) for name in header_values}
    assert mirrors == header_values


def test_the_module_holds_nothing_the_header_does_not_name(hard_header: Path) -> None:
    numbers, macros = _defines(hard_header)
    public = {name for name in vars(constants) if not name.startswith("_") and name != "annotations"}
    assert public == set(numbers) | {name.lower() for name in macros}


def test_every_macro_of_the_header_has_its_mirror(hard_header: Path) -> None:
    numbers, macros = _defines(hard_header)
    assert macros, "the header's argument macros were not found"
    scope = {name: int(_UNSIGNED_SUFFIX.sub(r"\1", text), 0) for name, text in numbers.items()} | _CASTS
    for name, (parameter, body) in macros.items():
        mirror = getattr(constants, name.lower(), None)
        assert callable(mirror), f"QV_{name} has no mirror constants.{name.lower()}"
        expression = _as_python(body)
        for argument in _ARGUMENTS:
            expected = eval(expression, {"__builtins__": {}}, scope | {parameter: argument})
            assert mirror(argument) == expected, f"QV_{name}({argument:#x}): {expression}"


@pytest.mark.parametrize(
    "body, argument, value",
    [
        ("((uint16_t)((0xCAu << 8) | ((kind) & 0xFFu)))", 0x1FF, 0xCAFF),
        ("(((uint32_t)0xA5Cu << 20) | ((uint32_t)(length) & 0xFFFFFu))", 0x100001, 0xA5C00001),
        ("((uint16_t)((kind) << 8))", 0x1FF, 0xFF00),
    ],
)
def test_the_macro_reader_keeps_the_casts(body: str, argument: int, value: int) -> None:
    assert eval(_as_python(body), {"__builtins__": {}}, dict(_CASTS, kind=argument, length=argument)) == value

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Checks a Windows zip as a user receives it: exactly the files it should
# hold, and its two programs start from the unpacked folder under wine (the
# libraries they need are beside them, everything else is Windows' own).
# Arguments: ZIP WINE WINEPREFIX
set -euo pipefail
zip="$(realpath "$1")" wine="$2" prefix="$3"
fail() { echo "check_zip: $*" >&2; exit 1; }

name="$(basename "$zip" .zip)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
expected="$(printf '%s\n' LICENSE README-Windows.txt bin/QVHardDll.dll bin/QVSoftDll.dll bin/qvctl.exe bin/qvsim.exe \
  include/QVHardDll.h include/QVSoftDll.h lib/QVHardDll.def lib/QVHardDll.dll.a lib/QVHardDll.lib \
  lib/QVSoftDll.def lib/QVSoftDll.dll.a lib/QVSoftDll.lib | sort)"
actual="$(cd "$work/$name" && find . -type f | sed 's|^\./||' | sort)"
[ "$actual" = "$expected" ] || fail "$zip holds other files than it should:
$(diff <(echo "$expected") <(echo "$actual") || true)"

version="$(sed -n 's/.*qv-instruments-\([0-9.]*\)-win[0-9]*$/\1/p' <<<"$name")"
# wine with the address space laid out at random sometimes fails to start.
fixed_layout=()
command -v setarch >/dev/null && fixed_layout=(setarch -R)
for program in qvctl qvsim; do
  out="$(WINEPREFIX="$prefix" WINEDEBUG=-all "${fixed_layout[@]}" "$wine" "$work/$name/bin/$program.exe" --version 2>&1 | tr -d '\r')" ||
    fail "$program.exe --version failed: $out"
  grep -q "$version" <<<"$out" || fail "$program.exe --version says: $out"
done
echo "check_zip: $zip holds what it should, its programs start"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: msvc_probe.c compiled for the MSVC target and linked by lld-link
# against the MSVC import libraries alone, then run beside the DLLs under
# wine: the .lib files serve an MSVC link, on 32-bit (decorated _name
# symbols) as on 64-bit.
# Arguments: CLANG LLD_LINK TARGET SOURCE_DIR BIN_DIR LIB_DIR WORK_DIR EMULATOR...
set -euo pipefail
clang="$1" lld_link="$2" target="$3" source="$4" bin="$5" lib="$6" work="$7"
shift 7

rm -rf "$work"
mkdir -p "$work"
"$clang" --target="$target" -ffreestanding -Wall -Wextra -Werror -I"$source/hard/include" -I"$source/soft/include" \
  -c "$source/packaging/windows/msvc_probe/msvc_probe.c" -o "$work/msvc_probe.obj"
"$lld_link" /nologo /out:"$work/msvc_probe.exe" /entry:msvc_probe_main /subsystem:console /nodefaultlib \
  "$work/msvc_probe.obj" "$lib/QVHardDll.lib" "$lib/QVSoftDll.lib"
cp "$bin/QVHardDll.dll" "$bin/QVSoftDll.dll" "$work/"
status=0
"$@" "$work/msvc_probe.exe" || status=$?
[ "$status" -eq 2 ] || { echo "msvc_probe.exe: exit $status, not 2" >&2; exit 1; }
echo "msvc_probe.exe: both DLLs answered through the MSVC import libraries"

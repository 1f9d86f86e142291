#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test fixture: installs the build into a scratch prefix and builds the
# host-programming examples against it, the way a user's program is built.
# Arguments: BUILD_DIR SOURCE_DIR WORK_DIR [C_FLAGS]
# Leaves WORK_DIR/prefix and WORK_DIR/<example>/<example>.
set -euo pipefail
build="$1" source="$2" work="$3" cflags="${4:-}"

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for example in list_instruments capture_channels set_generator read_multimeter interpolate_trigger; do
  cmake -S "$source/examples/$example" -B "$work/$example" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    "-DCMAKE_C_FLAGS=-Wall -Wextra -Werror $cflags" "-DCMAKE_EXE_LINKER_FLAGS=$cflags" >/dev/null
  cmake --build "$work/$example" >/dev/null
done

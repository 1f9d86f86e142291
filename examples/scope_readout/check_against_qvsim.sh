#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: install the build into a scratch prefix, build scope_readout against
# it the way a user's program is built, and run it against qvsim over the
# virtual USB bus and over TCP.
# Arguments: BUILD_DIR SOURCE_DIR WORK_DIR [C_FLAGS]
set -euo pipefail
build="$1" source="$2" work="$3" cflags="${4:-}"

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source/examples/scope_readout" -B "$work/readout" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
  "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_EXE_LINKER_FLAGS=$cflags" >/dev/null
cmake --build "$work/readout" >/dev/null

socket="$work/qvsim.sock"
"$work/prefix/bin/qvsim" --usb-bus "$socket" --tcp 0 >"$work/qvsim.out" 2>"$work/qvsim.err" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  grep -q '^qvsim: ready' "$work/qvsim.out" 2>/dev/null && break
  kill -0 "$sim" 2>/dev/null || { cat "$work/qvsim.err" >&2; exit 1; }
  sleep 0.05
done
port="$(sed -n 's/^qvsim: tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/qvsim.out")"
[ -n "$port" ] || { echo "qvsim did not start" >&2; exit 1; }

check() {
  local out="$1"
  echo "$out"
  grep -q 'ARM version   2024061501' <<<"$out"
  grep -q 'CH1 frame     frequency 1.0[0-9]* MHz' <<<"$out" || grep -q 'CH1 frame     frequency 99[0-9]\.[0-9]* kHz' <<<"$out"
}
check "$(QV_USB_SIM="$socket" "$work/readout/scope_readout")"
check "$("$work/readout/scope_readout" localhost "$port")"
# --frames N: the same report plus one timed line for N more frames; a bad
# count is a usage error (exit 2) before anything is sent.
out="$(QV_USB_SIM="$socket" "$work/readout/scope_readout" --frames 3)"
check "$out"
grep -Eq '^  frames        3 in [0-9]+\.[0-9]{3} s, [0-9]+\.[0-9] frames/s$' <<<"$out"
for count in 0 -1 3x ""; do
  status=0
  "$work/readout/scope_readout" --frames "$count" localhost "$port" 2>/dev/null || status=$?
  [ "$status" -eq 2 ] || { echo "scope_readout --frames '$count': exit $status" >&2; exit 1; }
done
# A bad port or host is refused with exit 1 before anything is sent.
for arguments in "127.0.0.1 0" "127.0.0.1 ${port}x" "no-such-host.invalid $port"; do
  # shellcheck disable=SC2086  # the arguments are two words
  if "$work/readout/scope_readout" $arguments 2>/dev/null; then
    echo "scope_readout $arguments: accepted" >&2
    exit 1
  fi
done

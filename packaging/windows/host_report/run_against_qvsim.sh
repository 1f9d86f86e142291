#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: host_report against a fresh qvsim, once as EXPECTED and once as the
# PROGRAM under test (a Windows build with its emulator, or the same Linux
# program again), over TCP and over the virtual USB bus in its TCP form; each
# pair of reports must be equal byte for byte (Windows line ends aside) and
# whole.
# Arguments: QVSIM WORK_DIR EXPECTED PROGRAM...
# With QVSIM_WINE=WINE (and WINEPREFIX) QVSIM is a Windows qvsim.exe run
# under WINE for the PROGRAM's report (EXPECTED meets a native qvsim then,
# NATIVE_QVSIM).
set -euo pipefail
qvsim="$1" work="$2" expected="$3"
shift 3

for program in "${NATIVE_QVSIM:-$qvsim}" "$expected"; do
  [ -x "$program" ] || { echo "$program is missing: cmake --build --preset default --target qvsim host_report" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
sim=""
trap '[ -z "$sim" ] || { kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; } || true' EXIT

# report NAME LINK PROGRAM...: NAME-LINK.txt, the program's report over LINK
# (tcp or bus) against a qvsim of its own (the same options give the same
# signals, noise included).
report() {
  local name="$1" link="$2"
  shift 2
  local out="$work/$name-$link"
  local simulator=("${NATIVE_QVSIM:-$qvsim}")
  if [ "$name" = actual ] && [ -n "${QVSIM_WINE:-}" ]; then
    # wine runs the program in the process it starts: its pid is qvsim's.
    simulator=("$QVSIM_WINE" "$qvsim")
  fi
  "${simulator[@]}" --tcp 0 --usb-bus tcp:0 --ch1 sine,freq=1k,vpp=2,noise=5m --ch2 square,freq=2k,vpp=1 \
    >"$out.qvsim.raw" 2>"$out.qvsim.err" &
  sim=$!
  for _ in $(seq 400); do
    tr -d '\r' <"$out.qvsim.raw" >"$out.qvsim.out"
    grep -q '^qvsim: ready' "$out.qvsim.out" 2>/dev/null && break
    kill -0 "$sim" 2>/dev/null || { cat "$out.qvsim.err" >&2; exit 1; }
    sleep 0.05
  done
  local port bus
  port="$(sed -n 's/^qvsim: tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out.qvsim.out")"
  bus="$(sed -n 's/^qvsim: usb bus \(tcp:.*\)$/\1/p' "$out.qvsim.out")"
  [ -n "$port" ] && [ -n "$bus" ] || { echo "qvsim did not start" >&2; exit 1; }
  # A Windows program's text-mode stdout ends its lines with CR LF.
  if [ "$link" = tcp ]; then
    "$@" 127.0.0.1 "$port" | tr -d '\r' >"$out.txt"
  else
    QV_USB_SIM="$bus" "$@" | tr -d '\r' >"$out.txt"
  fi
  kill "$sim"
  wait "$sim" 2>/dev/null || true
  sim=""
}

for link in tcp bus; do
  report expected "$link" "$expected"
  report actual "$link" "$@"
  echo "== over $link"
  cat "$work/actual-$link.txt"
  # Every line the program prints is there (a program that stopped early
  # would compare equal to nothing).
  [ "$(grep -c '' "$work/expected-$link.txt")" -eq 23 ] || { echo "the expected report is not whole" >&2; exit 1; }
  grep -q '^source data: 1 ' "$work/expected-$link.txt"
  diff -u "$work/expected-$link.txt" "$work/actual-$link.txt"
done

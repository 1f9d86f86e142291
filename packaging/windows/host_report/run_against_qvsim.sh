#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: host_report against a fresh qvsim over TCP, once as EXPECTED and
# once as the PROGRAM under test (a Windows build with its emulator, or the
# same Linux program again); the two reports must be equal byte for byte
# (Windows line ends aside) and whole.
# Arguments: QVSIM WORK_DIR EXPECTED PROGRAM...
set -euo pipefail
qvsim="$1" work="$2" expected="$3"
shift 3

rm -rf "$work"
mkdir -p "$work"
sim=""
trap '[ -z "$sim" ] || { kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; } || true' EXIT

# report NAME PROGRAM...: NAME.txt, the program's report against a qvsim of
# its own (the same options give the same signals, noise included).
report() {
  local name="$1"
  shift
  "$qvsim" --tcp 0 --ch1 sine,freq=1k,vpp=2,noise=5m --ch2 square,freq=2k,vpp=1 \
    >"$work/$name.qvsim.out" 2>"$work/$name.qvsim.err" &
  sim=$!
  local port=""
  for _ in $(seq 200); do
    grep -q '^qvsim: ready' "$work/$name.qvsim.out" 2>/dev/null && break
    kill -0 "$sim" 2>/dev/null || { cat "$work/$name.qvsim.err" >&2; exit 1; }
    sleep 0.05
  done
  port="$(sed -n 's/^qvsim: tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.qvsim.out")"
  [ -n "$port" ] || { echo "qvsim did not start" >&2; exit 1; }
  # A Windows program's text-mode stdout ends its lines with CR LF.
  "$@" 127.0.0.1 "$port" | tr -d '\r' >"$work/$name.txt"
  kill "$sim"
  wait "$sim" 2>/dev/null || true
  sim=""
}

report expected "$expected"
report actual "$@"
cat "$work/actual.txt"
# Every line the program prints is there (a program that stopped early
# would compare equal to nothing).
[ "$(grep -c '' "$work/expected.txt")" -eq 23 ] || { echo "the expected report is not whole" >&2; exit 1; }
grep -q '^source data: 1 ' "$work/expected.txt"
diff -u "$work/expected.txt" "$work/actual.txt"

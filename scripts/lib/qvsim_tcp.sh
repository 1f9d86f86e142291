# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Sourced by the shell checks that need an instrument: starts qvsim on a free
# loopback TCP port. start_qvsim_tcp QVSIM LOG sets qvsim_pid and qvsim_port,
# or returns 1 (LOG then says why). The caller stops qvsim_pid.
start_qvsim_tcp() {
  local program="$1" log="$2"
  "$program" --tcp 0 >"$log" 2>&1 &
  qvsim_pid=$!
  for _ in $(seq 100); do
    grep -q '^qvsim: ready' "$log" && break
    sleep 0.05
  done
  qvsim_port="$(sed -n 's/^qvsim: tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")"
  [ -n "$qvsim_port" ]
}

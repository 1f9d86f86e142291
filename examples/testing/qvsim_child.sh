# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the examples' checks, with the host_programs fixture's directory and the
# example's name:  source qvsim_child.sh HOST_DIR EXAMPLE
# Sets host (HOST_DIR), work (a fresh directory of the check's own) and
# example (the built program), and gives
#   start_qvsim NAME [OPTION ...]   qvsim from the fixture's prefix on a virtual
#                                   USB bus and a free TCP port; sets
#                                   sim_socket and sim_port
#   expect_failure TEXT COMMAND...  the command exits 1 and says TEXT on stderr
# Every qvsim started is stopped when the script exits.
host="$1"
work="$host/$2.run"
# shellcheck disable=SC2034  # for the sourcing check
example="$host/$2/$2"
rm -rf "$work"
mkdir -p "$work"

sim_pids=()
stop_qvsims() {
  local pid
  for pid in "${sim_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_qvsims EXIT

start_qvsim() {
  local name="$1"
  shift
  sim_socket="$work/$name.sock"
  "$host/prefix/bin/qvsim" --usb-bus "$sim_socket" --tcp 0 "$@" >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  sim_pids+=("$pid")
  for _ in $(seq 200); do
    grep -q '^qvsim: ready' "$work/$name.out" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/$name.err" >&2; exit 1; }
    sleep 0.05
  done
  sim_port="$(sed -n 's/^qvsim: tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.out")"
  [ -n "$sim_port" ] || { echo "qvsim $name did not start" >&2; exit 1; }
}

expect_failure() {
  local text="$1" status=0
  shift
  "$@" >"$work/failure.out" 2>"$work/failure.err" || status=$?
  if [ "$status" -ne 1 ] || ! grep -q -- "$text" "$work/failure.err"; then
    echo "$*: exit $status, expected 1 with '$text':" >&2
    cat "$work/failure.out" "$work/failure.err" >&2
    exit 1
  fi
  cat "$work/failure.err"
}

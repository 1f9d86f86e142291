# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Sourced by the examples' checks: qvsim from the fixture's prefix as a child
# of the test, and the built example programs.
# Needs: host (the fixture's WORK_DIR) and work (the check's own directory).
#   start_qvsim NAME [OPTION ...]   starts qvsim on a virtual USB bus and a
#                                   free TCP port; sets sim_socket, sim_port
#   program NAME                    the built example's path
# Every qvsim started is stopped when the script exits.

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

program() { echo "$host/$1/$1"; }

# expect_failure TEXT COMMAND...: the command exits 1 and says TEXT on stderr.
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

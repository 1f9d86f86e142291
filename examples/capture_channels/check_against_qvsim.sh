#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: capture_channels against qvsim (a 1 kHz sine of 2 Vpp on CH1, a
# 2 kHz square of 1 Vpp on CH2) at 200 us/div over the virtual USB bus and
# over TCP, and a 2 MHz sine at 200 ns/div, where the library interpolates.
# Arguments: HOST_DIR (the host_programs fixture's directory) SOURCE_DIR
set -euo pipefail
# shellcheck source=examples/testing/qvsim_child.sh
source "$2/examples/testing/qvsim_child.sh" "$1" capture_channels
capture="$example"

# within OUT ROW COLUMN LOW HIGH: the measurement row's column (2 library,
# 3 program, 4 their ratio) lies in LOW .. HIGH.
within() {
  awk -v row="$2" -v col="$3" -v low="$4" -v high="$5" '
    index($0, row) == 1 { found = 1; v = $(col + split(row, w, " ") - 1); if (v < low || v > high) bad = 1; print row, col, v }
    END { exit !(found && !bad) }' <<<"$1"
}

check_slow() {
  local out="$1"
  echo "$out"
  grep -q '^settings: both channels DC, 0.5 V/div; 0.0002 s/div, 2e-06 s between points, t = 0 at point 600$' <<<"$out"
  # The trigger (CH1 rising at 0 V) lies at t = 0.
  awk '/^CH1 at t = 0:/ { v = $6 } END { exit !(v > -0.05 && v < 0.05) }' <<<"$out"
  within "$out" "CH1 frequency (Hz)" 2 990 1010
  within "$out" "CH1 frequency (Hz)" 3 990 1010
  within "$out" "CH1 peak-to-peak (V)" 3 1.95 2.05
  within "$out" "CH2 frequency (Hz)" 2 1980 2020
  within "$out" "CH2 frequency (Hz)" 3 1980 2020
  within "$out" "CH2 peak-to-peak (V)" 3 0.95 1.05
  # The library's 255 steps per 8 divisions against the volts' 32 per division.
  local row
  for row in "CH1 peak-to-peak (V)" "CH1 maximum (V)" "CH1 RMS (V)" "CH2 peak-to-peak (V)"; do
    within "$out" "$row" 4 1.0037 1.0041
  done
}

start_qvsim slow --ch1 sine,freq=1k,vpp=2 --ch2 square,freq=2k,vpp=1
check_slow "$(QV_USB_SIM="$sim_socket" "$capture")"
check_slow "$("$capture" localhost "$sim_port")"

start_qvsim fast --ch1 sine,freq=2M,vpp=2
out="$("$capture" -t 5 localhost "$sim_port")"
echo "$out"
grep -q '^settings: both channels DC, 0.5 V/div; 2e-07 s/div, 2e-09 s between points, t = 0 at point 600$' <<<"$out"
awk '/^CH1 at t = 0:/ { v = $6 } END { exit !(v > -0.15 && v < 0.15) }' <<<"$out"
within "$out" "CH1 frequency (Hz)" 2 1.96e6 2.04e6
within "$out" "CH1 frequency (Hz)" 3 1.96e6 2.04e6
within "$out" "CH1 peak-to-peak (V)" 3 1.95 2.08

for index in 32 -1 x ""; do
  expect_failure 'not a time/div index (0 to 31)' "$capture" -t "$index" localhost "$sim_port"
done
for arguments in "-t" "localhost"; do
  # shellcheck disable=SC2086  # the arguments are words
  expect_failure 'usage:' "$capture" $arguments
done
expect_failure 'cannot connect' "$capture" 127.0.0.1 1

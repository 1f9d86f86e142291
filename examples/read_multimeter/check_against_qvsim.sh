#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: read_multimeter against qvsim's readings (--dmm) over the virtual USB
# bus and over TCP: each function's value in its unit, and over range.
# Arguments: HOST_DIR (the host_programs fixture's directory) SOURCE_DIR
set -euo pipefail
# shellcheck source=examples/testing/qvsim_child.sh
source "$2/examples/testing/qvsim_child.sh" "$1" read_multimeter
multimeter="$example"

# --dmm F:DIGITS:EXPONENT:PREFIX[:neg]: digits / 10^exponent, prefix 0 n,
# 1 u, 2 m, 3 k, 4 M, 255 none; a letter among the digits is over range.
start_qvsim dmm --dmm 0:1234:3:255:neg --dmm 4:4700:3:3 --dmm 5:0220:1:1 --dmm 8:1000:1:3 --dmm 10:0235:1:255 \
  --dmm 7:0L00:0:255
while read -r function expected; do
  for link in usb tcp; do
    if [ "$link" = usb ]; then
      out="$(QV_USB_SIM="$sim_socket" "$multimeter" "$function")"
    else
      out="$("$multimeter" "$function" localhost "$sim_port")"
    fi
    echo "$out"
    [ "$out" = "$expected" ] || { echo "$function over $link: expected '$expected'" >&2; exit 1; }
  done
done <<'CASES'
dcv DC voltage: -1.234 V
ohm resistance: 4700 Ohm
cap capacitance: 2.2e-05 F
freq frequency: 100000 Hz
temp temperature: 23.5 degC
cont continuity: OL (over range)
CASES

for arguments in "" "volts" "dcv localhost"; do
  # shellcheck disable=SC2086  # the arguments are words
  expect_failure 'usage:' "$multimeter" $arguments
done
expect_failure 'cannot connect' "$multimeter" dcv 127.0.0.1 1

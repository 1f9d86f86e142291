#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: interpolate_trigger against qvsim (a 2 MHz sine of 2 Vpp on CH1, 50
# samples a period at 1 us/div) over the virtual USB bus and over TCP: the
# crossing lies at the instrument's trigger, at 0 V, within a sample.
# Arguments: HOST_DIR (the host_programs fixture's directory) SOURCE_DIR
set -euo pipefail
# shellcheck source=examples/testing/qvsim_child.sh
source "$2/examples/testing/qvsim_child.sh" "$1" interpolate_trigger
interpolate="$example"

check() {
  echo "$1"
  grep -Eq '^instrument trigger at point 600 \(t = 0\), code 127; crossing found at point (599|600|601) \([-+][01]\)$' <<<"$1"
  # frame position within a sample of 600, t within 10 ns, the code 127 +- 2.
  awk '/^interpolated x10: crossing at point [0-9]+ of 440,/ {
         p = $11 + 0; t = $14 + 0; c = $17 + 0; found = 1 }
       END { exit !(found && p > 599 && p < 601 && t > -1e-8 && t < 1e-8 && c >= 125 && c <= 129) }' <<<"$1"
}
start_qvsim sine --ch1 sine,freq=2M,vpp=2
check "$(QV_USB_SIM="$sim_socket" "$interpolate")"
check "$("$interpolate" localhost "$sim_port")"
expect_failure 'cannot connect' "$interpolate" 127.0.0.1 1

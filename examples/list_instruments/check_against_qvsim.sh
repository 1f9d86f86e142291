#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: list_instruments against qvsim with two instruments on its virtual
# USB bus and one over TCP, and against nothing, a refused port and a silent
# instrument.
# Arguments: HOST_DIR (the host_programs fixture's directory) SOURCE_DIR
set -euo pipefail
# shellcheck source=examples/testing/qvsim_child.sh
source "$2/examples/testing/qvsim_child.sh" "$1" list_instruments
list="$example"

start_qvsim bus --instruments 2
out="$(QV_USB_SIM="$sim_socket" "$list" localhost "$sim_port")"
echo "$out"
grep -q '^slot 0: USB .*#QVSIM-000001&' <<<"$out"
grep -q '^  serial QVSIM-000001, name QVSIM, ARM 2024061501, FPGA 3, signal generator yes$' <<<"$out"
grep -q '^slot 1: USB .*#QVSIM-000002&' <<<"$out"
grep -q '^2 instrument(s) on USB$' <<<"$out"
grep -q '^slot 2: TCP localhost:' <<<"$out"
grep -q '^  serial QVSIM-TCP, ' <<<"$out"

# No bus: nothing on USB is a failure of the listing.
QV_USB_SIM="$work/none.sock" expect_failure 'slot 0: no more instruments on USB' "$list"
# Port 1 on the loopback refuses.
QV_USB_SIM="$sim_socket" expect_failure 'slot 2: cannot connect over TCP' "$list" 127.0.0.1 1
# A silent instrument: the TCP connect succeeds, the first query does not.
start_qvsim silent --stall-after 0
QV_USB_SIM="$work/none.sock" expect_failure 'slot 0: cannot read the serial number' "$list" 127.0.0.1 "$sim_port"

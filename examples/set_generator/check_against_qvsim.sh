#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Test: set_generator against qvsim over the virtual USB bus and over TCP:
# what it reads back is what it set, also through qvctl; an instrument without
# a generator, and one that takes the sets but answers nothing, fail it.
# Arguments: HOST_DIR (the host_programs fixture's directory) SOURCE_DIR
set -euo pipefail
# shellcheck source=examples/testing/qvsim_child.sh
source "$2/examples/testing/qvsim_child.sh" "$1" set_generator
generator="$example"

check() {
  echo "$1"
  grep -q '^wave       1 (square)$' <<<"$1"
  grep -q '^frequency  2500 Hz$' <<<"$1"
  grep -q '^amplitude  1500 mVpp$' <<<"$1"
  grep -q '^offset     200 mV (magnitude; set -200 mV)$' <<<"$1"
  grep -q '^duty       30 %$' <<<"$1"
  grep -q '^output     on$' <<<"$1"
}
start_qvsim generator
check "$(QV_USB_SIM="$sim_socket" "$generator")"
check "$("$generator" localhost "$sim_port")"
# The instrument keeps them: another program reads the same values.
out="$("$host/prefix/bin/qvctl" gen --tcp "127.0.0.1:$sim_port")"
echo "$out"
grep -qi 'square' <<<"$out"
grep -q '2.5' <<<"$out"

start_qvsim none --no-generator
expect_failure 'has no signal generator' "$generator" localhost "$sim_port"
# Sets read no reply, so they pass on an instrument that stopped answering
# after the capability query; the first read-back shows it.
start_qvsim silent --stall-after 1
expect_failure 'the wave did not read back' "$generator" localhost "$sim_port"

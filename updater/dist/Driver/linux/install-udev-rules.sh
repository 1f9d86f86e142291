#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Installs the udev rules that let a normal user reach the instrument and its
# DFU boot loader, then makes udev apply them to devices already plugged in.
# Run as root (the updater starts it through pkexec). Running it again only
# refreshes the installed copy.
set -eu

rules_name=60-qv-instrument.rules
rules_dir=/etc/udev/rules.d

if [ "$(id -u)" -ne 0 ]; then
    echo "install-udev-rules.sh: must run as root; try: sudo '$0'" >&2
    exit 1
fi

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
source_rules="$here/$rules_name"
if [ ! -f "$source_rules" ]; then
    echo "install-udev-rules.sh: $source_rules is missing" >&2
    exit 1
fi

if ! command -v udevadm >/dev/null 2>&1; then
    echo "install-udev-rules.sh: udevadm not found; this system does not run udev, nothing installed" >&2
    exit 1
fi

mkdir -p "$rules_dir"
install -m 0644 "$source_rules" "$rules_dir/$rules_name"
udevadm control --reload-rules
udevadm trigger --subsystem-match=usb
echo "Installed $rules_dir/$rules_name. Unplug the instrument and plug it in again if it was connected."

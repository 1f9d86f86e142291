#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Checks the Debian package as a user receives it: its file list and fields,
# lintian's verdict, then the unpacked programs, a host program built with
# pkg-config against the unpacked headers and libraries, and the qv Python
# package driving the unpacked qvsim. Usage: check_package.sh PACKAGE.deb
set -euo pipefail
deb="$(realpath "$1")"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../../scripts/lib/qvsim_tcp.sh
. "$source_dir/scripts/lib/qvsim_tcp.sh"
scratch="$(mktemp -d)"
sim=""
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null && wait "$sim" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
libdir="usr/lib/$multiarch"
programs=(LyraAutoUpdate qvctl qvdfu qvscope qvsim qvsim-update-service)

# The file list: everything a user and a host program need, where Debian looks.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$scratch/files"
expected=(
  "$libdir/libQVHardDll.so" "$libdir/libQVSoftDll.so"
  "$libdir/cmake/QV/QVConfig.cmake" "$libdir/cmake/QV/QVTargets.cmake"
  "$libdir/pkgconfig/qvhard.pc" "$libdir/pkgconfig/qvsoft.pc"
  usr/include/QVHardDll.h usr/include/QVSoftDll.h
  usr/lib/qv-instruments/LyraAutoUpdate usr/lib/qv-instruments/rescure.txt usr/lib/qv-instruments/rescure_en.txt
  usr/lib/qv-instruments/Driver/linux/60-qv-instrument.rules
  usr/lib/qv-instruments/Driver/linux/install-udev-rules.sh
  usr/lib/udev/rules.d/60-qv-instrument.rules
  usr/lib/python3/dist-packages/qv/__init__.py
  usr/share/applications/qvscope.desktop usr/share/icons/hicolor/scalable/apps/qvscope.svg
  usr/share/doc/qv-instruments/copyright usr/share/doc/qv-instruments/changelog.gz
)
for program in "${programs[@]}"; do
  expected+=("usr/bin/$program" "usr/share/man/man1/$program.1.gz")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" "$scratch/files" || fail "not in the package: $file"
done
grep -qE "^$libdir/libQVHardDll\.so\.[0-9]+$" "$scratch/files" || fail "libQVHardDll has no SONAME link"
allowed="^usr/(bin|include|share/man|share/doc|share/applications|share/icons|lib/python3|lib/udev|lib/qv-instruments|lib/$multiarch)/"
outside="$(grep -v '/$' "$scratch/files" | grep -vE "$allowed" || true)"
[ -z "$outside" ] || fail "files outside the expected folders: $outside"
depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in libusb-1.0-0 libcurl4 libqt6widgets6 python3-numpy; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done

# lintian: errors fail the check; each report that stays is explained in
# lintian-accepted beside this script.
# The copyright file must satisfy lintian in full: no tag about it may stay.
lintian --fail-on error --suppress-tags-from-file "$source_dir/packaging/tests/lintian-accepted" "$deb" \
  >"$scratch/lintian.out" || { cat "$scratch/lintian.out"; fail "lintian reports errors"; }
cat "$scratch/lintian.out"
if grep -i copyright "$scratch/lintian.out"; then fail "lintian complains about the copyright file"; fi

# The unpacked programs, with the unpacked libraries.
dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root"
export LD_LIBRARY_PATH="$root/$libdir"
version="$(dpkg-deb -f "$deb" Version)"
for program in "${programs[@]}"; do
  said="$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version)" || fail "$program --version failed"
  [[ "$said" == "$program $version"$'\n'* && "$said" == *"MIT licence"* ]] ||
    fail "$program --version does not give its version and licence: $said"
done
grep -qF "License: MIT" "$root/usr/share/doc/qv-instruments/copyright" || fail "the copyright file names no MIT licence"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/LyraAutoUpdate" --help | grep -q -- "--cli" ||
  fail "LyraAutoUpdate --help"
"$root/usr/bin/qvdfu" --help >/dev/null || fail "qvdfu --help"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/qvscope" --help | grep -q -- "--tcp" || fail "qvscope --help"

# A host program built the way libusb's and libsigrok's users build theirs.
flags="$(PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$root/$libdir/pkgconfig" pkg-config --cflags --libs qvhard)"
# shellcheck disable=SC2086  # the flags are words
cc -o "$scratch/host_probe" "$source_dir/examples/host_probe/host_probe.c" -I"$source_dir/examples/include" $flags ||
  fail "host program built with pkg-config: cc failed ($flags)"
set +e
QV_USB_SIM="" "$scratch/host_probe" >"$scratch/probe.out" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] && grep -q "0 instrument(s) on USB" "$scratch/probe.out" ||
  fail "host_probe without an instrument: exit $status, $(cat "$scratch/probe.out")"

# The qv package with Debian's python3, against the unpacked qvsim over TCP.
start_qvsim_tcp "$root/usr/bin/qvsim" "$scratch/qvsim.out" || fail "the unpacked qvsim did not start: $(cat "$scratch/qvsim.out")"
sim=$qvsim_pid
port=$qvsim_port
PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 - "$port" <<'PYTHON' || fail "the qv package"
import sys
import qv
with qv.Instrument.tcp("127.0.0.1", int(sys.argv[1])) as scope:
    frame = scope.capture(channels=(1,))
    assert len(frame.t) > 0 and len(frame[1]) == len(frame.t), "an empty frame"
print(f"check_package: qv {qv.__version__} captured {len(frame.t)} points from the unpacked qvsim")
PYTHON
echo "check_package: $(basename "$deb") passes ($(wc -l <"$scratch/files") entries)"

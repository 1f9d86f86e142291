#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# pip installs the qv package from the source tree into a fresh venv, without
# network, and the venv's python captures a frame from qvsim with it.
# Usage: venv_install_check.sh PYTHON SOURCE_DIR WORK_DIR QVSIM LIBRARY_PATH
set -euo pipefail
python="$1" source_dir="$2" work="$3" qvsim="$4" library_path="$5"
rm -rf "$work"
mkdir -p "$work"
sim=""
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; wait 2>/dev/null; true' EXIT
fail() { echo "venv_install_check: $*" >&2; exit 1; }
# pip builds in the folder it is given: a copy keeps the source tree clean
# (-L: the package's LICENSE is a link to the project's).
cp -rL "$source_dir/python" "$work/source"
rm -rf "$work/source/tests"

# With the system's numpy (and setuptools and wheel) visible, as on a machine
# without network: the wheel is built from the source and installed.
"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip wheel -q --no-deps --no-index --no-build-isolation -w "$work/dist" "$work/source" \
  >"$work/wheel.log" 2>&1 || fail "pip wheel: $(cat "$work/wheel.log")"
wheel="$(ls "$work"/dist/qv-*.whl)"
# The wheel says its licence and carries the licence text, as the MIT licence asks.
"$python" - "$wheel" <<'CHECK' || fail "the wheel lacks its licence"
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
metadata = next(n for n in names if n.endswith(".dist-info/METADATA"))
text = zipfile.ZipFile(sys.argv[1]).read(metadata).decode()
assert "License: MIT" in text and "Classifier: License :: OSI Approved :: MIT License" in text, text
assert any(n.endswith("LICENSE") for n in names), names
CHECK
"$work/venv/bin/python" -m pip install -q --no-index "$wheel" >"$work/install.log" 2>&1 ||
  fail "pip install: $(cat "$work/install.log")"

# A venv of its own sees no numpy and cannot reach an index here: installing
# the same wheel must stop on the numpy the package declares.
"$python" -m venv "$work/isolated"
if "$work/isolated/bin/python" -m pip install -q --no-index "$wheel" >"$work/isolated.log" 2>&1; then
  fail "installed without numpy: the package does not declare it"
fi
grep -q "numpy" "$work/isolated.log" || fail "the isolated install failed for another reason: $(cat "$work/isolated.log")"

# shellcheck source=../../scripts/lib/qvsim_tcp.sh
. "$source_dir/scripts/lib/qvsim_tcp.sh"
start_qvsim_tcp "$qvsim" "$work/qvsim.out" || fail "qvsim did not start: $(cat "$work/qvsim.out")"
sim=$qvsim_pid
port=$qvsim_port
cd "$work"
QV_LIBRARY_PATH="$library_path" "$work/venv/bin/python" - "$port" "$work/venv" <<'PYTHON'
import importlib.metadata
import sys
import qv
assert qv.__file__.startswith(sys.argv[2]), f"qv imported from {qv.__file__}, not from the venv"
assert any(r.startswith("numpy") for r in importlib.metadata.requires("qv")), "numpy is not declared"
assert importlib.metadata.version("qv") == qv.__version__
with qv.Instrument.tcp("127.0.0.1", int(sys.argv[1])) as scope:
    frame = scope.capture(channels=(1, 2))
assert len(frame.t) > 0 and frame[1].shape == frame.t.shape and frame[2].shape == frame.t.shape
print(f"venv_install_check: qv {qv.__version__} from a venv captured {len(frame.t)} points")
PYTHON

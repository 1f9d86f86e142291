#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Makes OUT_DIR/NAME.zip from a Windows build: one folder NAME holding
#   bin/      QVHardDll.dll, QVSoftDll.dll, qvctl.exe, qvsim.exe (stripped)
#   include/  QVHardDll.h, QVSoftDll.h
#   lib/      the import libraries for MinGW (.dll.a) and MSVC (.lib), the .def files
#   LICENSE, README-Windows.txt
# Arguments: BUILD_DIR OUT_DIR NAME
set -euo pipefail
build="$1" out="$2" name="$3"
source="$(cd "$(dirname "$0")/../.." && pwd)"
strip="$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")"

stage="$out/$name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/bin" "$stage/include" "$stage/lib"
for program in QVHardDll.dll QVSoftDll.dll qvctl.exe qvsim.exe; do
  "$strip" -o "$stage/bin/$program" "$build/bin/$program"
done
for library in hard/QVHardDll soft/QVSoftDll; do
  stem="$(basename "$library")"
  cp "$source/$(dirname "$library")/include/$stem.h" "$stage/include/"
  cp "$source/$library.def" "$build/$library.dll.a" "$build/lib/$stem.lib" "$stage/lib/"
done
cp "$source/LICENSE" "$source/packaging/windows/README-Windows.txt" "$stage/"
# Windows readers expect CR LF in a text file.
sed -i 's/$/\r/' "$stage/README-Windows.txt" "$stage/LICENSE"
(cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")
rm -rf "$stage"

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# The Windows zip's top folder: what the install tree holds beside bin/
# (DLLs, programs), lib/ (import libraries, .def files) and include/ (the two
# headers). scripts/package --windows installs each architecture's build and
# zips it.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/windows/README-Windows.txt" DESTINATION .)

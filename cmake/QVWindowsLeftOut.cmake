# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# What is not built for Windows, and why: one list. Each entry is a target
# name (library, program or test suite); the directories ask
# qv_windows_leaves_out(NAME) before they add it.
set(QV_WINDOWS_LEFT_OUT
  # Debian has no mingw build of Qt, libcurl, libusb, FFTW or OpenSSL.
  qvscope                    # Qt Widgets, FFTW (viewer/ is not added at all)
  qv_client_plot             # Qt Gui: qvctl is built without --plot
  qv_client_plot_tests
  qvctl_plot
  qv_updater_service         # libcurl
  qv_decode                  # libsigrokdecode and its Python: qvctl.exe is made without decode
  qv_decode_tests
  LyraAutoUpdate             # the updater program waits for its own work (updater/app is not added)
  qvsim_update_service       # cpp-httplib built with OpenSSL
  qvsim-update-service
  qv_usbfs_testbed           # umockdev and Linux usbfs
  qv_client_sigrok           # libzip: qvctl is built without --format sr
  qv_client_sigrok_tests
  # Fuzzers, benchmarks, the Python package, the examples' install tests and
  # the Debian package are Linux-side work and are not configured here.
)
function(qv_windows_leaves_out name result)
  if(WIN32 AND name IN_LIST QV_WINDOWS_LEFT_OUT)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# What of a test suite is not built for Windows, and why: test files (paths
# from the source root) that need what Windows lacks or what is not ported yet.
set(QV_WINDOWS_LEFT_OUT_TEST_FILES
  # The virtual bus on a Unix-domain socket (Windows serves it over TCP only),
  # raw AF_UNIX clients and SIGUSR1: not ported yet.
  sim/tests/servers_test.cpp
  sim/tests/qvsim_program_test.cpp
  sim/tests/dfu_bus_test.cpp
  # qvctl.exe has no decode (libsigrokdecode is not built for Windows).
  tools/qvctl/e2e_tests/qvctl_decode_e2e_test.cpp
)

# qv_windows_remove_test_files(LIST_VAR): LIST_VAR without the test files
# QV_WINDOWS_LEFT_OUT_TEST_FILES names (on Windows only).
function(qv_windows_remove_test_files list_var)
  if(NOT WIN32)
    return()
  endif()
  set(kept)
  foreach(file IN LISTS ${list_var})
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${file}")
    if(NOT relative IN_LIST QV_WINDOWS_LEFT_OUT_TEST_FILES)
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

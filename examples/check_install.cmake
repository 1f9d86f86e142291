# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and builds and runs the host_probe
# example against it, the way a host program uses the libraries.
# Arguments: BUILD_DIR, SOURCE_DIR, WORK_DIR, C_FLAGS (sanitizer flags of the build).
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
                RESULT_VARIABLE r OUTPUT_QUIET)
if(r)
  message(FATAL_ERROR "install failed: ${r}")
endif()
foreach(f bin/libQVHardDll.so include/QVHardDll.h lib/cmake/QV/QVConfig.cmake)
  if(NOT EXISTS "${WORK_DIR}/prefix/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/host_probe" -B "${WORK_DIR}/probe"
                        -G Ninja "-DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix" "-DCMAKE_C_FLAGS=${C_FLAGS}"
                        "-DCMAKE_EXE_LINKER_FLAGS=${C_FLAGS}"
                RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(r)
  message(FATAL_ERROR "configuring the consumer failed:\n${out}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/probe" RESULT_VARIABLE r OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(r)
  message(FATAL_ERROR "building the consumer failed:\n${out}")
endif()
# No instrument is plugged in here: host_probe must say so and exit 1.
execute_process(COMMAND "${WORK_DIR}/probe/host_probe" RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT r EQUAL 1 OR NOT out MATCHES "0 instrument\\(s\\) on USB")
  message(FATAL_ERROR "host_probe without an instrument: exit ${r}, expected 1:\n${out}")
endif()
# Bad arguments: exit 2 with the reason.
foreach(arguments "127.0.0.1;0" "127.0.0.1;5025x" "no-such-host.invalid;5025")
  execute_process(COMMAND "${WORK_DIR}/probe/host_probe" ${arguments} RESULT_VARIABLE r OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT r EQUAL 2)
    message(FATAL_ERROR "host_probe ${arguments}: exit ${r}, expected 2:\n${out}")
  endif()
endforeach()
message(STATUS "${out}")

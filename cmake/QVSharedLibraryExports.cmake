# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# For the export checks run with cmake -P (soft/tests/check_exports.cmake,
# cmake/QVCheckDef.cmake):
#   qv_shared_library_exports(RESULT NM LIBRARY): the function names a Linux
#   shared library exports (nm -D --defined-only), sorted.
function(qv_shared_library_exports result nm library)
  execute_process(COMMAND "${nm}" -D --defined-only "${library}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${library}")
  endif()
  string(REGEX MATCHALL "[0-9a-fA-F]+ [TtWw] [A-Za-z_][A-Za-z0-9_]*" lines "${dump}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]+ [TtWw] " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  list(SORT names)
  set(${result} ${names} PARENT_SCOPE)
endfunction()

# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# The shared library exports exactly the functions its header declares, 27 of them.
# Run as: cmake -DNM=<nm> -DLIB=<libQVSoftDll.so> -DHEADER=<QVSoftDll.h> -P check_exports.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/QVSharedLibraryExports.cmake")
qv_shared_library_exports(exported "${NM}" "${LIB}")

file(READ "${HEADER}" header)
string(REGEX MATCHALL "QVSOFT_API [^;(]*[ *]([A-Za-z_][A-Za-z0-9_]*)\\(" decls "${header}")
set(declared)
foreach(d IN LISTS decls)
  string(REGEX REPLACE ".*[ *]([A-Za-z_][A-Za-z0-9_]*)\\($" "\\1" name "${d}")
  list(APPEND declared "${name}")
endforeach()

list(SORT exported)
list(SORT declared)
list(LENGTH declared n)
if(NOT exported STREQUAL declared OR NOT n EQUAL 27)
  message(FATAL_ERROR "exports differ from the header (${n} declared)\nexported: ${exported}\ndeclared: ${declared}")
endif()
message(STATUS "${n} exports, all declared")

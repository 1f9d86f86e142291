# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# A library's .def file lists exactly what the library exports, and nothing
# more: a Windows host program links against the names Linux programs use.
#   cmake -DMODE=linux   -DTOOL=<nm>      -DLIB=<libNAME.so> -DDEF=<NAME.def> -P QVCheckDef.cmake
#   cmake -DMODE=windows -DTOOL=<objdump> -DLIB=<NAME.dll>   -DDEF=<NAME.def>
#         [-DMSVC_LIB=<NAME.lib> -DNM=<nm>] -P QVCheckDef.cmake
# In windows mode the names must be undecorated (no _name, no name@8) and the
# MSVC import library, when given, must offer each one under the symbol an
# MSVC program's object refers to.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/QVSharedLibraryExports.cmake")

function(read_def result)
  file(STRINGS "${DEF}" lines)
  set(names)
  set(in_exports FALSE)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^;" OR line STREQUAL "")
      continue()
    elseif(line STREQUAL "EXPORTS")
      set(in_exports TRUE)
    elseif(in_exports)
      list(APPEND names "${line}")
    endif()
  endforeach()
  list(SORT names)
  set(${result} ${names} PARENT_SCOPE)
endfunction()

function(run result)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${err}")
  endif()
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

# The names objdump -p prints in a DLL's "[Ordinal/Name Pointer] Table".
function(dll_exports result)
  run(dump "${TOOL}" -p "${LIB}")
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)" table "${dump}")
  set(table "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
  set(names)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
    string(STRIP "${name}" name)
    list(APPEND names "${name}")
  endforeach()
  list(SORT names)
  set(${result} ${names} PARENT_SCOPE)
endfunction()

read_def(listed)
list(LENGTH listed count)
if(count EQUAL 0)
  message(FATAL_ERROR "${DEF} lists no exports")
endif()
if(MODE STREQUAL "linux")
  qv_shared_library_exports(exported "${TOOL}" "${LIB}")
elseif(MODE STREQUAL "windows")
  dll_exports(exported)
else()
  message(FATAL_ERROR "MODE is '${MODE}': linux or windows")
endif()
if(NOT exported STREQUAL listed)
  set(missing ${listed})
  list(REMOVE_ITEM missing ${exported})
  set(extra ${exported})
  list(REMOVE_ITEM extra ${listed})
  message(FATAL_ERROR "${LIB} and ${DEF} differ\nlisted, not exported: ${missing}\nexported, not listed: ${extra}")
endif()

if(MODE STREQUAL "windows" AND MSVC_LIB)
  # An MSVC object calls NAME through __imp_NAME (x86-64) or __imp__NAME
  # (x86, where cdecl C names carry one underscore); the import library must
  # offer both that pointer and the call thunk.
  run(symbols "${NM}" "${MSVC_LIB}")
  set(prefix "")
  if(symbols MATCHES "__imp__[A-Za-z]" AND NOT symbols MATCHES " __imp_QV")
    set(prefix "_")
  endif()
  foreach(name IN LISTS listed)
    if(NOT symbols MATCHES " __imp_${prefix}${name}\n" OR NOT symbols MATCHES " T ${prefix}${name}\n")
      message(FATAL_ERROR "${MSVC_LIB} lacks ${prefix}${name} or __imp_${prefix}${name}")
    endif()
  endforeach()
endif()
message(STATUS "${count} exports, as ${DEF} lists them")

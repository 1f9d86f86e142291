# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# A Windows DLL or program carries its version resource (the project's
# version, its own file name, the MIT licence) and, for a program, the
# manifest that makes UTF-8 its code page.
#   cmake -DSTRINGS=<strings> -DFILE=<file> -DVERSION=<x.y.z> [-DMANIFEST=ON] -P QVCheckResources.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(name "${FILE}" NAME)
# The version resource's texts are UTF-16: key and value follow each other.
execute_process(COMMAND "${STRINGS}" -el "${FILE}" OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${STRINGS} -el ${FILE} failed")
endif()
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" texts "${out}")
function(expect_value key pattern)
  list(FIND texts "${key}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FILE}: no ${key} in its version resource")
  endif()
  math(EXPR at "${at} + 1")
  list(GET texts ${at} value)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${FILE}: ${key} is '${value}', not like '${pattern}'")
  endif()
endfunction()
string(REPLACE "." "\\." version_pattern "${VERSION}")
expect_value(FileVersion "^${version_pattern}$")
expect_value(ProductVersion "^${version_pattern}$")
expect_value(OriginalFilename "^${name}$")
expect_value(LegalCopyright "MIT")
expect_value(FileDescription ".")
if(MANIFEST)
  file(STRINGS "${FILE}" manifest REGEX "activeCodePage")
  if(NOT manifest MATCHES ">UTF-8</activeCodePage>")
    message(FATAL_ERROR "${FILE}: no manifest with the UTF-8 code page")
  endif()
endif()
message(STATUS "${name}: version ${VERSION}, resource and manifest as they should be")

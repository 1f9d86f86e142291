# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# A Windows DLL or program needs only DLLs every Windows has (and our own
# two): the C++ runtime, libgcc and winpthread are linked in.
#   cmake -DOBJDUMP=<objdump> -DFILE=<file.dll|file.exe> -P QVCheckImports.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls
  kernel32.dll user32.dll advapi32.dll ws2_32.dll setupapi.dll winusb.dll
  msvcrt.dll ucrtbase.dll shell32.dll ole32.dll bcrypt.dll ntdll.dll)
set(own_dlls qvharddll.dll qvsoftdll.dll)

execute_process(COMMAND "${OBJDUMP}" -p "${FILE}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(foreign)
set(imports)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  list(APPEND imports "${dll}")
  # The universal C runtime's API sets (api-ms-win-crt-*.dll) are system DLLs.
  if(NOT lower IN_LIST system_dlls AND NOT lower IN_LIST own_dlls AND NOT lower MATCHES "^api-ms-win-")
    list(APPEND foreign "${dll}")
  endif()
endforeach()
if(NOT imports)
  message(FATAL_ERROR "${FILE}: no import table found")
endif()
if(foreign)
  message(FATAL_ERROR "${FILE} needs DLLs that are not part of Windows: ${foreign}\n(all imports: ${imports})")
endif()
message(STATUS "${FILE} imports ${imports}")

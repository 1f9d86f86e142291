# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Makes a program's manual page from its --help with help2man, compressed as
# Debian wants it (gzip -9n: no name or time stamp, so the page is reproducible).
# Arguments: PROGRAM, SUMMARY (the one-line description), PAGE (the .1.gz to write), VERSION, HELP2MAN,
# ENVIRONMENT (VAR=value list for running the program).
get_filename_component(folder "${PAGE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
string(REGEX REPLACE "\\.gz$" "" plain "${PAGE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} "${HELP2MAN}" --no-info --no-discard-stderr
          --version-string=${VERSION} "--name=${SUMMARY}" --output=${plain} "${PROGRAM}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status)
  message(FATAL_ERROR "help2man ${PROGRAM}: ${status}\n${errors}")
endif()
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "gzip ${plain}: ${status}")
endif()

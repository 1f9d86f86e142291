# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Runs the catalogue tool over the sources into a copy of CATALOGUE and fails
# when a text has no finished translation: a text added to the code without
# its translation, or a catalogue not brought up to date with the code.
#   cmake -DPROJECT_IN=... -DGENERATOR=... -DLUPDATE=... -DCATALOGUE=... -DWORK=... -P QVCatalogueCheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DIN_FILE=${PROJECT_IN}" "-DOUT_FILE=${WORK}/project.json" -P "${GENERATOR}"
  RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "could not write the catalogue tool's project file")
endif()
file(COPY_FILE "${CATALOGUE}" "${WORK}/catalogue.ts")
execute_process(COMMAND "${LUPDATE}" -project "${WORK}/project.json" -no-obsolete -ts "${WORK}/catalogue.ts"
  RESULT_VARIABLE updated OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT updated EQUAL 0)
  message(FATAL_ERROR "the catalogue tool failed: ${errors}")
endif()
file(READ "${WORK}/catalogue.ts" text)
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"unfinished\"" unfinished "${text}")
list(LENGTH unfinished count)
if(count GREATER 0)
  string(REGEX REPLACE "</source>[^;]*" "" names "${unfinished}")
  string(REPLACE "<source>" "\n  " names "${names}")
  message(FATAL_ERROR "${count} text(s) of the sources have no translation in ${CATALOGUE} "
                      "(build the qvscope_window_lupdate target, then translate them):${names}")
endif()

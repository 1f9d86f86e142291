# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# libFuzzer targets. With QV_BUILD_FUZZ on (clang only), all code is built
# with fuzzer coverage instrumentation, and
#
#   qv_add_fuzzer(NAME SOURCE CORPUS_DIR LIBS...)
#
# adds the fuzzer NAME (which must end in _fuzzer) from SOURCE, which defines
# LLVMFuzzerTestOneInput, linked with LIBS. CORPUS_DIR holds its checked-in
# seed inputs. Fuzzers are not tests: ctest does not run them; scripts/fuzz
# does, from the list this file writes to <build>/fuzzers.txt (one fuzzer a
# line: name, executable, seed corpus, separated by tabs).
if(QV_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QV_BUILD_FUZZ needs clang (use the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(QV_FUZZER_LIST "${CMAKE_BINARY_DIR}/fuzzers.txt")

function(qv_add_fuzzer name source corpus_dir)
  if(NOT QV_BUILD_FUZZ)
    return()
  endif()
  if(NOT name MATCHES "_fuzzer$")
    message(FATAL_ERROR "qv_add_fuzzer: '${name}' must end in _fuzzer")
  endif()
  if(NOT IS_DIRECTORY "${corpus_dir}")
    message(FATAL_ERROR "qv_add_fuzzer: no seed corpus at ${corpus_dir}")
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY QV_FUZZERS "${name}\t$<TARGET_FILE:${name}>\t${corpus_dir}")
endfunction()

# qv_add_fuzzers_here(LIBS...): every NAME_fuzzer.cpp of the calling folder,
# each with its seed corpus in corpus/NAME/, linked with LIBS.
function(qv_add_fuzzers_here)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_fuzzer.cpp")
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "_fuzzer$" "" corpus ${name})
    qv_add_fuzzer(${name} ${source} "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${corpus}" ${ARGN})
  endforeach()
endfunction()

# Written once every directory has added its fuzzers.
function(_qv_write_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY QV_FUZZERS)
  list(JOIN fuzzers "\n" lines)
  if(lines)
    string(APPEND lines "\n")
  endif()
  file(GENERATE OUTPUT "${QV_FUZZER_LIST}" CONTENT "${lines}")
endfunction()
if(QV_BUILD_FUZZ)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _qv_write_fuzzer_list)
endif()

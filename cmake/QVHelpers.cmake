# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# GoogleTest and GoogleMock are the heaviest headers of every test file:
# precompiled once (qv_test_pch) and reused by every test program.
# -Winvalid-pch turns a precompiled header that a program's flags cannot use
# (which the compiler would otherwise skip in silence) into a warning. Qt makes
# the programs that use it position-independent code (-fPIC) rather than
# position-independent executables (-fPIE); every test program is built so,
# and all can share the one header. The test programs' own files are compiled
# without optimisation (as the sanitizer builds compile everything): they are
# built far more often than they run long, and the code they test keeps the
# build's optimisation.
function(_qv_precompile_test_headers target)
  if(NOT TARGET qv_test_pch)
    set(stub "${CMAKE_BINARY_DIR}/qv_test_pch.cpp")
    file(WRITE "${stub}" "int main() { return 0; }\n")
    add_executable(qv_test_pch "${stub}")
    target_link_libraries(qv_test_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
    target_precompile_headers(qv_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    target_compile_options(qv_test_pch PRIVATE -fPIC -O0)
  endif()
  target_precompile_headers(${target} REUSE_FROM qv_test_pch)
  target_compile_options(${target} PRIVATE -fPIC -O0 -Winvalid-pch)
endfunction()

# qv_add_test_suite(NAME DIR LIBS...): one GoogleTest executable per component,
# made of every *_test.cpp in DIR, so adding a test file needs no CMake edit.
function(qv_add_test_suite name dir)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  qv_windows_leaves_out(${name} left_out)
  if(left_out)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  qv_windows_remove_test_files(sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  _qv_precompile_test_headers(${name})
  # NO_PRETTY_VALUES: a parameterised case keeps the name its suite gives it
  # (or its index) instead of a dump of its parameter's bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# qv_add_library(NAME SOURCE_DIR INCLUDE_DIR VERSION DEPS...): a deliverable shared
# library lib<NAME>.so built from every .cpp below SOURCE_DIR with hidden
# visibility (only QV_EXPORT symbols leave it), plus a static twin
# <lower-case stem>_static from the same objects for tests and benchmarks, which
# reach internal code the shared library hides.
function(qv_add_library name stem src_dir include_dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${src_dir}/*.cpp")
  if(NOT sources)
    # A library whose sources have not arrived yet is simply not built.
    message(STATUS "${name}: no sources yet, not built")
    return()
  endif()
  add_library(${stem}_obj OBJECT ${sources})
  target_include_directories(${stem}_obj PUBLIC
    $<BUILD_INTERFACE:${include_dir}> $<BUILD_INTERFACE:${src_dir}>)
  set_target_properties(${stem}_obj PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${stem}_obj PRIVATE QV_BUILDING_LIBRARY)
  target_link_libraries(${stem}_obj PUBLIC ${ARGN})

  add_library(${stem}_static STATIC $<TARGET_OBJECTS:${stem}_obj>)
  target_link_libraries(${stem}_static PUBLIC ${stem}_obj)
  if(WIN32)
    # A program linked with the static twin calls the exports inside itself,
    # not through a DLL's import table: its header must not say dllimport.
    target_compile_definitions(${stem}_static INTERFACE QV_BUILDING_LIBRARY)
  endif()

  add_library(${name} SHARED $<TARGET_OBJECTS:${stem}_obj>)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${include_dir}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(WIN32)
    qv_windows_library(${name} "${src_dir}/..")
  else()
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
      LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/exports.map")
    # Hidden visibility keeps our own symbols in; the version script also keeps in
    # the template instantiations and static-library code that would otherwise leak.
    target_link_options(${name} PRIVATE "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map")
  endif()
  add_library(QV::${name} ALIAS ${name})
  # A shared library is loaded, never run: no execute bit.
  install(TARGETS ${name} EXPORT QVTargets
    LIBRARY DESTINATION "${QV_LIBRARY_DIR}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  file(GLOB headers "${include_dir}/*.h")
  install(FILES ${headers} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
  add_dependencies(qv_installed ${name})
endfunction()

# qv_add_test_suite_from(NAME SOURCES files... LIBS libs... [TIMEOUT seconds]
#                        [ENVIRONMENT VAR=value]): a GoogleTest executable made of
# the files given, for a folder that holds more than one suite. TIMEOUT is
# each test's limit (default 300 s); ENVIRONMENT is set for every test. One
# variable only: gtest_discover_tests would split a list of them and keep the first.
function(qv_add_test_suite_from name)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 suite "" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT")
  list(LENGTH suite_ENVIRONMENT environment_count)
  if(environment_count GREATER 1)
    message(FATAL_ERROR "qv_add_test_suite_from(${name}): one ENVIRONMENT variable only, not ${suite_ENVIRONMENT}")
  endif()
  qv_windows_leaves_out(${name} left_out)
  if(left_out)
    return()
  endif()
  qv_windows_remove_test_files(suite_SOURCES)
  if(NOT suite_SOURCES)
    return()
  endif()
  if(NOT suite_TIMEOUT)
    set(suite_TIMEOUT 300)
  endif()
  set(properties TIMEOUT ${suite_TIMEOUT})
  if(suite_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT ${suite_ENVIRONMENT})
  endif()
  add_executable(${name} ${suite_SOURCES})
  target_link_libraries(${name} PRIVATE ${suite_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  _qv_precompile_test_headers(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()

# qv_find_python(VAR module...): VAR (cached) names the first python3 on the
# PATH that imports every module given, or is false when none does (a pyenv
# shim without numpy may come before the system's python3).
function(_qv_python_imports_all result candidate)
  execute_process(COMMAND "${candidate}" -c "import ${_qv_python_imports}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(qv_find_python var)
  string(JOIN ", " _qv_python_imports ${ARGN})
  find_program(${var} NAMES python3 VALIDATOR _qv_python_imports_all)
endfunction()

# qv_keep_this_systems_sources(LIST_VAR): LIST_VAR without the files made for
# the other system: a file named *_posix.cpp has a *_windows.cpp sibling, and
# each build keeps its own.
function(qv_keep_this_systems_sources list_var)
  if(WIN32)
    list(FILTER ${list_var} EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER ${list_var} EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  set(${list_var} ${${list_var}} PARENT_SCOPE)
endfunction()

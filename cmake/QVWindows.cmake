# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# The Windows build (mingw-w64, cmake/toolchains/): what differs from the Linux
# one before any directory is added. Included by the top-level CMakeLists.txt
# when WIN32.

# Only system DLLs beside ours: the C++ runtime, libgcc and winpthread are
# linked into every DLL and program. A host program then needs nothing but
# QVHardDll.dll and QVSoftDll.dll, and never meets another libstdc++ copy.
add_link_options(-static -static-libgcc -static-libstdc++)

# Programs and DLLs side by side, as a Windows program finds its DLLs (its
# own folder first): the tests under wine load the fresh libraries from there.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

# The wine prefix of this build (created by the first program run, about
# 20 s), so that a test run neither shares nor alters the user's ~/.wine.
# Every program the build or ctest runs under the emulator sees it.
set(QV_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "The wine prefix the Windows tests run in")
# With the address space laid out at random, about one wine start in 1,500
# fails before the program runs ("failed to map the shared user data"): the
# tests run wine with randomisation off (setarch -R, inherited by every
# process a test starts).
find_program(QV_SETARCH_PROGRAM setarch NO_CMAKE_FIND_ROOT_PATH)
set(QV_FIXED_LAYOUT "")
if(QV_SETARCH_PROGRAM)
  set(QV_FIXED_LAYOUT "${QV_SETARCH_PROGRAM};-R")
endif()
if(CMAKE_CROSSCOMPILING AND QV_WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;WINEPREFIX=${QV_WINEPREFIX};WINEDEBUG=-all;${QV_FIXED_LAYOUT};${QV_WINE_PROGRAM}")
endif()
# Test lists are read when ctest runs, not after each link: a build then
# starts no wine at all.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# GoogleTest built for the target from the sources Debian's googletest
# package ships (no mingw build of it is packaged), under the names
# find_package(GTest) gives on Linux (its own CMakeLists.txt makes them).
if(QV_BUILD_TESTS)
  find_path(QV_GOOGLETEST_SOURCE_DIR CMakeLists.txt PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "GoogleTest's source folder (Debian package googletest)")
  if(NOT QV_GOOGLETEST_SOURCE_DIR)
    message(FATAL_ERROR "GoogleTest's sources are missing: install googletest (scripts/setup --windows)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory("${QV_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main gmock gmock_main)
    # Not our code: the project's warnings are not asked of it.
    target_compile_options(${library} PRIVATE -w)
    set_target_properties(${library} PROPERTIES UNITY_BUILD OFF)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
  include(GoogleTest)
  enable_testing()
endif()

# The header-only libraries (CLI11, nlohmann-json) have no mingw package but
# need none: their headers are the host's. The host's include folder itself
# must not reach the cross compiler (its C library headers would shadow
# mingw's), so each library's folder is linked alone into one of our own.
set(QV_HOST_HEADERS_DIR "${CMAKE_BINARY_DIR}/host-headers")
# _qv_header_only_library(TARGET HEADER FOLDER VERSION_HEADER VERSION_REGEX):
# the version is the regex's groups, joined by dots, in VERSION_HEADER.
function(_qv_header_only_library target header folder version_header version_regex)
  find_path(include_dir "${header}" PATHS /usr/include /usr/local/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT include_dir)
    message(FATAL_ERROR "${header} not found on the host: scripts/setup installs it")
  endif()
  file(READ "${include_dir}/${version_header}" text)
  if(NOT text MATCHES "${version_regex}")
    message(FATAL_ERROR "no version found in ${include_dir}/${version_header}")
  endif()
  set(version "${CMAKE_MATCH_1}")
  set(version_major "${CMAKE_MATCH_1}")
  foreach(group 2 3)
    if(NOT CMAKE_MATCH_${group} STREQUAL "")
      string(APPEND version ".${CMAKE_MATCH_${group}}")
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${QV_HOST_HEADERS_DIR}")
  file(CREATE_LINK "${include_dir}/${folder}" "${QV_HOST_HEADERS_DIR}/${folder}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${QV_HOST_HEADERS_DIR}")
  unset(include_dir CACHE)
  # find_package(PACKAGE) in the directories finds the target above through
  # a package configuration of our own, with the host package's version.
  string(REGEX REPLACE "::.*" "" package "${target}")
  set(config_dir "${QV_HOST_HEADERS_DIR}/cmake/${package}")
  file(WRITE "${config_dir}/${package}Config.cmake"
    "# The host's header-only ${package} for the Windows build (cmake/QVWindows.cmake).\n")
  file(WRITE "${config_dir}/${package}ConfigVersion.cmake"
    "set(PACKAGE_VERSION ${version})\n"
    "if(PACKAGE_FIND_VERSION_MAJOR AND NOT PACKAGE_FIND_VERSION_MAJOR STREQUAL \"${version_major}\")\n"
    "  set(PACKAGE_VERSION_COMPATIBLE FALSE)\n"
    "else()\n"
    "  set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
    "endif()\n")
  set(${package}_DIR "${config_dir}" CACHE PATH "The host's header-only ${package}" FORCE)
endfunction()
_qv_header_only_library(CLI11::CLI11 CLI/CLI.hpp CLI CLI/Version.hpp
  "define CLI11_VERSION_MAJOR ([0-9]+).*define CLI11_VERSION_MINOR ([0-9]+).*define CLI11_VERSION_PATCH ([0-9]+)")
_qv_header_only_library(nlohmann_json::nlohmann_json nlohmann/json.hpp nlohmann nlohmann/detail/abi_macros.hpp
  "define NLOHMANN_JSON_VERSION_MAJOR ([0-9]+).*define NLOHMANN_JSON_VERSION_MINOR ([0-9]+).*define NLOHMANN_JSON_VERSION_PATCH ([0-9]+)")

enable_language(RC)
find_program(QV_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-16 llvm-dlltool-15 llvm-dlltool-14
  DOC "Makes the MSVC import libraries (.lib) from the .def files")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QV_DLLTOOL_MACHINE i386:x86-64)
else()
  set(QV_DLLTOOL_MACHINE i386)
endif()

# _qv_windows_resource(TARGET NAME FILE_NAME FILE_TYPE DESCRIPTION [MANIFEST]):
# the version resource (and for a program the manifest) compiled into TARGET.
function(_qv_windows_resource target name file_name file_type description)
  set(QV_RC_NAME "${name}")
  set(QV_RC_FILE_NAME "${file_name}")
  set(QV_RC_FILE_TYPE "${file_type}")
  set(QV_RC_DESCRIPTION "${description}")
  set(QV_RC_MANIFEST "")
  if(ARGN STREQUAL "MANIFEST")
    # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST
    set(QV_RC_MANIFEST "1 24 \"${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest\"")
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest" SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# qv_windows_library(TARGET LIBRARY_DIR): NAME.dll (no lib prefix) whose export
# table is exactly LIBRARY_DIR/NAME.def, its mingw import library NAME.dll.a,
# its MSVC import library NAME.lib made from the same .def, a version
# resource; and the tests that its exports match the .def and that it needs
# only system DLLs.
function(qv_windows_library target library_dir)
  cmake_path(NORMAL_PATH library_dir)
  set(def "${library_dir}/${target}.def")
  set(description "${${target}_DESCRIPTION}")
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "" LINK_DEPENDS "${def}")
  # With a .def file the linker exports what it lists, under the names it
  # lists (undecorated on i686 too), and nothing it would export on its own.
  target_link_options(${target} PRIVATE "${def}")
  _qv_windows_resource(${target} ${target} "${target}.dll" VFT_DLL "${description}")
  _qv_windows_check_resources(${target} OFF)
  set(lib "${CMAKE_BINARY_DIR}/lib/${target}.lib")
  if(QV_LLVM_DLLTOOL)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/lib"
      COMMAND "${QV_LLVM_DLLTOOL}" -m ${QV_DLLTOOL_MACHINE} -d "${def}" -D "${target}.dll" -l "${lib}"
      COMMENT "MSVC import library ${target}.lib" VERBATIM)
  else()
    message(WARNING "llvm-dlltool not found (scripts/setup --windows installs it): no ${target}.lib")
  endif()
  set_property(TARGET ${target} PROPERTY QV_MSVC_IMPORT_LIBRARY "${lib}")
  set_property(TARGET ${target} PROPERTY QV_DEF_FILE "${def}")
  install(FILES "${def}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  if(QV_LLVM_DLLTOOL)
    install(FILES "${lib}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  endif()
  if(QV_BUILD_TESTS)
    add_test(NAME ${target}_windows_exports
      COMMAND ${CMAKE_COMMAND} -DMODE=windows -DTOOL=${CMAKE_OBJDUMP} -DLIB=$<TARGET_FILE:${target}> -DDEF=${def}
              -DMSVC_LIB=${lib} -DNM=${QV_HOST_NM} -P "${PROJECT_SOURCE_DIR}/cmake/QVCheckDef.cmake")
  endif()
  qv_windows_check_imports(${target})
endfunction()

# qv_windows_program(TARGET DESCRIPTION): a console program with its version
# resource and the manifest (UTF-8 code page), needing only system DLLs.
function(qv_windows_program target description)
  _qv_windows_resource(${target} ${target} "${target}.exe" VFT_APP "${description}" MANIFEST)
  _qv_windows_check_resources(${target} ON)
  qv_windows_check_imports(${target})
endfunction()

function(_qv_windows_check_resources target manifest)
  if(QV_BUILD_TESTS)
    add_test(NAME ${target}_windows_resources
      COMMAND ${CMAKE_COMMAND} -DSTRINGS=${QV_HOST_STRINGS} -DFILE=$<TARGET_FILE:${target}> -DVERSION=${PROJECT_VERSION}
              -DMANIFEST=${manifest}
              -P "${PROJECT_SOURCE_DIR}/cmake/QVCheckResources.cmake")
  endif()
endfunction()

# qv_windows_check_imports(TARGET): a test that TARGET imports only system
# DLLs (and our own two).
function(qv_windows_check_imports target)
  if(QV_BUILD_TESTS)
    add_test(NAME ${target}_windows_imports
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILE=$<TARGET_FILE:${target}>
              -P "${PROJECT_SOURCE_DIR}/cmake/QVCheckImports.cmake")
  endif()
endfunction()
find_program(QV_HOST_NM NAMES nm DOC "The host's nm (reads the MSVC import libraries)")
find_program(QV_HOST_STRINGS NAMES strings DOC "The host's strings (reads the version resources)")

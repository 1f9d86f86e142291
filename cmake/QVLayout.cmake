# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# Where everything goes when installed. Two layouts:
#
#   prefix  (default) a self-contained folder for `cmake --install --prefix DIR`:
#           programs and both libraries side by side in DIR/bin, found through
#           RPATH $ORIGIN; LyraAutoUpdate's Driver/ and rescue texts beside it;
#           the qv package in DIR/bin/python.
#   system  the Debian package (prefix /usr): programs in bin, libraries in the
#           multiarch library folder with no RPATH, LyraAutoUpdate and the files
#           it reads from its own folder in lib/qv-instruments (linked from bin),
#           the qv package where Debian's python3 looks, udev rules where udev
#           looks, a manual page for every program.
set(QV_LAYOUT "prefix" CACHE STRING "Install layout: prefix (self-contained folder) or system (Debian package)")
set_property(CACHE QV_LAYOUT PROPERTY STRINGS prefix system)

if(QV_LAYOUT STREQUAL "system")
  set(QV_PROGRAM_DIR "${CMAKE_INSTALL_BINDIR}")
  set(QV_LIBRARY_DIR "${CMAKE_INSTALL_LIBDIR}")
  set(QV_UPDATER_DIR "${CMAKE_INSTALL_LIBDIR}/../qv-instruments")
  cmake_path(NORMAL_PATH QV_UPDATER_DIR)
  set(QV_PYTHON_DIR "lib/python3/dist-packages")
  set(QV_UDEV_RULES_DIR "lib/udev/rules.d")
  set(CMAKE_SKIP_INSTALL_RPATH ON)
  set(default_manual_pages ON)
elseif(QV_LAYOUT STREQUAL "prefix")
  set(QV_PROGRAM_DIR "${CMAKE_INSTALL_BINDIR}")
  set(QV_LIBRARY_DIR "${CMAKE_INSTALL_BINDIR}")
  set(QV_UPDATER_DIR "${CMAKE_INSTALL_BINDIR}")
  set(QV_PYTHON_DIR "${CMAKE_INSTALL_BINDIR}/python")
  set(QV_UDEV_RULES_DIR "")
  set(CMAKE_INSTALL_RPATH "$ORIGIN")
  set(default_manual_pages OFF)
else()
  message(FATAL_ERROR "QV_LAYOUT is '${QV_LAYOUT}': prefix or system")
endif()
option(QV_MANUAL_PAGES "Make and install a manual page for every program (help2man)" ${default_manual_pages})
if(QV_MANUAL_PAGES)
  find_program(QV_HELP2MAN help2man REQUIRED)
endif()

# Everything `cmake --install` installs is built by this target, so a
# program that installs (scripts/demo) builds no tests and misses nothing.
add_custom_target(qv_installed)

# qv_install_program(TARGET SUMMARY text [DESTINATION DIR] [HELP_ENVIRONMENT VAR=value...]):
# installs a program (DIR defaults to QV_PROGRAM_DIR; a program installed
# elsewhere gets a link in QV_PROGRAM_DIR), makes it part of qv_installed and,
# with QV_MANUAL_PAGES, makes its manual page from its --help (SUMMARY is the
# page's one-line description).
function(qv_install_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "DESTINATION;SUMMARY" "HELP_ENVIRONMENT")
  if(NOT program_SUMMARY)
    message(FATAL_ERROR "qv_install_program(${target}): SUMMARY is missing")
  endif()
  if(NOT program_DESTINATION)
    set(program_DESTINATION "${QV_PROGRAM_DIR}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION "${program_DESTINATION}")
  add_dependencies(qv_installed ${target})
  if(WIN32)
    # Its version resource and manifest (cmake/QVWindows.cmake).
    qv_windows_program(${target} "${program_SUMMARY}")
  endif()
  if(NOT program_DESTINATION STREQUAL QV_PROGRAM_DIR)
    file(RELATIVE_PATH link_target "/${QV_PROGRAM_DIR}" "/${program_DESTINATION}/${target}")
    install(CODE "file(CREATE_LINK \"${link_target}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QV_PROGRAM_DIR}/${target}\" SYMBOLIC)")
  endif()
  if(QV_MANUAL_PAGES)
    set(page "${CMAKE_BINARY_DIR}/man/${target}.1.gz")
    add_custom_command(OUTPUT "${page}"
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DSUMMARY=${program_SUMMARY}" -DPAGE=${page}
              -DVERSION=${PROJECT_VERSION} -DHELP2MAN=${QV_HELP2MAN} "-DENVIRONMENT=${program_HELP_ENVIRONMENT}"
              -P "${PROJECT_SOURCE_DIR}/cmake/QVManualPage.cmake"
      DEPENDS ${target} "${PROJECT_SOURCE_DIR}/cmake/QVManualPage.cmake"
      COMMENT "Manual page of ${target}" VERBATIM)
    add_custom_target(${target}_manual_page ALL DEPENDS "${page}")
    add_dependencies(qv_installed ${target}_manual_page)
    install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endif()
endfunction()

# qv_install_pkg_config(TARGET NAME SUMMARY): NAME.pc for a library, so that
# `pkg-config --cflags --libs NAME` builds a host program against it. The
# prefix written into it is that of the install (`cmake --install --prefix`
# may choose another one than the build's).
function(qv_install_pkg_config target name summary)
  if(NOT TARGET ${target})
    return()
  endif()
  set(QV_PC_NAME "${name}")
  set(QV_PC_SUMMARY "${summary}")
  set(QV_PC_LIBRARY "${target}")
  set(QV_PC_INSTALL_PREFIX "@QV_PC_INSTALL_PREFIX@")  # filled in at install time
  set(QV_PC_RPATH "")
  if(QV_LAYOUT STREQUAL "prefix")
    # A folder outside the loader's search path: programs linked from it find it again.
    set(QV_PC_RPATH " -Wl,-rpath,\${libdir}")
  endif()
  set(template "${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc.in")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/qv.pc.in" "${template}" @ONLY)
  install(CODE "
    set(QV_PC_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${template}\" \"${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc\" @ONLY)
    file(INSTALL \"${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")")
endfunction()

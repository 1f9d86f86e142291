# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from a build in the system layout
# (scripts/package: the package preset, prefix /usr). One package carries it
# all: both libraries with their headers, CMake package and pkg-config files,
# the programs with their manual pages, the udev rules and the qv Python package.
if(NOT QV_LAYOUT STREQUAL "system")
  return()
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "qv-instruments")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "QV instrument software developers")
set(CPACK_PACKAGE_CONTACT "QV instrument software developers <qv-instruments@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "software for handheld oscilloscope, multimeter and generator instruments")
set(CPACK_PACKAGE_DESCRIPTION
  "PC-side software for handheld instruments that combine a two-channel
digital storage oscilloscope, a multimeter and a signal generator:
the libraries libQVHardDll (instruments over USB or TCP) and
libQVSoftDll (waveform processing) with their headers, the firmware
updater LyraAutoUpdate, the live scope window qvscope, the shell tool
qvctl, the DfuSe file tool qvdfu, the simulator qvsim with a stand-in
update service, the udev rules for the instruments and the qv Python
package.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# The install runs with DESTDIR, so that what is written into files (the
# pkg-config prefix) is the prefix on the target system, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://qv-instruments.invalid/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps must find our own libraries in the staging folder, not ask for a package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/hard;${CMAKE_BINARY_DIR}/soft")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, python3-numpy")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The libraries are registered through the ldconfig trigger, not by calling
# ldconfig from the maintainer scripts (our own scripts replace CPack's).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${PROJECT_SOURCE_DIR}/packaging/debian/triggers;${PROJECT_SOURCE_DIR}/packaging/debian/postinst;${PROJECT_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The copyright file and changelog Debian wants in /usr/share/doc/<package>
# (changelog.gz: the version has no Debian revision, this is a native package).
set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" DESTINATION "${doc_dir}")
set(changelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/packaging/debian/changelog" > "${changelog}"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/debian/changelog" VERBATIM)
add_custom_target(qv_package_changelog ALL DEPENDS "${changelog}")
add_dependencies(qv_installed qv_package_changelog)
install(FILES "${changelog}" DESTINATION "${doc_dir}")

include(CPack)

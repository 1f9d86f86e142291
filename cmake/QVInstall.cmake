# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
include(CMakePackageConfigHelpers)
set(QV_CONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/QV")
install(EXPORT QVTargets NAMESPACE QV:: DESTINATION "${QV_CONFIG_DIR}")
configure_package_config_file(cmake/QVConfig.cmake.in "${CMAKE_CURRENT_BINARY_DIR}/QVConfig.cmake"
  INSTALL_DESTINATION "${QV_CONFIG_DIR}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/QVConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/QVConfig.cmake" "${CMAKE_CURRENT_BINARY_DIR}/QVConfigVersion.cmake"
  DESTINATION "${QV_CONFIG_DIR}")

# The licence text travels with every copy (the Debian package carries it as
# its copyright file instead).
if(QV_LAYOUT STREQUAL "prefix")
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/qv-instruments")
endif()

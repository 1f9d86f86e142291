include(CMakePackageConfigHelpers)
set(QV_CONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/QV")
install(EXPORT QVTargets NAMESPACE QV:: DESTINATION "${QV_CONFIG_DIR}")
configure_package_config_file(cmake/QVConfig.cmake.in "${CMAKE_CURRENT_BINARY_DIR}/QVConfig.cmake"
  INSTALL_DESTINATION "${QV_CONFIG_DIR}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/QVConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/QVConfig.cmake" "${CMAKE_CURRENT_BINARY_DIR}/QVConfigVersion.cmake"
  DESTINATION "${QV_CONFIG_DIR}")

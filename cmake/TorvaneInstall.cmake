# Install rules: libraries, headers, a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS Kestrum ConsoleTools EXPORT TorvaneConsoleToolsTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/Kestrum include/Torvane DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/TorvaneConsoleTools)
install(EXPORT TorvaneConsoleToolsTargets NAMESPACE Torvane:: DESTINATION ${packageDir})
configure_package_config_file(cmake/TorvaneConsoleToolsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfig.cmake INSTALL_DESTINATION ${packageDir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
# The Find module goes with the package: utf8proc ships no CMake package of its own.
install(FILES ${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfig.cmake
    ${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/FindUtf8proc.cmake DESTINATION ${packageDir})

# The prefix is found relative to the .pc file, so the installed tree can be moved.
file(RELATIVE_PATH pcToPrefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pcToPrefix "${pcToPrefix}")
configure_file(cmake/torvane-consoletools.pc.in ${PROJECT_BINARY_DIR}/torvane-consoletools.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/torvane-consoletools.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Install rules: libraries, headers, a CMake package and a pkg-config file.
#
# Components, one per Debian package (cmake/TorvanePackaging.cmake):
#   Runtime      the shared libraries
#   Development  headers, static libraries, the shared libraries' link names,
#                the CMake package with its Find module, the .pc file
#   Command      the torvane command, its manual and its shell completions
#                (tools/torvane/CMakeLists.txt)
include(CMakePackageConfigHelpers)

# The shared and the static libraries can be installed side by side, so each
# kind exports its targets to a file of its own; the package config picks one.
if(BUILD_SHARED_LIBS)
    set(libraryKind Shared)
else()
    set(libraryKind Static)
endif()

install(TARGETS Kestrum ConsoleTools EXPORT TorvaneConsoleTools${libraryKind}Targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(DIRECTORY include/Kestrum include/Torvane DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/TorvaneConsoleTools)
install(EXPORT TorvaneConsoleTools${libraryKind}Targets NAMESPACE Torvane:: DESTINATION ${packageDir}
    COMPONENT Development)
configure_package_config_file(cmake/TorvaneConsoleToolsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfig.cmake INSTALL_DESTINATION ${packageDir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
# The Find modules go with the package: utf8proc and PCRE2 ship no CMake package of their own.
install(FILES ${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfig.cmake
    ${PROJECT_BINARY_DIR}/TorvaneConsoleToolsConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/FindUtf8proc.cmake ${PROJECT_SOURCE_DIR}/cmake/FindPcre2.cmake
    DESTINATION ${packageDir} COMPONENT Development)

# The prefix is found relative to the .pc file, so the installed tree can be moved.
file(RELATIVE_PATH pcToPrefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pcToPrefix "${pcToPrefix}")
# gettext's functions: in the C library on glibc (no flags), else libintl.
set(pcIntlLibs "")
foreach(library IN LISTS Intl_LIBRARIES)
    if(library)
        get_filename_component(libraryName ${library} NAME_WE)
        string(REGEX REPLACE "^lib" "-l" libraryFlag ${libraryName})
        string(APPEND pcIntlLibs " ${libraryFlag}")
    endif()
endforeach()
configure_file(cmake/torvane-consoletools.pc.in ${PROJECT_BINARY_DIR}/torvane-consoletools.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/torvane-consoletools.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT Development)

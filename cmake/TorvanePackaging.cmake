# Debian packages with CPack, one per install component (cmake/TorvaneInstall.cmake):
#   torvane                     the command, its manual and shell completions
#   libtorvaneconsoletools0     the shared libraries (named after their SONAME)
#   libtorvaneconsoletools-dev  headers, static and shared libraries, CMake package, .pc file
#
# The development package holds the static libraries as well, which a build of
# shared libraries does not make: packaging/build-debs.sh builds both kinds and
# runs CPack over the two build trees.
set(TORVANE_PACKAGE_CONTACT "Torvane ConsoleTools maintainers <maintainers@users.noreply.c-seed-25bb9009.example>"
    CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvane-consoletools)
set(CPACK_PACKAGE_VENDOR "Torvane ConsoleTools")
set(CPACK_PACKAGE_CONTACT "${TORVANE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Command Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds what the binaries link against: libc, libstdc++, libutf8proc2.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The command links the toolkit's own shared libraries, which dpkg-shlibdeps
# must find in the runtime package's staging folder (beside the command's);
# the dependency on that package comes from the component dependency below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../Runtime/usr/${CMAKE_INSTALL_LIBDIR})
# A shlibs file for the shared libraries, so that packages built on them get "(>= version)".
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# A component's dependency on another becomes "package (= version)".
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_COMMAND_PACKAGE_NAME torvane)
set(CPACK_DEBIAN_COMMAND_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_COMMAND_DEPENDS Runtime)
set(CPACK_DEBIAN_COMMAND_DESCRIPTION "full-screen dialogs for shell scripts
torvane shows menus, a scrolled viewer for files of any size, line input and
messages that wait for a key, and reports the answer to the calling script.
This package holds the command, its manual page torvane(1) and its bash and
zsh completions.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtorvaneconsoletools${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "console user-interface toolkit for Unix terminals
Torvane ConsoleTools shows full-screen menus and scrolled texts, reads keys and
lines, and draws with cursor moves and colours, for C++ programs on Unix
terminals. This package holds the shared libraries.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtorvaneconsoletools-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
# The CMake package finds utf8proc, and static linking needs it.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libutf8proc-dev, libpcre2-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "console user-interface toolkit for Unix terminals (development files)
Torvane ConsoleTools shows full-screen menus and scrolled texts, reads keys and
lines, and draws with cursor moves and colours, for C++ programs on Unix
terminals. This package holds the headers, the static libraries, the link
names of the shared ones, the CMake package (find_package(TorvaneConsoleTools))
and the pkg-config file (torvane-consoletools).")

# Run when cpack runs: it refuses packages whose development part would lack
# the static libraries, and gives each package a summary of its own.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CheckPackageTrees.cmake)
include(CPack)

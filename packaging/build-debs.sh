#!/usr/bin/env bash
# Builds the three Debian packages (cmake/TorvanePackaging.cmake) into build/packages:
#   packaging/build-debs.sh
# Two release trees: one of static libraries only, which the development
# package needs beside the shared ones, and one of shared libraries with the
# command. CPack then packages the two trees together.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_EXAMPLES=OFF)

echo "==> Configuring the static libraries (build/package-static)"
cmake -S . -B build/package-static "${common[@]}" -DBUILD_SHARED_LIBS=OFF -DTORVANE_BUILD_TOOLS=OFF
echo "==> Building the static libraries"
cmake --build build/package-static --parallel "$jobs"

# Debian's zsh looks for the completions of packages in vendor-completions.
echo "==> Configuring the shared libraries and the command (build/package-shared)"
cmake -S . -B build/package-shared "${common[@]}" -DBUILD_SHARED_LIBS=ON \
    -DTORVANE_ZSH_COMPLETION_DIR=share/zsh/vendor-completions
echo "==> Building the shared libraries and the command"
cmake --build build/package-shared --parallel "$jobs"

echo "==> Packaging with CPack"
rm -rf build/packages
projects="$root/build/package-shared;TorvaneConsoleTools;ALL;/;$root/build/package-static;TorvaneConsoleTools;ALL;/"
(cd build/package-shared && cpack -G DEB -D "CPACK_INSTALL_CMAKE_PROJECTS=$projects" -D "CPACK_PACKAGE_DIRECTORY=$root/build/packages")
rm -rf build/packages/_CPack_Packages
echo "==> Packages in build/packages:"
ls -1 build/packages/*.deb

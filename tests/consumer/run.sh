#!/usr/bin/env bash
# Builds a host program against an installed prefix, with find_package and
# with pkg-config, and runs both.
#   tests/consumer/run.sh PREFIX
set -euo pipefail
prefix=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expectOutput() {
    local output
    output=$("$@" </dev/null)
    grep -q 'installed toolkit works' <<<"$output" || { echo "unexpected output: $output" >&2; exit 1; }
    grep -q 'size 80x24' <<<"$output" || { echo "unexpected output: $output" >&2; exit 1; }
}

cmake -S "$here" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
expectOutput "$work/cmake/consumer"
echo "consumer built with find_package: ok"

pcdir=$(find "$prefix" -name torvane-consoletools.pc -printf '%h\n' | head -n 1)
libdir=$(dirname "$pcdir")

# The development package holds both kinds of library; the static ones are
# taken on request.
if [ -e "$libdir/cmake/TorvaneConsoleTools/TorvaneConsoleToolsSharedTargets.cmake" ] \
    && [ -e "$libdir/cmake/TorvaneConsoleTools/TorvaneConsoleToolsStaticTargets.cmake" ]; then
    cmake -S "$here" -B "$work/static" -DCMAKE_PREFIX_PATH="$prefix" -DTorvaneConsoleTools_USE_STATIC_LIBS=ON >/dev/null
    cmake --build "$work/static" >/dev/null
    if ldd "$work/static/consumer" | grep -q libTorvane; then
        echo "the consumer asked for the static libraries but links the shared ones" >&2
        exit 1
    fi
    expectOutput "$work/static/consumer"
    echo "consumer built with find_package and the static libraries: ok"
fi
# A static library needs its own dependencies on the link line too: --static adds them.
static=()
[ -e "$libdir/libTorvaneConsoleTools.so" ] || static=(--static)
flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config "${static[@]}" --cflags --libs torvane-consoletools)
# shellcheck disable=SC2086
g++ -std=c++17 "$here/Consumer.cpp" -o "$work/pkgconfig-consumer" $flags -pthread
expectOutput "$work/pkgconfig-consumer"
echo "consumer built with pkg-config: ok"

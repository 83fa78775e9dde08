#!/bin/sh
# Peer comparison: torvane against dialog, whiptail and less in an 80x24
# pseudo-terminal. Options go to compare-peers.py (--help lists them).
set -e
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v python3 >/dev/null 2>&1; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y python3 || { $sudo apt-get update && $sudo apt-get install -y python3; }
fi
exec python3 "$here/compare-peers.py" "$@"

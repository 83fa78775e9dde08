#!/bin/sh
# Stands for a test whose tool is not installed: skipped (status 77) on a
# developer's machine, failed in CI (CI=true), where every check must run.
#   tests/tool-missing.sh TOOL
echo "$1 is not installed: ./quickstart deps installs it"
[ "${CI:-}" = true ] && exit 1
exit 77

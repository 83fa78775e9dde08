#!/bin/sh
# The manual renders without a warning from man (groff) and passes mandoc's lint.
#   tests/manual/lint-manual.sh MANUAL
# mandoc's style messages about SEE ALSO pages that this machine lacks depend on
# the machine, so the lint runs at its warning level.
set -eu
manual=$1
# Without the tools: skipped on a developer's machine, failed in CI.
for tool in mandoc man; do
    command -v "$tool" >/dev/null || exec sh "$(dirname "$0")/../tool-missing.sh" "$tool"
done
messages=$(mandoc -Tlint -W warning "$manual" 2>&1) || { echo "$messages"; exit 1; }
[ -z "$messages" ] || { echo "mandoc -Tlint: $messages"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man --warnings: $warnings"; exit 1; }
echo "$manual: mandoc -Tlint and man --warnings: no message"

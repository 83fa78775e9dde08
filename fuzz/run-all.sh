#!/usr/bin/env bash
# Builds every fuzz target and runs each for a bounded time from its committed
# corpus, in a copy of it so that the committed corpus is not flooded.
# Fails when any target finds a fault; its input is left in the work folder
# (copy it into fuzz/corpus/<target>/, named after the fault, as a regression seed).
#
#   FUZZ_PARALLEL   targets run at once (default: the core count)
#   FUZZ_BUDGET     seconds of wall time for all targets together (default 120): each
#                   target gets FUZZ_BUDGET x FUZZ_PARALLEL / targets seconds, at least
#                   5 and at most 60, so that more targets do not make the run longer
#   FUZZ_SECONDS    seconds per target instead (for example 600 for a long search)
#   FUZZ_BUILD_DIR  build folder (default build/fuzz)
#   FUZZ_WORK_DIR   work folder for corpus copies, logs and findings, made when missing
#                   (default: a new temporary folder)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
parallel=${FUZZ_PARALLEL:-$(nproc)}
budget=${FUZZ_BUDGET:-120}
buildDir=${FUZZ_BUILD_DIR:-$root/build/fuzz}
workDir=${FUZZ_WORK_DIR:-$(mktemp -d -t torvane-fuzz.XXXXXX)}
mkdir -p "$workDir"  # a named folder need not exist yet

command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed" >&2; exit 1; }

cmake -S "$root" -B "$buildDir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTORVANE_BUILD_FUZZERS=ON -DTORVANE_BUILD_TOOLS=ON -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_EXAMPLES=OFF >"$workDir/configure.log" \
    || { cat "$workDir/configure.log" >&2; exit 1; }
cmake --build "$buildDir" --target fuzzers -j "$(nproc)" >"$workDir/build.log" 2>&1 \
    || { tail -n 60 "$workDir/build.log" >&2; exit 1; }

targets=()
for corpus in "$root"/fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
done
(( ${#targets[@]} > 0 )) || { echo "fuzz: no corpus in fuzz/corpus/" >&2; exit 1; }

if [[ -n ${FUZZ_SECONDS:-} ]]; then
    seconds=$FUZZ_SECONDS
else
    seconds=$(( budget * parallel / ${#targets[@]} ))
    (( seconds >= 5 )) || seconds=5
    (( seconds <= 60 )) || seconds=60
fi
echo "fuzz: ${#targets[@]} targets, $seconds s each, $parallel at once"

runTarget() {
    local target=$1 dir="$workDir/$1"
    mkdir -p "$dir"
    cp -r "$root/fuzz/corpus/$target" "$dir/corpus"
    local rc=0
    # At a lower priority: run beside CI's other builds and tests, the fuzzers
    # take the cores those leave idle (pty tests mostly wait) for their time.
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
        nice -n 10 "$buildDir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" >"$dir/log" 2>&1 || rc=$?
    echo "$rc" >"$dir/rc"
}

for target in "${targets[@]}"; do
    [[ -x "$buildDir/fuzz/fuzz_$target" ]] || { echo "fuzz: no target fuzz_$target for corpus $target" >&2; exit 1; }
    while (( $(jobs -rp | wc -l) >= parallel )); do
        wait -n || true
    done
    runTarget "$target" &
done
wait

total=0
failed=0
for target in "${targets[@]}"; do
    dir="$workDir/$target"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
    executions=${executions:-0}
    total=$((total + executions))
    if [[ "$(cat "$dir/rc")" == 0 ]]; then
        printf 'fuzz %-12s %12d executions in %ss: no finding\n' "$target" "$executions" "$seconds"
    else
        failed=1
        printf 'fuzz %-12s %12d executions: FINDING (log %s)\n' "$target" "$executions" "$dir/log"
        grep -E 'property broken|ERROR:|runtime error|SUMMARY' "$dir/log" | head -n 5 | sed 's/^/    /'
        for artifact in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*; do
            [[ -e "$artifact" ]] && echo "    input: $artifact"
        done
    fi
done
printf 'fuzz %-12s %12d executions in %d targets\n' "all" "$total" "${#targets[@]}"
if (( failed )); then
    echo "fuzz: FAILED" >&2
    exit 1
fi
echo "fuzz: passed"

#!/usr/bin/env bash
# Builds the benchmarks (release, preset "benchmark"), runs them once with
# repetitions, and prints each target's ratio from that one run. Repetitions
# of different benchmarks are interleaved, so that a change in the machine's
# load during the run falls on both sides of a ratio.
#   benchmarks/run.sh [--quick] [--strict] [extra Google Benchmark flags]
#     --quick   one repetition and short runs (a smoke run, as in CI)
#     --strict  exit non-zero when a target does not hold
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=5
minTime=0.5
checkFlags=()
passThrough=()
for argument in "$@"; do
    case "$argument" in
        --quick) repetitions=1; minTime=0.05 ;;
        --strict) checkFlags+=(--strict) ;;
        *) passThrough+=("$argument") ;;
    esac
done

./quickstart deps libbenchmark-dev python3 >/dev/null
cmake --preset benchmark >/dev/null
cmake --build --preset benchmark --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

results=$(mktemp --suffix=.json)
trap 'rm -f "$results"' EXIT
build/benchmark/benchmarks/TorvaneBenchmarks \
    --benchmark_repetitions="$repetitions" --benchmark_min_time="$minTime" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$results" --benchmark_out_format=json "${passThrough[@]}"
python3 benchmarks/check-targets.py "${checkFlags[@]}" "$results"

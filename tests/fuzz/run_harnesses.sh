#!/bin/bash
# Runs every libFuzzer harness of a fuzz build beyond its seed corpus, several at once, and prints
# one line per harness: inputs run, coverage, corpus size and any finding.
# Usage: run_harnesses.sh <fuzz build folder> <seconds per harness> <harnesses at once>
# Environment: FUZZ_RSS_MB (memory limit per harness, default 2048), FUZZ_TIMEOUT (seconds one input
# may take, default 10).
#
# New inputs go to <build>/corpus/<name>, never into the seed corpus in the source tree; an input
# that crashes, times out, leaks or runs out of memory is saved in <build>/findings/<name>/.
# Exit status 1 when any harness has a finding.
set -u
build=${1:?fuzz build folder}
seconds=${2:-60}
parallel=${3:-$(nproc)}
rss_mb=${FUZZ_RSS_MB:-2048}
input_timeout=${FUZZ_TIMEOUT:-10}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

seeds="$build/fuzz-seeds"
if [ ! -d "$seeds" ]; then
    echo "no harnesses in $build: run make fuzz first" >&2
    exit 2
fi

# Sanitizer reports end the run, so every finding is one saved input; known leaks of the system
# libraries are left out, and thread-local blocks are found, as in the tests.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp:print_suppressions=0"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run_one() {
    local name=$1
    local harness="$build/bin/fuzz_$name"
    local seed_corpus
    seed_corpus=$(head -n 1 "$seeds/$name")
    local corpus="$build/corpus/$name" findings="$build/findings/$name" log="$build/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    "$harness" -max_total_time="$seconds" -rss_limit_mb="$rss_mb" -timeout="$input_timeout" \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seed_corpus" > "$log" 2>&1
    local status=$?

    local runs coverage units found
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
    units=$(find "$corpus" -type f | wc -l)
    found=$(find "$findings" -type f -newer "$log.start" 2>/dev/null | head -n 1)
    local verdict="clean"
    if [ -n "$found" ]; then
        verdict="FINDING saved as $found"
    elif [ "$status" != 0 ]; then
        verdict="FAILED with status $status (see $log)"
    fi
    printf '%-14s %10s runs  %-22s corpus %5s  %s\n' "$name" "${runs:-?}" "${coverage:-cov: ?}" "$units" "$verdict"
    [ "$verdict" = clean ]
}
export -f run_one
export build seconds rss_mb input_timeout seeds

names=()
for entry in "$seeds"/*; do
    name=$(basename "$entry")
    [ -x "$build/bin/fuzz_$name" ] && names+=("$name")
done
if [ ${#names[@]} = 0 ]; then
    echo "no harnesses in $build/bin: run make fuzz first" >&2
    exit 2
fi
echo "Fuzzing ${#names[@]} harnesses for ${seconds} s each, $parallel at once (logs in $build/logs)"
mkdir -p "$build/logs"
for name in "${names[@]}"; do touch "$build/logs/$name.log.start"; done
printf '%s\n' "${names[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1"' _ {} || exit 1

#!/usr/bin/env bash
# Start-up of the window against the floor (a bare Qt Widgets window): wall time from process start
# until the first paint, and peak memory. Usage: bench/startup.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-30}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cmake --build "$build" --target startup_floor startup_window >/dev/null

# Prints the median wall time in us and the median peak resident set in KiB over $runs runs.
measure() {
    local times=() rss=() i start end report
    report=$(mktemp)
    "$@" >/dev/null 2>&1 || true # warm the file cache
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        /usr/bin/time -f '%M' -o "$report" "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=("$(( (end - start) / 1000 ))")
        rss+=("$(tail -1 "$report")")
    done
    rm -f "$report"
    local t m
    t=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    m=$(printf '%s\n' "${rss[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    echo "$t $m"
}

read -r floor_us floor_kb < <(measure "$build/bench/startup_floor")
read -r text_us text_kb < <(measure "$build/bench/startup_floor" text)
read -r window_us window_kb < <(measure "$build/bench/startup_window")
awk -v fu="$floor_us" -v fk="$floor_kb" -v tu="$text_us" -v tk="$text_kb" -v wu="$window_us" -v wk="$window_kb" \
    -v n="$runs" 'BEGIN {
    printf "runs: %d (median), platform: %s\n", n, ENVIRON["QT_QPA_PLATFORM"]
    printf "floor             %8.1f ms %8d KiB\n", fu / 1000, fk
    printf "floor with text   %8.1f ms %8d KiB\n", tu / 1000, tk
    printf "window            %8.1f ms %8d KiB\n", wu / 1000, wk
    printf "window / floor    %8.2f x  %8.2f x   (goal: at most 1.30 x and 1.20 x)\n", wu / fu, wk / fk
    printf "window / text     %8.2f x  %8.2f x\n", wu / tu, wk / tk
}'

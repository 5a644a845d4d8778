#!/usr/bin/env bash
# Start-up of the window against the floor, a plain Qt Widgets window with the same widgets: wall time
# from process start until the first paint, and peak memory. The two run in turn, floor then window,
# so a drift of the machine's speed falls on both; the ratio is the median of the pairs' ratios.
# A bare empty window is measured too, for what Qt itself costs. Usage: bench/startup.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-30}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cmake --build "$build" --target startup_floor startup_window >/dev/null

report=$(mktemp)
trap 'rm -f "$report"' EXIT

# One run: "<wall us> <peak KiB>".
run() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$report" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(tail -1 "$report")"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

floor=("$build/bench/startup_floor")
window=("$build/bench/startup_window")
bare=("$build/bench/startup_floor" bare)
# Warm the file cache.
for program in floor window bare; do
    declare -n command=$program
    "${command[@]}" >/dev/null 2>&1 || true
done

rows=()
for ((i = 0; i < runs; i++)); do
    read -r bu bk < <(run "${bare[@]}")
    read -r fu fk < <(run "${floor[@]}")
    read -r wu wk < <(run "${window[@]}")
    rows+=("$bu $bk $fu $fk $wu $wk")
done
column() { printf '%s\n' "${rows[@]}" | awk -v c="$1" '{print $c}' | median; }
ratio() { printf '%s\n' "${rows[@]}" | awk -v a="$1" -v b="$2" '{printf "%.4f\n", $a / $b}' | median; }

awk -v n="$runs" -v bu="$(column 1)" -v bk="$(column 2)" -v fu="$(column 3)" -v fk="$(column 4)" \
    -v wu="$(column 5)" -v wk="$(column 6)" -v rt="$(ratio 5 3)" -v rm="$(ratio 6 4)" 'BEGIN {
    printf "runs: %d in turn (median), platform: %s\n", n, ENVIRON["QT_QPA_PLATFORM"]
    printf "bare window       %8.1f ms %8d KiB\n", bu / 1000, bk
    printf "floor             %8.1f ms %8d KiB   (plain Qt, the same widgets)\n", fu / 1000, fk
    printf "window            %8.1f ms %8d KiB\n", wu / 1000, wk
    printf "window / floor    %8.3f x  %8.3f x   (goal: at most 1.00 x in time)\n", rt, rm
}'

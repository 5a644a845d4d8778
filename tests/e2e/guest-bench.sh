# The rig's benchmarks, in one boot. Figures go to OUT/figures.txt (and the console).
OUT=$1
. "$OUT/rig.env"
. "$RIG_SRC/guest-lib.sh"

RAW=$OUT/figures.raw
: >"$RAW"
gadget_make lirv

# The controller and four other HID interfaces; the device side records into memory.
others_start 4 || note "the other HID interfaces did not appear"
if attach lirv 0 "$SCRATCH/bench-lirv"; then
  "$RIG_BENCH" --figures="$RAW" --benchmark_color=false \
    --benchmark_filter='^(send_beside_floor|floor_open_42_reports|walk_only_42|send_all_tabs|enumerate_all|open_close|open_read_strings_close|open_close_held|transport_scan|transport_scan_held|held_writes_42)/' >"$OUT/with-controller.txt" 2>&1
  cat "$OUT/with-controller.txt"
fi
# The whole command, process start and file included, for comparison.
if [ -n "${RIG_CONFIG:-}" ] && [ -x "$RIG_LIRVCTL" ]; then
  cp "$RIG_CONFIG" "$SCRATCH/bench.lcfg"
  for i in 1 2 3; do
    run_in "$OUT/lirvctl-$i" 300 "$RIG_LIRVCTL" send "$SCRATCH/bench.lcfg"
    [ "$(cat "$OUT/lirvctl-$i/status")" = 0 ] && echo "lirvctl_send_$i $(cat "$OUT/lirvctl-$i/ms")" >>"$RAW"
  done
fi
detach lirv
others_stop

# No controller, thirty other HID interfaces.
if others_start 30; then
  timeout -k 5 1200 "$RIG_BENCH" --figures="$RAW" --benchmark_color=false \
    --benchmark_filter='^(send_all_tabs_no_controller|enumerate_all)/' >"$OUT/no-controller.txt" 2>&1 ||
    echo "send_all_tabs_no_controller: stopped or failed (status $?)" >>"$OUT/no-controller.txt"
  cat "$OUT/no-controller.txt"
else
  note "the thirty other HID interfaces did not appear"
fi
others_stop

awk -v build="${RIG_BUILD:-}" '
  BEGIN { if (build != "") printf "build: %s\n", build }
  { if ($1 == "enumerate_all" && ("enumerate_all" in ms)) ms["enumerate_all_30"] = $2; else ms[$1] = $2 }
  END {
    f = ms["send_beside_floor.floor_ms"]; s = ms["send_beside_floor.send_ms"]; h = ms["send_beside_floor.held_ms"]
    n = ms["send_all_tabs_no_controller"]
    if (f != "") printf "floor: cold open, 42 feature reports, close    %10.1f ms\n", f
    if (s != "") printf "send of all tabs, controller + 4 others         %10.1f ms\n", s
    if (ms["send_beside_floor.x_floor"] != "") printf "ratio send / floor                               %10.2f  (goal: at most 1.3)\n", ms["send_beside_floor.x_floor"]
    if (h != "") printf "  the 42 reports each on its own handle, held   %10.1f ms  (%.2f of the floor)\n", h, ms["send_beside_floor.held_x_floor"]
    print "  (the three in turns in each of 25 iterations; medians of the times and of the ratios)"
    if (ms["floor_open_42_reports"] != "") printf "  the floor alone, as its own benchmark          %10.1f ms\n", ms["floor_open_42_reports"]
    if (ms["send_all_tabs"] != "") printf "  the send alone, as its own benchmark           %10.1f ms\n", ms["send_all_tabs"]
    if (ms["walk_only_42"] != "") printf "  the walk of all tabs alone, no USB             %10.2f ms\n", ms["walk_only_42"]
    if (ms["enumerate_all"] != "") printf "  one hid_enumerate, 5 interfaces                %10.2f ms\n", ms["enumerate_all"]
    if (ms["transport_scan"] != "") printf "  one scan of the transport, 5 interfaces        %10.2f ms\n", ms["transport_scan"]
    if (ms["open_close"] != "") printf "  open and close of the controller               %10.2f ms\n", ms["open_close"]
    if (ms["open_read_strings_close"] != "") printf "  open, both strings, close of the controller    %10.2f ms\n", ms["open_read_strings_close"]
    if (ms["transport_scan_held"] != "") printf "  the same scan, controller held open meanwhile  %10.2f ms\n", ms["transport_scan_held"]
    if (ms["held_writes_42"] != "") printf "  one scan and 42 writes, controller held       %10.2f ms\n", ms["held_writes_42"]
    if (ms["open_close_held"] != "") printf "  open and close, controller held open meanwhile%10.2f ms\n", ms["open_close_held"]
    if (ms["enumerate_all_30"] != "") printf "  one hid_enumerate, 30 interfaces               %10.2f ms\n", ms["enumerate_all_30"]
    for (i = 1; i <= 3; ++i) if (ms["lirvctl_send_" i] != "") printf "lirvctl send of all tabs, whole process, run %d  %10.1f ms\n", i, ms["lirvctl_send_" i]
    if (n != "") printf "send of all tabs, no controller, 30 others      %10.1f ms  (goal: at most 100)\n", n
    else print "send of all tabs, no controller, 30 others: no figure (see no-controller.txt)"
  }' "$RAW" >"$OUT/figures.txt"
cat "$OUT/figures.txt" | sed 's/^/rig: /'
touch "$OUT/finished"

# The rig's test scenarios, all in one boot; e2e_rig_test on the host judges what they leave in OUT.
# Each scenario gets a folder with the command's status, stdout and stderr, and for every attached
# device program the reports it took (reports.bin) and its request log (device.log).
OUT=$1
. "$OUT/rig.env"
. "$RIG_SRC/guest-lib.sh"

note "kernel $(uname -r)"
# A copy in memory keeps the command free to open the file as it likes.
CFG=$SCRATCH/rig.lcfg
cp "$RIG_CONFIG" "$CFG"
SEND="$RIG_LIRVCTL send $CFG"

gadget_make lirv
gadget_make look "LIRV clone"

# Nothing with the controller's ids attached.
run_in "$OUT/nodevice" 120 $SEND --voltmeter

# Only a device that has the controller's ids and manufacturer, but a product string.
attach look 0 "$OUT/lookalike/look" &&
  run_in "$OUT/lookalike" 120 $SEND --voltmeter
detach look

# The controller, with four other HID interfaces present: every tab, voltmeter pair included.
others_start 4 || note "the other HID interfaces did not appear"
attach lirv 0 "$OUT/all/lirv" &&
  run_in "$OUT/all" 300 $SEND --voltmeter
detach lirv
others_stop

# One tab without the voltmeter pair.
attach lirv 0 "$OUT/heater/lirv" &&
  run_in "$OUT/heater" 120 $SEND --tab 2
detach lirv

# The look-alike enumerated beside the controller: only the controller may receive anything.
attach look 0 "$OUT/beside/look" &&
  attach lirv 1 "$OUT/beside/lirv" &&
  run_in "$OUT/beside" 120 $SEND --tab 5 &&
  run_in "$OUT/devices" 120 "$RIG_LIRVCTL" devices
detach lirv
detach look

# A user without access to the controller's node: the system's reason, and nothing is written.
# That user runs copies in memory, which it may read wherever the checkout lies and whoever may
# enter it.
NOBODY="setpriv --reuid=65534 --regid=65534 --clear-groups"
UNPRIVILEGED=$SCRATCH/unprivileged
mkdir -p "$UNPRIVILEGED"
cp "$RIG_LIRVCTL" "$CFG" "$UNPRIVILEGED/"
if [ -n "${RIG_PRESENCE:-}" ]; then cp "$RIG_PRESENCE" "$UNPRIVILEGED/rig_presence"; fi
chmod 0755 "$SCRATCH" "$UNPRIVILEGED"
chmod a+rX "$UNPRIVILEGED"/*
UNPRIVILEGED_LIRVCTL=$UNPRIVILEGED/$(basename "$RIG_LIRVCTL")
attach lirv 0 "$OUT/locked/lirv" &&
  run_in "$OUT/locked" 120 $NOBODY "$UNPRIVILEGED_LIRVCTL" send "$UNPRIVILEGED/$(basename "$CFG")" &&
  run_in "$OUT/locked-devices" 120 $NOBODY "$UNPRIVILEGED_LIRVCTL" devices
detach lirv

# The controller refuses the 20th report of the send.
attach lirv 0 "$OUT/refused/lirv" --refuse 20 &&
  run_in "$OUT/refused" 300 $SEND
detach lirv

# Many sends in one process: whatever the transport opens for a send or a message is closed again.
attach lirv 0 "$OUT/repeat/lirv" &&
  run_in "$OUT/repeat" 600 "$RIG_REPEAT" 200 3
detach lirv

# The same with every third report refused and the look-alike beside: the failing paths too must
# close what they open.
attach look 0 "$OUT/repeat-refused/look" &&
  attach lirv 1 "$OUT/repeat-refused/lirv" --refuse-every 3 &&
  run_in "$OUT/repeat-refused" 600 "$RIG_REPEAT" 200 3
detach lirv
detach look

# The device leaves the bus after its 10th report.
attach lirv 0 "$OUT/unbind/lirv" --unbind-after 10 &&
  run_in "$OUT/unbind" 120 $SEND --voltmeter
detach lirv

# The window's indicator while the controller is plugged in and out; times in milliseconds, taken
# when the host side's node has appeared (bound) and has gone (unbound).
now_ms() { echo $(($(date +%s%N) / 1000000)); }
if [ -n "${RIG_PRESENCE:-}" ]; then
  # Not "dir": attach and run_in use that name for their own.
  watched=$OUT/presence
  mkdir -p "$watched"
  "$RIG_PRESENCE" 60 >"$watched/stdout" 2>"$watched/stderr" &
  window=$!
  if wait_for 30 grep -q . "$watched/stdout"; then
    sleep 1
    attach lirv 0 "$watched/lirv" && echo "bound $(now_ms)" >>"$watched/events"
    sleep 2
    echo "unbinding $(now_ms)" >>"$watched/events"
    detach lirv
    echo "unbound $(now_ms)" >>"$watched/events"
    sleep 2
    attach lirv 0 "$watched/lirv-again" && echo "bound $(now_ms)" >>"$watched/events"
    sleep 2
  else
    problem "$watched/stdout" "the window did not show its indicator"
  fi
  kill "$window" 2>/dev/null
  wait "$window" 2>/dev/null
  echo 0 >"$watched/status"
  # Someone without access to the controller's node is told so, with the system's reason.
  locked=$OUT/presence-locked
  mkdir -p "$locked"
  HOME=$SCRATCH $NOBODY "$UNPRIVILEGED/rig_presence" 5 >"$locked/stdout" 2>"$locked/stderr"
  echo $? >"$locked/status"
  detach lirv
fi

# The controller leaves the bus after the 10th report of one command and comes back 300 ms later.
attach lirv 0 "$OUT/replug/lirv" --unbind-after 10 --rebind-after 300 --rebind-udc dummy_udc.0 &&
  run_in "$OUT/replug" 120 "$RIG_REPLUG" 30
detach lirv

touch "$OUT/finished"

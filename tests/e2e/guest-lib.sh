# Helpers for the rig's scenario scripts (sourced; POSIX sh, runs inside the guest as root).
# The caller sets OUT (the results folder) and sources rig.env first.

GADGETS=/sys/kernel/config/usb_gadget
SCRATCH=/run/lirv-rig # in memory; the host's root is read-only here
CONTROLLER_ID="HID_ID=0003:00000912:0000A077"

note() { echo "rig: $*"; }

# problem DEVICE_DIR TEXT: why a scenario could not run, for its folder and the console.
problem() {
  note "$2"
  echo "$2" >>"$(dirname "$1")/problem"
}

# wait_for SECONDS COMMAND...: polls COMMAND every 50 ms; fails after SECONDS.
wait_for() {
  limit=$(($1 * 20))
  shift
  i=0
  while ! "$@" 2>/dev/null; do
    i=$((i + 1))
    [ "$i" -ge "$limit" ] && return 1
    sleep 0.05
  done
  return 0
}

# The hidraw nodes of interfaces with the controller's ids, one a line.
lirv_hidraws() {
  for u in /sys/class/hidraw/hidraw*/device/uevent; do
    [ -f "$u" ] || continue
    if grep -qx "$CONTROLLER_ID" "$u"; then
      node=/dev/$(basename "$(dirname "$(dirname "$u")")")
      [ -c "$node" ] && echo "$node"
    fi
  done
  return 0
}

lirv_count_is() { [ "$(lirv_hidraws | wc -l)" -eq "$1" ]; }

hidraw_count() { ls /sys/class/hidraw 2>/dev/null | wc -l; }

hidraw_at_least() { [ "$(hidraw_count)" -ge "$1" ]; }

# gadget_make NAME [PRODUCT]: a gadget with the controller's ids and one FunctionFS function of
# the same NAME, mounted at /dev/ffs-NAME. Without PRODUCT the device has no product string.
gadget_make() {
  g=$GADGETS/$1
  mkdir -p "$g"
  echo 0x0912 >"$g/idVendor"
  echo 0xa077 >"$g/idProduct"
  echo 0x0200 >"$g/bcdUSB"
  mkdir -p "$g/strings/0x409"
  echo "Pelkramov-I.K. <LIRV>" >"$g/strings/0x409/manufacturer"
  [ -n "${2:-}" ] && echo "$2" >"$g/strings/0x409/product"
  mkdir -p "$g/configs/c.1" "$g/functions/ffs.$1"
  echo 100 >"$g/configs/c.1/MaxPower"
  ln -s "$g/functions/ffs.$1" "$g/configs/c.1/"
  mkdir -p "/dev/ffs-$1"
  mount -t functionfs "$1" "/dev/ffs-$1"
}

# attach NAME UDC DIR [controller options...]: starts the device program on gadget NAME, recording
# into DIR, binds the gadget to UDC (0 or 1) and waits until the host side shows one more interface
# with the controller's ids, whose node goes to DIR/hidraw.
attach() {
  name=$1
  udc=dummy_udc.$2
  dir=$3
  shift 3
  mkdir -p "$dir"
  before=$(lirv_hidraws | wc -l)
  known=" $(lirv_hidraws | tr '\n' ' ') "
  "$RIG_CONTROLLER" --ffs "/dev/ffs-$name" --record "$dir/reports.bin" --log "$dir/device.log" \
    --udc "$GADGETS/$name/UDC" "$@" &
  eval "DEVICE_PID_$name=$!"
  if ! wait_for 10 test -e "/dev/ffs-$name/ep1"; then
    problem "$dir" "the device program $name did not set up its function"
    return 1
  fi
  echo "$udc" >"$GADGETS/$name/UDC"
  if ! wait_for 20 lirv_count_is $((before + 1)); then
    problem "$dir" "the host side did not enumerate the device $name"
    return 1
  fi
  # The device's own node, for the scenarios that look for it in an output.
  for node in $(lirv_hidraws); do
    case $known in *" $node "*) ;; *) echo "$node" >"$dir/hidraw" ;; esac
  done
  return 0
}

# detach NAME: unbinds gadget NAME (if still bound) and ends its device program.
detach() {
  eval "pid=\${DEVICE_PID_$1:-}"
  [ -n "$pid" ] || return 0
  before=$(lirv_hidraws | wc -l)
  if [ -n "$(cat "$GADGETS/$1/UDC")" ]; then
    echo "" >"$GADGETS/$1/UDC"
    wait_for 10 lirv_count_is $((before - 1))
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  eval "DEVICE_PID_$1="
}

# run_in DIR SECONDS COMMAND...: runs COMMAND with a time limit, keeping its output, status and
# duration (DIR/ms, whole milliseconds).
run_in() {
  dir=$1
  limit=$2
  shift 2
  mkdir -p "$dir"
  if ! command -v "$1" >/dev/null; then
    echo "not built: $1" >"$dir/stderr"
    : >"$dir/stdout"
    echo 127 >"$dir/status"
  else
    t0=$(date +%s%N)
    timeout -k 5 "$limit" "$@" >"$dir/stdout" 2>"$dir/stderr"
    echo $? >"$dir/status"
    echo $((($(date +%s%N) - t0) / 1000000)) >"$dir/ms"
  fi
  note "$(basename "$dir"): status $(cat "$dir/status") after $(cat "$dir/ms" 2>/dev/null || echo -) ms: $(head -n1 "$dir/stdout")"
}

# others_start COUNT: COUNT uhid interfaces that are not the controller, until others_stop.
others_start() {
  before=$(hidraw_count)
  "$RIG_UHID" "$1" >"$SCRATCH/uhid.out" &
  UHID_PID=$!
  wait_for 20 hidraw_at_least $((before + $1))
}

others_stop() {
  [ -n "${UHID_PID:-}" ] || return 0
  kill "$UHID_PID" 2>/dev/null
  wait "$UHID_PID" 2>/dev/null
  UHID_PID=
}

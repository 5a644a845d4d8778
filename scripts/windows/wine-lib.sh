# Shell functions for running the Windows build under Wine; sourced by scripts/build-windows and
# scripts/windows/test-installer.
here_wine=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# An X server of this run only; DISPLAY names it. One prefix is always used with DISPLAY set: a
# Wine desktop started without it never shows a later window on X.
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $fdfile ]] && break; sleep 0.1; done
  [[ -s $fdfile ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$fdfile")
  rm -f "$fdfile"
}

wine_prefixes=()
stop_all() {
  local p
  for p in "${wine_prefixes[@]}"; do
    WINEPREFIX=$p/prefix TMPDIR=$p/tmp /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
}

# wine_prefix DIR WINEPATH: a fresh prefix in DIR/prefix with its server folder in DIR/tmp; DIR/env
# tells scripts/windows/wine-run where everything is.
wine_prefix() {
  local dir path=$2
  mkdir -p "$1"
  dir=$(cd "$1" && pwd)
  wine_prefixes+=("$dir")
  if [[ -d $dir/prefix ]]; then WINEPREFIX=$dir/prefix TMPDIR=$dir/tmp /usr/lib/wine/wineserver -k 2>/dev/null || true; fi
  rm -rf "$dir/prefix" "$dir/tmp"
  mkdir -p "$dir/tmp"
  {
    printf 'export WINEPREFIX=%q\n' "$dir/prefix"
    printf 'export LIRV_WINE_TMPDIR=%q\n' "$dir/tmp"
    printf 'export WINEPATH=%q\n' "$path"
    printf 'export DISPLAY=%q\n' "$DISPLAY"
  } >"$dir/env"
  local t0=$SECONDS
  # The first program of a session boots it: Wine runs "wineboot --init" itself, which creates the
  # prefix and starts its services. Never run wineboot -i on top: a second init in the same session
  # starts a second set of services, and when its HID bus comes up, some 20 s later, the system's HID
  # interfaces are no longer listed for the rest of that session.
  "$here_wine/wine-run" "$dir" regedit /S "$(winpath_of "$here_wine/wine-fonts.reg")" >/dev/null 2>&1
  # Ready means written and at rest: the session ends once its services have stopped, so the next
  # program starts a session of its own on the finished prefix.
  WINEPREFIX=$dir/prefix TMPDIR=$dir/tmp /usr/lib/wine/wineserver -w
  local reg=$dir/prefix/system.reg
  grep -q '^\[System\\\\CurrentControlSet\\\\Enum\\\\ROOT\\\\WINE\\\\WINEBUS\]' "$reg" ||
    { echo "Wine prefix $dir/prefix has no HID bus (no ROOT\\WINE\\WINEBUS device)" >&2; return 1; }
  echo "Wine prefix $dir/prefix ready in $((SECONDS - t0)) s"
}

winpath_of() { local p=$1; echo "Z:${p//\//\\}"; }

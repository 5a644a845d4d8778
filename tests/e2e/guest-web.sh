# The rig's browser scenario, in a boot of its own: the page (RIG_WEB_PAGE) served on 127.0.0.1:8765,
# granted the controller by a managed browser policy, opens the configuration a window takes as it
# stands (unless it is the minimal page, which sends the messages RIG_WEB_MESSAGES writes for that
# configuration), sends every tab over WebHID, follows the controller leaving and coming back, and
# sends again while the controller refuses one report. e2e_web_test on the host judges what it
# leaves in OUT.
OUT=$1
. "$OUT/rig.env"
. "$RIG_SRC/guest-lib.sh"

# Everything below mounts over the host's files; that is only ever done inside the rig's own kernel.
case " $(cat /proc/cmdline) " in
  *" lirv.out=$OUT "*) ;;
  *)
    echo "guest-web.sh runs only inside the USB rig's guest" >&2
    exit 1
    ;;
esac

note "kernel $(uname -r)"
WEB=$SCRATCH/web
mkdir -p "$WEB/site" "$WEB/home" "$WEB/profile" "$WEB/policy"
result=$OUT/send
mkdir -p "$result"

# The loopback interface for the page's server; /dev/shm for the browser.
ip link set lo up
mkdir -p /dev/shm
mount -t tmpfs -o mode=1777 tmpfs /dev/shm

# The browser learns of HID devices coming and going from udev's own events, not the kernel's.
/lib/systemd/systemd-udevd --daemon --resolve-names=never
udevadm settle -t 10 2>/dev/null

# The page, and what the minimal page sends or the configurator page opens.
cp -R "$RIG_WEB_PAGE"/. "$WEB/site/"
set --
if [ -n "${RIG_WEB_MESSAGES:-}" ]; then
  echo "minimal page" >"$result/page"
  "$RIG_WEB_MESSAGES" "$RIG_FORM_CONFIG" 2 "$WEB/site/messages.hex" || note "the messages were not written"
else
  echo "configurator page" >"$result/page"
  set -- --config "$RIG_FORM_CONFIG"
fi
/usr/bin/python3 -m http.server 8765 --bind 127.0.0.1 --directory "$WEB/site" \
  >"$WEB/server.log" 2>&1 &
server=$!

# The browser's own /etc/chromium with one more managed policy: the controller granted to the page.
cp -R /etc/chromium/. "$WEB/policy/" 2>/dev/null
mkdir -p "$WEB/policy/policies/managed"
cat >"$WEB/policy/policies/managed/lirv-rig.json" <<'POLICY'
{"WebHidAllowDevicesForUrls":[{"devices":[{"vendor_id":2322,"product_id":41079}],"urls":["http://127.0.0.1:8765"]}]}
POLICY

gadget_make lirv
# The first send takes 42 reports; the device refuses the 20th of the second.
if attach lirv 0 "$result/lirv" --refuse 62; then
  t0=$(date +%s%N)
  # A mount namespace of its own, so that only the browser sees the policy folder.
  HOME=$WEB/home timeout -k 10 400 unshare --mount --propagation private sh -c '
    mount --bind "$1" /etc/chromium && shift && exec /usr/bin/python3 "$@"' sh "$WEB/policy" \
    "$RIG_SRC/rig_web_drive.py" --url http://127.0.0.1:8765/ --out "$result" --profile "$WEB/profile" \
    --udc "$GADGETS/lirv/UDC" --rebind dummy_udc.0 "$@" \
    >"$result/stdout" 2>"$result/stderr"
  echo $? >"$result/status"
  echo $((($(date +%s%N) - t0) / 1000000)) >"$result/ms"
  note "web: status $(cat "$result/status") after $(cat "$result/ms") ms: $(tail -n1 "$result/stdout")"
fi
detach lirv
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null

touch "$OUT/finished"

#!/usr/bin/env bash
# The program on Wayland, under weston's headless compositor with Qt's
# Wayland platform plugin: message boxes really shown and closed over every
# window (the window lifetime tests), the detail sheet, the Info box and the
# street window shown modally (the driver), and a second start handing its
# activation token to the running copy, which runs on, while the second
# ends at once with status 0. Skipped without weston or qt6-wayland.
# Usage: wayland_test.sh DRIVER PROGRAM_DIR WINDOW_LIFETIME_TESTS
set -euo pipefail
driver=$1 program_dir=$2 lifetime=$3
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed' ||
  { echo "SKIP: qt6-wayland is not installed"; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=lumetra-test-$$
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" \
  --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
first_pid=
finish() {
  if [ -n "$first_pid" ]; then kill "$first_pid" 2>/dev/null || true; wait "$first_pid" 2>/dev/null || true; fi
  kill "$weston_pid" 2>/dev/null || true
  wait "$weston_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap finish EXIT
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
[ -S "$runtime/$socket" ] || { echo "weston did not start:"; cat "$runtime/weston.log"; exit 1; }
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland

echo "== message boxes over every window"
"$lifetime"

echo "== the modal windows"
states=$(printf '%s\n' 'dblclick StringGrid1 0' state 'click OKButton' \
           'menu InformazionesuLumetra1' state 'click BitBtn1' 'menu Stradari1' state \
           'click BitBtn1' state | "$driver" "$program_dir" 2>/dev/null)
active=$(grep -o '"active":"[A-Za-z]*"' <<<"$states" | head -n 3 | tr '\n' ' ')
expected='"active":"Dettagli" "active":"AboutBox" "active":"Zone" '
[ "$active" = "$expected" ] || { echo "windows: $active, not $expected"; exit 1; }
# Once the street window has closed, the main window is shown again (which
# window is active the compositor decides).
last=$(tail -n 1 <<<"$states")
grep -q '"visible":true' <<<"$last" && ! grep -q '"Zone":{' <<<"$last" ||
  { echo "the main window did not come back: $last"; exit 1; }

echo "== a second start"
"$program_dir/lumetra" &
first_pid=$!
for _ in $(seq 100); do [ -S "$runtime/lumetra.instance.socket" ] && break; sleep 0.1; done
[ -S "$runtime/lumetra.instance.socket" ] || { echo "the program did not start"; exit 1; }
XDG_ACTIVATION_TOKEN=lumetra-test-token timeout 10 "$program_dir/lumetra"
kill -0 "$first_pid" || { echo "the running copy ended"; exit 1; }
echo "passed"

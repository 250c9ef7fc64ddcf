#!/usr/bin/env bash
# The window under a real window manager (openbox on Xvfb, a 1366 x 768 screen): the first window
# takes most of the desktop, the text screen fills it in the 4:3 shape of the PC monitor, sharp,
# also after a resize, and Alt+Enter goes to full screen, filling it, and back to the window as
# it was. Every step is checked on dumps of the window and of the whole screen (xwd) against the
# program's own screenshot of the screen. Then without a window manager (the bare Xvfb of
# xvfb-run), where Alt+Enter leaves the window as large as it was: the picture still fills it.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need Xvfb openbox xdotool xwd xprop
e2e_workdir
export CUPS_SERVER="$E2E_WORK/no-cups-server"
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
export LSAN_OPTIONS="suppressions=$E2E_HERE/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

e2e_start_xvfb 1366x768
# Debian's configuration binds Print to a screenshot tool: the test's has no key bindings.
cat >"$E2E_WORK/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard></openbox_config>
XML
openbox --sm-disable --config-file "$E2E_WORK/openbox.xml" >"$E2E_WORK/openbox.log" 2>&1 &
wm=$!
e2e_on_exit "kill $wm"
for ((i = 0; i < 100; i++)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || e2e_fail "openbox did not start: $(cat "$E2E_WORK/openbox.log")"

"$MIRADONE" --window >"$E2E_WORK/miradone.log" 2>&1 &
program=$!
e2e_on_exit "kill $program"
window=""
for ((i = 0; i < 100; i++)); do
  window="$(xdotool search --name '^Miradone' 2>/dev/null | head -1)" && [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || e2e_fail "the program ended at start: $(cat "$E2E_WORK/miradone.log")"
  sleep 0.1
done
[ -n "$window" ] || e2e_fail "no Miradone window"

size() { xwininfo -id "$window" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'; }
dump="$E2E_WORK/window.xwd"
capture() { xwd -id "$window" -silent >"$1"; }
press() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 40 "$@"
}
# Waits until the window has shown the same picture three times in 0.3 s (5 s at most).
settle() {
  local i same=0
  capture "$dump"
  for ((i = 0; i < 33 && same < 2; i++)); do
    sleep 0.15
    capture "$dump.new"
    if cmp -s "$dump" "$dump.new"; then same=$((same + 1)); else same=0; fi
    mv "$dump.new" "$dump"
  done
}
wait_size() {  # WIDTHxHEIGHT what
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(size)" = "$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "$2: the window is $(size), not $1"
}
fills() {  # dump what: the dump shows the screenshot filling its 4:3 area
  "$IMAGE_CHECK" fills "$1" "$E2E_WORK/transit.png" || e2e_fail "$2: the picture does not fill the window in 4:3"
}

# Most of the desktop, in 4:3: 90 % of the screen's height.
first="$(size)"
w="${first%x*}" h="${first#*x}"
[ "$h" -ge 680 ] && [ $((w * 3 - h * 4)) -ge -4 ] && [ $((w * 3 - h * 4)) -le 4 ] ||
  e2e_fail "the first window is $first, not 4:3 taking most of the 1366 x 768 screen"

# A settled text screen: the first window of the transit list.
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" >/dev/null
sleep 0.5
press x
sleep 0.5
xdotool type --delay 40 "$E2E_DATE"
press Return
sleep 0.3
press Return
for ((i = 0; i < 150; i++)); do
  capture "$dump"
  "$IMAGE_CHECK" colours "$dump" | grep -q "^colour aa00aa" && break
  sleep 0.1
done
settle
press Print
for ((i = 0; i < 100; i++)); do
  [[ "$(xdotool getwindowname "$window")" == *"screen saved as "*"/miradone-screen-01.png" ]] && break
  sleep 0.1
done
cp miradone-screen-01.png "$E2E_WORK/transit.png" || e2e_fail "PrintScreen saved no screenshot"
e2e_expect_picture "$E2E_WORK/transit.png" 640 400 6
settle
fills "$dump" "the first window ($first)"

# Resized to 1000 x 600: the picture is 800 x 600, not 640 x 400 in black borders.
xdotool windowsize --sync "$window" 1000 600 2>/dev/null || xdotool windowsize "$window" 1000 600
wait_size 1000x600 "resized"
settle
fills "$dump" "resized to 1000 x 600"
cp "$dump" "$E2E_WORK/before-full-screen.xwd"

# Alt+Enter: the window covers the whole screen, the picture 1024 x 768 in the middle of it.
press alt+Return
wait_size 1366x768 "full screen"
settle
xwd -root -silent >"$E2E_WORK/screen.xwd"
fills "$E2E_WORK/screen.xwd" "full screen, the whole screen"

# And back: the window as it was before, whole.
press alt+Return
wait_size 1000x600 "back from full screen"
settle
fills "$dump" "back from full screen"
cmp -s "$dump" "$E2E_WORK/before-full-screen.xwd" || e2e_fail "the window back from full screen looks different"
xwd -root -silent >"$E2E_WORK/screen-after.xwd"
"$IMAGE_CHECK" shows "$E2E_WORK/screen-after.xwd" "$dump" >/dev/null 2>&1 &&
  e2e_fail "the window still covers the whole screen"

kill "$program"
wait "$program" 2>/dev/null || true
# MIRADONE_E2E_KEEP=DIR keeps the pictures, the dumps as PNG.
if [ -n "${MIRADONE_E2E_KEEP:-}" ]; then
  mkdir -p "$MIRADONE_E2E_KEEP"
  for f in "$E2E_WORK"/*.xwd; do "$IMAGE_CHECK" png "$f" "$MIRADONE_E2E_KEEP/scaling-$(basename "$f" .xwd).png"; done
  cp "$E2E_WORK/transit.png" "$MIRADONE_E2E_KEEP/scaling-transit.png"
fi
grep -E "Sanitizer" "$E2E_WORK/miradone.log" >&2 && e2e_fail "error messages"

# No window manager: nobody makes the window full screen, and the picture must fill the window
# as it is, not be drawn for the whole screen and cut.
rm -f "$E2E_WORK/display"
e2e_start_xvfb 1366x768
"$MIRADONE" --window >"$E2E_WORK/bare.log" 2>&1 &
program=$!
e2e_on_exit "kill $program"
window=""
for ((i = 0; i < 100; i++)); do
  window="$(xdotool search --name '^Miradone' 2>/dev/null | head -1)" && [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || e2e_fail "the program ended at start: $(cat "$E2E_WORK/bare.log")"
  sleep 0.1
done
[ -n "$window" ] || e2e_fail "no Miradone window without a window manager"
bare="$(size)"
sleep 0.5
press x
sleep 0.5
xdotool type --delay 40 "$E2E_DATE"
press Return
sleep 0.3
press Return
for ((i = 0; i < 150; i++)); do
  capture "$dump"
  "$IMAGE_CHECK" colours "$dump" | grep -q "^colour aa00aa" && break  # the transit list
  sleep 0.1
done
settle
press Print
for ((i = 0; i < 100; i++)); do
  [[ "$(xdotool getwindowname "$window")" == *"screen saved as "*"/miradone-screen-02.png" ]] && break
  sleep 0.1
done
cp miradone-screen-02.png "$E2E_WORK/list.png" || e2e_fail "PrintScreen saved no screenshot without a window manager"
fills_list() {  # dump what
  "$IMAGE_CHECK" fills "$1" "$E2E_WORK/list.png" || e2e_fail "$2: the picture does not fill the window in 4:3"
}
settle
fills_list "$dump" "no window manager, the first window ($bare)"
press alt+Return
sleep 1
settle
[ "$(size)" = "$bare" ] || e2e_fail "without a window manager the window became $(size)"
fills_list "$dump" "no window manager, after Alt+Enter"
press alt+Return
sleep 1
settle
fills_list "$dump" "no window manager, after Alt+Enter twice"
kill "$program"
wait "$program" 2>/dev/null || true
grep -E "Sanitizer" "$E2E_WORK/bare.log" >&2 && e2e_fail "error messages without a window manager"
echo "window scaling: first window $first, resized, full screen and back, all filled in 4:3; without a window manager too"

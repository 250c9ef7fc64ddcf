#!/usr/bin/env bash
# A full session of the window front end on a virtual X display (Xvfb), driven with xdotool,
# from the title to item 9 through every menu item. Screenshots are taken with the program's
# PrintScreen key and compared with dumps of the window (xwd, the window scaled by whole numbers):
# the window shows exactly the saved picture, the wheels are the pictures that the batch export
# makes, and item 4 writes the exported report.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need Xvfb xdotool xwd xterm
e2e_workdir
export CUPS_SERVER="$E2E_WORK/no-cups-server"
export SHELL=/bin/sh TERMINAL=xterm SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
# Sanitizer builds: the D-Bus library that SDL loads keeps one buffer to the end.
export LSAN_OPTIONS="suppressions=$E2E_HERE/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" >/dev/null
n="$(e2e_first_day_aspects "$E2E_WORK/export/report.txt")"
[ "$n" -ge 1 ] || e2e_fail "the report lists no aspect on the first day"

# The display: Xvfb picks a free display number and writes it when it is ready.
e2e_start_xvfb

"$MIRADONE" --window --scale=integer >"$E2E_WORK/miradone.log" 2>&1 &
program=$!
e2e_on_exit "kill $program"
window=""
for ((i = 0; i < 100; i++)); do
  window="$(xdotool search --name '^Miradone' 2>/dev/null | head -1)" && [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || e2e_fail "the program ended at start: $(cat "$E2E_WORK/miradone.log")"
  sleep 0.1
done
[ -n "$window" ] || e2e_fail "no Miradone window"

dump="$E2E_WORK/window.xwd"
capture() { xwd -id "$window" -silent >"$1"; }
press() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 40 "$@"
}
type_text() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool type --delay 40 "$1"
}
# What the window shows, told by the colours in it: the menu (its cyan title, no green), a
# window of the transit list (green heading, magenta frame, red prompt).
is_screen() {  # kind dump
  local colours
  colours="$("$IMAGE_CHECK" colours "$2" | awk '$1 == "colour" { print $2 }')"
  case "$1" in
    menu) grep -qx 00aaaa <<<"$colours" && ! grep -qx 00aa00 <<<"$colours" && grep -qx aaaaaa <<<"$colours" ;;
    transit) grep -qx 00aa00 <<<"$colours" && grep -qx aa00aa <<<"$colours" && grep -qx aa0000 <<<"$colours" ;;
  esac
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
# Waits (15 s at most) for the window to show a kind of screen, then for it to settle.
wait_screen() {
  local i
  for ((i = 0; i < 150; i++)); do
    capture "$dump"
    is_screen "$1" "$dump" && break
    sleep 0.1
  done
  settle
  is_screen "$1" "$dump" || e2e_fail "the window does not show the $1"
}
# Presses a key and waits until the window has changed (10 s at most).
press_and_change() {
  local i
  capture "$dump.before"
  press "$@"
  for ((i = 0; i < 100; i++)); do
    capture "$dump"
    cmp -s "$dump" "$dump.before" || return 0
    sleep 0.1
  done
}
# Presses a key and waits until the window has changed and settled again.
press_and_settle() {
  press_and_change "$@"
  settle
}
# PrintScreen: the program saves the screen as miradone-screen-NN.png and names it in the title.
shots=0
screenshot() {  # name: copies the picture to $E2E_WORK/NAME.png
  shots=$((shots + 1))
  local file i title=""
  file="$(printf 'miradone-screen-%02d.png' "$shots")"
  press Print
  for ((i = 0; i < 100; i++)); do
    title="$(xdotool getwindowname "$window")"
    [[ "$title" == *"screen saved as "*"/$file" ]] && break
    sleep 0.1
  done
  [[ "$title" == *"/$file" ]] || e2e_fail "PrintScreen saved no $file (title: $title)"
  cp "$file" "$E2E_WORK/$1.png"
}
# A screenshot of the settled screen, which the window shows unchanged, pixel for pixel.
checked_screenshot() {  # name width height min-colours
  screenshot "$1"
  capture "$E2E_WORK/$1.xwd"
  e2e_expect_picture "$E2E_WORK/$1.png" "$2" "$3" "$4"
  e2e_expect_picture "$E2E_WORK/$1.xwd" 640 480 "$4"
  "$IMAGE_CHECK" shows "$E2E_WORK/$1.xwd" "$E2E_WORK/$1.png" || e2e_fail "the window does not show $1.png"
}
# Title, form, review menu, then the transit list with one key per aspect window; the menu.
start_session() {  # suffix of the screenshot names
  local i
  for ((i = 0; i < 50; i++)); do  # the first screenshot of the graphics screen
    screenshot "title$1"
    [ "$("$IMAGE_CHECK" colours "$E2E_WORK/title$1.png" | head -1)" = "size 640 480" ] && break
    sleep 0.2
  done
  # The star field moves on: no comparison with the window.
  e2e_expect_picture "$E2E_WORK/title$1.png" 640 480 4
  press x
  sleep 0.5
  type_text "$E2E_DATE"
  press Return
  sleep 0.3
  press Return
  wait_screen transit
  local k
  for ((k = 1; k <= n; k++)); do
    checked_screenshot "transit$1-$k" 640 400 6
    if [ "$k" -lt "$n" ]; then press_and_settle x; else press x; fi
  done
  wait_screen menu
  checked_screenshot "menu$1" 640 400 6
}

start_session ""

# 0, 1, 2: the wheels, the very pictures that the export made.
for item in 0:natal 1:transit 2:dual; do
  press_and_settle "${item%%:*}"
  checked_screenshot "${item#*:}" 640 480 6
  cmp -s "$E2E_WORK/${item#*:}.png" "$E2E_WORK/export/${item#*:}.png" ||
    e2e_fail "the ${item#*:} wheel in the window differs from the exported ${item#*:}.png"
  press x
  wait_screen menu
done

# 5: the natal data. 6: the transit list again, n windows.
press_and_settle 5
checked_screenshot natal-data 640 400 3
press x
wait_screen menu
press 6
wait_screen transit
for ((k = 1; k < n; k++)); do press_and_settle x; done
press x
wait_screen menu

# 4 before 3 (the printer's run moves the transit date on): the report is the exported one.
press_and_change 4  # the file name prompt, with its blinking cursor
type_text report.txt
press Return
wait_screen menu
cmp -s report.txt "$E2E_WORK/export/report.txt" || e2e_fail "item 4's report differs from the exported report"
title="$(xdotool getwindowname "$window")"
[ "$title" = "Miradone - Report written to $PWD/report.txt" ] || e2e_fail "the title after item 4 is '$title'"
checked_screenshot menu-after-report 640 400 6
cmp -s "$E2E_WORK/menu-after-report.png" "$E2E_WORK/menu.png" || e2e_fail "the menu after the report looks different"

# 3: no printer configured; a message and a key.
press_and_settle 3
checked_screenshot printer 640 400 3
press x
wait_screen menu

# 7: the command shell in a terminal window of its own; exit there brings the menu back.
press 7
terminal=""
for ((i = 0; i < 100; i++)); do
  terminal="$(xdotool search --class xterm 2>/dev/null | head -1)" && [ -n "$terminal" ] && break
  sleep 0.1
done
[ -n "$terminal" ] || e2e_fail "no terminal window for the shell"
[[ "$(xdotool getwindowname "$window")" == *"command shell runs in its own window"* ]] ||
  e2e_fail "the window does not say where the shell is"
# The screen says so too, in bright white on the blue screen that item 7 leaves (a screenshot:
# the terminal window may cover part of the window).
screenshot shell
[ "$("$IMAGE_CHECK" colours "$E2E_WORK/shell.png" | awk '$1 == "colour" { print $2 }' | sort | tr '\n' ' ')" = "0000aa ffffff " ] ||
  e2e_fail "the screen does not say where the shell is"
sleep 0.5
xdotool windowfocus --sync "$terminal" 2>/dev/null || true
xdotool type --delay 40 'echo shell-ran > shell.txt; exit'
xdotool key Return
for ((i = 0; i < 100; i++)); do
  [ "$(xdotool getwindowname "$window")" = Miradone ] && break
  sleep 0.1
done
[ "$(xdotool getwindowname "$window")" = Miradone ] || e2e_fail "the shell did not end"
[ "$(cat shell.txt 2>/dev/null)" = shell-ran ] || e2e_fail "the shell did not run the command"
wait_screen menu
checked_screenshot menu-after-shell 640 400 6
cmp -s "$E2E_WORK/menu-after-shell.png" "$E2E_WORK/menu.png" || e2e_fail "the menu after the shell looks different"

# 8: start over; 9: the end with status 0.
press 8
start_session "-again"
press 9
for ((i = 0; i < 100; i++)); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null && e2e_fail "the program did not end after item 9"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || e2e_fail "exit status $status: $(cat "$E2E_WORK/miradone.log")"
grep -E "^miradone:|Sanitizer" "$E2E_WORK/miradone.log" >&2 && e2e_fail "error messages"
echo "window session: every item, $shots screenshots, $n aspect window(s) on the first day"
# MIRADONE_E2E_KEEP=DIR keeps the screenshots.
if [ -n "${MIRADONE_E2E_KEEP:-}" ]; then
  mkdir -p "$MIRADONE_E2E_KEEP"
  cp "$E2E_WORK"/*.png "$MIRADONE_E2E_KEEP"/
fi

# Shared by the sessions in X terminals that show images (sourced after lib.sh): the program
# runs in the terminal on Xvfb, keys are typed with xdotool, and at each wheel F12 saves the
# screen; the dump of the X screen must then show that picture in its colours, filling the
# largest 4:3 area of the terminal in its middle, on black.
e2e_need Xvfb xdotool xwd xwininfo
e2e_workdir
export CUPS_SERVER="$E2E_WORK/no-cups-server"
unset MIRADONE_GRAPHICS MIRADONE_SIXEL TMUX WAYLAND_DISPLAY
export LANG=C.UTF-8
# A person whose name is too long for a wheel: every wheel asks for the name on its screen.
printf 'ELENA MARGARITA VARGAS DE LA CRUZ,14 JUL 1972,3.2,P,3,58.27,-34.36\r\n' >NAMES.FIL
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" >/dev/null
aspects="$(e2e_first_day_aspects "$E2E_WORK/export/report.txt")"
[ "$aspects" -ge 1 ] || e2e_fail "the report lists no aspect on the first day"
e2e_start_xvfb

# The command that the terminal runs: the program, then its exit status into a file.
{
  printf 'cd %q\n' "$E2E_WORK/run"
  printf '%q --terminal 2>../stderr.txt\n' "$MIRADONE"
  printf 'echo $? >../status\nsleep 30\n'
} >"$E2E_WORK/run.sh"

# Starts the terminal given as a command line that ends with the command to run.
pictures_start() {
  rm -f "$E2E_WORK/status"
  "$@" bash "$E2E_WORK/run.sh" >"$E2E_WORK/terminal.log" 2>&1 &
  terminal_pid=$!
  e2e_on_exit "kill $terminal_pid"
}
# The terminal window's place and size on the X screen: "LEFT TOP WIDTH HEIGHT".
terminal_area() {
  local window
  window="$(xdotool search --pid "$terminal_pid" 2>/dev/null | tail -1)"
  xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }'
}

dump="$E2E_WORK/screen.xwd"
# Waits (30 s at most) until the X screen shows at least `count` pixels of a colour (within the
# rounding of sixel's percentages).
wait_colour() {
  local colour="$1" count="$2" i n
  for ((i = 0; i < 300; i++)); do
    xwd -root -silent >"$dump" 2>/dev/null || true
    n="$("$IMAGE_CHECK" count "$dump" "$colour" 2>/dev/null || true)"
    [ -n "$n" ] && [ "$n" -ge "$count" ] && return 0
    kill -0 "$terminal_pid" 2>/dev/null || e2e_fail "the terminal ended: $(cat "$E2E_WORK/terminal.log")"
    sleep 0.1
  done
  e2e_fail "the screen never showed $count pixels of $colour"
}
focus() {
  local window
  window="$(xdotool search --pid "$terminal_pid" 2>/dev/null | tail -1)"
  [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null || true
}
keys() {
  focus
  xdotool key --delay 60 "$@"
}
type_text() {
  focus
  xdotool type --delay 60 "$1"
}
# After F12: waits for the saved screen (640 x HEIGHT, 480 unless given), then for the X screen
# to show it filling the terminal window in 4:3, in its middle (to within two cells and a half).
expect_saved_screen_shown() {
  local file="$1" what="$2" height="${3:-480}" i area
  for ((i = 0; i < 300; i++)); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  [ -s "$file" ] || e2e_fail "F12 saved no $file at the $what"
  e2e_expect_picture "$file" 640 "$height" 6
  area="$(terminal_area)"
  for ((i = 0; i < 20; i++)); do
    sleep 0.3
    xwd -root -silent >"$dump"
    # shellcheck disable=SC2086
    "$IMAGE_CHECK" centred "$dump" "$file" $area 40 >"$E2E_WORK/placed.txt" 2>"$E2E_WORK/holds.txt" && return 0
  done
  echo "terminal window (left top width height): $area; $(cat "$E2E_WORK/placed.txt")" >>"$E2E_WORK/holds.txt"
  [ -n "${MIRADONE_E2E_KEEP:-}" ] && mkdir -p "$MIRADONE_E2E_KEEP" && cp "$dump" "$file" "$MIRADONE_E2E_KEEP/"
  e2e_fail "the terminal does not show the $what as saved: $(cat "$E2E_WORK/holds.txt")"
}

# MIRADONE_E2E_KEEP=DIR keeps the terminal window of the last dump as DIR/SCRIPT-NAME.png.
keep_terminal() {
  local left top width height
  read -r left top width height <<<"$(terminal_area)"
  mkdir -p "$MIRADONE_E2E_KEEP"
  "$IMAGE_CHECK" png "$dump" "$MIRADONE_E2E_KEEP/$(basename "$0" .sh)-$1.png" $((left + width)) $((top + height))
}

# The session: the title, the form, the transit list, the natal and the transit wheel with their
# name prompt (x, Backspace, Bob, Enter), the dual wheels, F12 at each wheel, and the end.
pictures_session() {
  wait_colour ffff55 100  # the title's yellow MIRADONE
  keys space
  sleep 1
  type_text "$E2E_DATE"
  keys Return Return
  sleep 1
  local i n=0 item
  for ((i = 0; i < aspects; i++)); do keys x; done
  sleep 1
  for item in 0 1 2; do
    keys "$item"
    sleep 1
    if [ "$item" != 2 ]; then  # the dual wheels ask for no name
      type_text x
      keys BackSpace
      type_text Bob
      keys Return
      sleep 0.5
    fi
    keys F12
    n=$((n + 1))
    expect_saved_screen_shown "$E2E_WORK/run/miradone-screen-0$n.png" "wheel of item $item"
    # MIRADONE_E2E_KEEP=DIR keeps the screenshots.
    [ -n "${MIRADONE_E2E_KEEP:-}" ] && keep_terminal "$item"
    keys x  # F12 did not end the wheel: this key does
    sleep 1
  done
  keys 9
  for ((i = 0; i < 100; i++)); do
    [ -s "$E2E_WORK/status" ] && break
    sleep 0.1
  done
  [ "$(cat "$E2E_WORK/status" 2>/dev/null)" = 0 ] ||
    e2e_fail "exit status $(cat "$E2E_WORK/status" 2>/dev/null): $(cat "$E2E_WORK/stderr.txt")"
  local pictures
  pictures="$(cd "$E2E_WORK/run" && ls ./*.png 2>/dev/null | tr '\n' ' ')"
  [ "$pictures" = "./miradone-screen-01.png ./miradone-screen-02.png ./miradone-screen-03.png " ] ||
    e2e_fail "pictures in the working directory: $pictures"
  kill "$terminal_pid" 2>/dev/null || true
}

# A terminal of 80 x 24 cells, one row fewer than the text screen: the text screens too are shown
# as pictures, scaled to fit. The entry form after the title, F12 there, and Ctrl-C ends it.
small_terminal_session() {
  local i
  wait_colour ffff55 100
  keys space
  sleep 1.5
  keys F12
  expect_saved_screen_shown "$E2E_WORK/run/miradone-screen-04.png" "entry form in 80 x 24" 400
  [ -n "${MIRADONE_E2E_KEEP:-}" ] && keep_terminal 80x24
  keys ctrl+c
  for ((i = 0; i < 100; i++)); do
    [ -s "$E2E_WORK/status" ] && break
    sleep 0.1
  done
  [ "$(cat "$E2E_WORK/status" 2>/dev/null)" = 130 ] ||
    e2e_fail "80 x 24: exit status $(cat "$E2E_WORK/status" 2>/dev/null): $(cat "$E2E_WORK/stderr.txt")"
  kill "$terminal_pid" 2>/dev/null || true
}

#!/usr/bin/env bash
# A full session of the terminal front end in tmux, from the title to item 9 through every menu
# item and the persons list, read back from the pane; the graphics screens are drawn with block
# symbols (tmux shows no images). Afterwards the terminal must be as it was, and no picture was
# written to the working directory.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need tmux
e2e_workdir
unset TMUX
export LANG=C.UTF-8
# No printer: print jobs go to a CUPS server that does not exist.
export CUPS_SERVER="$E2E_WORK/no-cups-server"

e2e_tmux_config
# The pane: the terminal settings before and after the program, its status, then one line read
# back through the terminal as a shell would.
cat >"$E2E_WORK/pane.sh" <<EOF
cd $(printf '%q' "$E2E_WORK/run")
stty -g >../stty.before
SHELL=/bin/sh $(printf '%q' "$MIRADONE") --terminal
echo \$? >../status.tmp
stty -g >../stty.after
mv ../status.tmp ../status
echo "Miradone has ended."
IFS= read -r line
printf '%s\n' "\$line" >../readback
EOF
tm new-session -d -s e2e -x 80 -y 25 "bash $(printf '%q' "$E2E_WORK/pane.sh")"
e2e_on_exit tm kill-server

screen="$E2E_WORK/screen.txt"
capture() { tm capture-pane -p -t e2e >"$screen"; }
keys() { tm send-keys -t e2e "$@"; }
type_text() { tm send-keys -t e2e -l "$1"; }
shown() { grep -qF -- "$1" "$screen"; }
# Waits until the pane shows every given text (10 s at most).
wait_for() {
  local i text missing
  for ((i = 0; i < 100; i++)); do
    capture
    missing=""
    for text in "$@"; do shown "$text" || missing="$text"; done
    [ -z "$missing" ] && return 0
    sleep 0.1
  done
  echo "--- the pane:" >&2
  cat "$screen" >&2
  e2e_fail "the pane does not show '$missing'"
}

# Waits (10 s at most) for a file to be there and not empty.
wait_file() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 0
}

MENU_TEXTS=("QUENTHAL'S MIRADONE MENU" "Please select from the following item numbers:"
  "│  0. Display natal chartwheel." "│  1. Display transit chartwheel." "│  2. Dual chartwheels."
  "│  5. Display natal data on screen." "│  6. Transit interpretations by Dovrenne." "│  9. Exit Miradone.")
wait_menu() {
  wait_for "${MENU_TEXTS[@]}"
  local item
  for item in 3 4 7 8; do grep -qE "│  $item\. [A-Z]" "$screen" || e2e_fail "menu item $item missing"; done
}
PROMPT="║ Hit 'M' for more dates OR any key to continue ║"
# Leaves the transit list with one key per aspect window (never M), so that it stays on the first
# day with an aspect (from the date of interest on); every window shows the heading and that
# date, which must be $1 when given. Sets `windows` and `list_date`.
leave_transit_list() {
  local i previous="" aspect date
  windows=0
  list_date=""
  for ((i = 0; i < 200; i++)); do
    capture
    if shown "QUENTHAL'S MIRADONE MENU" && shown "│  9. Exit Miradone."; then
      [ "$windows" -ge 1 ] || e2e_fail "the transit list showed no aspect"
      wait_menu
      return 0
    fi
    aspect="$(sed -n 6p "$screen")"
    if shown "$PROMPT" && [ "$aspect" != "$previous" ]; then
      shown "║ TRANSITING PLANET ASPECTS TO NATAL PLANETS ║" || e2e_fail "no transit list heading"
      date="$(sed -n 4p "$screen" | sed 's/ *$//')"
      [ -n "$list_date" ] || list_date="${date#     }"
      [ "$date" = "     ${1:-$list_date}" ] || e2e_fail "transit list date: '$date', expected ${1:-$list_date}"
      windows=$((windows + 1))
      previous="$aspect"
      keys x
    fi
    sleep 0.1
  done
  cat "$screen" >&2
  e2e_fail "the transit list did not end"
}
# A graphics screen in symbols: rows of block characters, and below them as text the lines that
# are too small to read in the picture: at least $1 rows of symbols (within 10 s) and the texts
# after it. Sets `picture` to the pane's text.
expect_symbols() {
  local least="$1" rows i
  shift
  wait_for "$@"
  for ((i = 0; i < 100; i++)); do
    rows="$(grep -c '[▀▄█▌▐▖▗▘▙▚▛▜▝▞▟▁▂▃▅▆▇▉▊▋▍▎▏▔▕]' "$screen")" || true
    [ "$rows" -ge "$least" ] && break
    sleep 0.1
    capture
  done
  [ "$rows" -ge "$least" ] || {
    cat "$screen" >&2
    e2e_fail "the graphics screen shows only $rows rows of symbols"
  }
  picture="$(cat "$screen")"
}
start_session() {
  expect_symbols 6 "Press any key to continue"  # the title
  keys x
  wait_for "*1*  NAME:                ? $E2E_PERSON" "*8*  DATE: DD MON YEAR=   ?" \
    "DETAIL: Type in the date of interest"
  type_text "$E2E_DATE"
  keys Enter
  wait_for "*8*  DATE: DD MON YEAR=   ? $E2E_DATE" "Type (5) if you want to SAVE natal data to names file."
  keys Enter
  leave_transit_list "$E2E_DATE_SHOWN"
}

start_session
first_windows=$windows

# 0, 1, 2: the wheels, then the menu.
wheels=()
for item in 0 1 2; do
  keys "$item"
  expect_symbols 18  # a wheel, whose own texts do not stand below it
  wheels+=("$picture")
  keys x
  wait_menu
done
[ "${wheels[0]}" = "${wheels[1]}" ] && e2e_fail "the natal and the transit wheel are the same picture"

# 5: the natal data.
keys 5
wait_for "$E2E_PERSON" "14 JUL 1972" "Natal positions                    Transit Positions ($E2E_DATE_SHOWN)"
grep -qE '^[ 0-9]{2} CAN [ 0-9]{2}   SUN' "$screen" || e2e_fail "the natal Sun of 14 July 1972 is not in Cancer"
cp "$screen" "$E2E_WORK/natal-data.txt"
keys x
wait_menu

# 6: the transit list again, from the same day.
keys 6
leave_transit_list "$E2E_DATE_SHOWN"
[ "$windows" -eq "$first_windows" ] || e2e_fail "item 6 showed $windows windows, start-up $first_windows"

# 3: no printer configured; a clear message.
keys 3
wait_for "Press any key to return to the menu."
grep -qE "The printer cannot be used\.|The report could not be printed\." "$screen" || {
  cat "$screen" >&2
  e2e_fail "no message about the printer"
}
keys x
wait_menu

# 4: the report into a disk file.
keys 4
wait_for "Name of the disk file for the report"
type_text report.txt
keys Enter
wait_menu
[ -s "$E2E_WORK/run/report.txt" ] || e2e_fail "item 4 wrote no report.txt"
e2e_expect "$E2E_WORK/run/report.txt" "TRANSITING PLANET ASPECTS TO NATAL PLANETS" "report file"
diff <(sed -n '6,15p' "$E2E_WORK/natal-data.txt" | cut -c1-30 | sed 's/ *$//') \
  <(tr -d '\r' <"$E2E_WORK/run/report.txt" | sed -n '6,15p' | sed 's/ *$//') >&2 ||
  e2e_fail "the natal positions on the screen and in the report differ"
# The terminal's title names the report written, with its full path.
title="$(tm display-message -p -t e2e '#{pane_title}')"
[ "$title" = "Miradone - Report written to $E2E_WORK/run/report.txt" ] || e2e_fail "the title after item 4 is '$title'"

# 7: the command shell in the terminal, with the terminal in its normal state; exit comes back.
keys 7
wait_for "Type exit to return to Miradone."
type_text "echo shell-ran-in-\$PWD > shell.txt"
keys Enter
wait_file "$E2E_WORK/run/shell.txt"
[ "$(cat "$E2E_WORK/run/shell.txt" 2>/dev/null)" = "shell-ran-in-$E2E_WORK/run" ] || e2e_fail "the shell did not run the command"
capture
shown "echo shell-ran-in-\$PWD > shell.txt" || e2e_fail "the shell's terminal did not echo the command"
type_text exit
keys Enter
wait_menu

# 8: start over from the title.
keys 8
start_session
[ "$windows" -eq "$first_windows" ] || e2e_fail "after start over $windows windows, first $first_windows"

# 8 again, and another person from the persons list: review menu 9 (a new name), Enter at the
# name opens the list, 2 takes the second record.
keys 8
expect_symbols 6 "Press any key to continue"
keys x
wait_for "*1*  NAME:                ? $E2E_PERSON" "*8*  DATE: DD MON YEAR=   ?"
type_text "$E2E_DATE"
keys Enter
wait_for "Type (9) if you want to start over with a new name."
keys 9
wait_for "*1*  NAME:"
keys Enter
wait_for "Choose the number of the name you want to view:" " 2    KENJI NAKAMURA         03 NOV 1975" \
  "Enter the number of the name you want to view OR hit <ENTER> to exit."
type_text 2
keys Enter
wait_for "*1*  NAME:                ? KENJI NAKAMURA" "*2*  DATE: DD MON YEAR=   ? 03 NOV 1975" \
  "*8*  DATE: DD MON YEAR=   ?"
type_text "$E2E_DATE"
keys Enter
wait_for "*8*  DATE: DD MON YEAR=   ? $E2E_DATE" "NAMES.FIL file and it was NOT checked for typing errors."
keys Enter
leave_transit_list  # the first day with an aspect from the date of interest on
keys 5
# The transit positions are those of the last day the list reached.
wait_for "KENJI NAKAMURA" "03 NOV 1975" "Natal positions                    Transit Positions ($list_date)"
keys x
wait_menu

# 9: the end; the terminal as before.
keys 9
wait_file "$E2E_WORK/status"
[ -e "$E2E_WORK/status" ] || e2e_fail "the program did not end"
[ "$(cat "$E2E_WORK/status")" = 0 ] || e2e_fail "exit status $(cat "$E2E_WORK/status")"
cmp -s "$E2E_WORK/stty.before" "$E2E_WORK/stty.after" || e2e_fail "terminal settings changed by the program"
wait_for "Miradone has ended."
grep -q "^miradone:" "$screen" && e2e_fail "an error message at the end: $(grep "^miradone:" "$screen")"
pictures="$(cd "$E2E_WORK/run" && ls ./*.png 2>/dev/null)" && e2e_fail "pictures written without F12: $pictures"
modes="$(tm display-message -p -t e2e '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{mouse_any_flag}')"
[ "$modes" = "0 1 0 0 0" ] || e2e_fail "terminal modes (alternate screen, cursor, keypad x2, mouse) after the end: $modes"
type_text "typed after the end"
keys Enter
wait_file "$E2E_WORK/readback"
[ "$(cat "$E2E_WORK/readback" 2>/dev/null)" = "typed after the end" ] || e2e_fail "the terminal does not read a line"
capture
shown "typed after the end" || e2e_fail "the terminal does not echo after the end"
# A terminal that cannot move its cursor is refused as an unknown one, and so is a type without
# a description.
for type in dumb no-such-terminal; do
  rm -f "$E2E_WORK/refused.status"
  tm new-window -d -t e2e "TERM=$type $(printf '%q' "$MIRADONE") --terminal 2>$(printf '%q' "$E2E_WORK/refused.err"); echo \$? >$(printf '%q' "$E2E_WORK/refused.status")"
  wait_file "$E2E_WORK/refused.status"
  [ "$(cat "$E2E_WORK/refused.status")" = 1 ] || e2e_fail "TERM=$type: exit status $(cat "$E2E_WORK/refused.status"), not 1"
  e2e_expect "$E2E_WORK/refused.err" "this terminal type is unknown (TERM=$type)" "TERM=$type"
done
echo "terminal session: every item, $first_windows aspect window(s) on the first day"

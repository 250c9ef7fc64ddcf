#!/usr/bin/env bash
# The graphics screens in tmux, drawn with block symbols: a wheel's name prompt and what is typed
# at it stay readable as text below the picture, on black like all around the picture, and the
# wheel's own texts do not appear there; F12 saves the screen (named in the pane's title) without
# ending it. Only that one picture is written to the working directory.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need tmux python3
e2e_workdir
unset TMUX MIRADONE_GRAPHICS MIRADONE_SIXEL
export LANG=C.UTF-8
export CUPS_SERVER="$E2E_WORK/no-cups-server"
# A person whose name is too long for a wheel: the wheel asks for one.
printf 'ELENA MARGARITA VARGAS DE LA CRUZ,14 JUL 1972,3.2,P,3,58.27,-34.36\r\n' >NAMES.FIL
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" >/dev/null
aspects="$(e2e_first_day_aspects "$E2E_WORK/export/report.txt")"

e2e_tmux_config
cat >"$E2E_WORK/pane.sh" <<EOF
cd $(printf '%q' "$E2E_WORK/run")
$(printf '%q' "$MIRADONE") --terminal
echo \$? >../status
sleep 30
EOF
tm new-session -d -s e2e -x 80 -y 25 "bash $(printf '%q' "$E2E_WORK/pane.sh")"
e2e_on_exit tm kill-server

screen="$E2E_WORK/screen.txt"
capture() { tm capture-pane -p -t e2e >"$screen"; }
keys() { tm send-keys -t e2e "$@"; }
# Waits until the pane shows every given text (10 s at most).
wait_for() {
  local i text missing
  for ((i = 0; i < 100; i++)); do
    capture
    missing=""
    for text in "$@"; do grep -qF -- "$text" "$screen" || missing="$text"; done
    [ -z "$missing" ] && return 0
    sleep 0.1
  done
  cat "$screen" >&2
  e2e_fail "the pane does not show '$missing'"
}
# Lines 23 and 24 of the pane: the text below the picture (line 25 stays free).
below() { sed -n '23,24p' "$screen" | sed 's/ *$//'; }
# Fails when a cell of the pane shows the terminal's own background (a light one on many
# desktops) instead of black: each cell's SGR state from tmux, reverse video counted.
expect_black_around() {
  tm capture-pane -e -N -p -t e2e >"$E2E_WORK/colours.txt"
  python3 - "$E2E_WORK/colours.txt" <<'PY' || e2e_fail "$1: cells in the terminal's default background"
import re, sys
bad = []
fg = bg = None
reverse = False
for row, line in enumerate(open(sys.argv[1], encoding="utf-8").read().split("\n")[:25], 1):
    for sgr, char in re.findall(r"\x1b\[([0-9;]*)m|(.)", line):
        if char == "":
            p = [int(x) if x else 0 for x in sgr.split(";")]
            i = 0
            while i < len(p):
                v = p[i]
                if v == 0: fg = bg = None; reverse = False
                elif v == 7: reverse = True
                elif v == 27: reverse = False
                elif v == 39: fg = None
                elif v == 49: bg = None
                elif 30 <= v <= 37 or 90 <= v <= 97: fg = v
                elif 40 <= v <= 47 or 100 <= v <= 107: bg = v
                elif v in (38, 48):
                    n = 3 if p[i + 1] == 5 else 5
                    if v == 38: fg = tuple(p[i:i + n])
                    else: bg = tuple(p[i:i + n])
                    i += n - 1
                i += 1
        elif (fg if reverse else bg) is None:
            bad.append(row)
if bad:
    print("rows with cells in the default background:", sorted(set(bad)), file=sys.stderr)
    sys.exit(1)
PY
}
symbol_rows() { grep -c '[▀▄█▌▐▖▗▘▙▚▛▜▝▞▟▁▂▃▅▆▇▉▊▋▍▎▏▔▕]' "$screen" || true; }

wait_for "Press any key to continue" "Press <CTRL-BREAK> at any time to stop and exit the program"
keys x
wait_for "*8*  DATE: DD MON YEAR=   ?"
keys -l "$E2E_DATE"
keys Enter
wait_for "Type (5) if you want to SAVE natal data to names file."
keys Enter
keys -l "$(printf 'x%.0s' $(seq "$aspects"))"
wait_for "QUENTHAL'S MIRADONE MENU" "│  9. Exit Miradone."

expect_black_around "the title"
keys 0
wait_for "Enter person's NAME using 26 letters or less"
[ "$(below)" = "         Enter person's NAME using 26 letters or less
?" ] || e2e_fail "the prompt below the picture: '$(below)'"
expect_black_around "the name prompt"
keys x
wait_for "? x"
keys BSpace
for ((i = 0; i < 50; i++)); do
  capture
  [ "$(below)" = "         Enter person's NAME using 26 letters or less
?" ] && break
  sleep 0.1
done
[ "$(sed -n 24p "$screen" | sed 's/ *$//')" = "?" ] || e2e_fail "Backspace did not show: '$(below)'"
keys -l Bob
wait_for "? Bob"
[ "$(sed -n 24p "$screen" | sed 's/ *$//')" = "? Bob" ] || e2e_fail "the answer below the picture: '$(below)'"
keys Enter
# The wheel: rows of symbols, and none of its texts ("Tropical  Placidus", "ASPECTS") below it,
# as it asks nothing.
for ((i = 0; i < 100; i++)); do
  capture
  [ "$(symbol_rows)" -ge 18 ] && [ -z "$(below | tr -d '\n')" ] && break
  sleep 0.1
done
[ "$(symbol_rows)" -ge 18 ] || e2e_fail "the wheel shows $(symbol_rows) rows of symbols"
[ -z "$(below | tr -d '\n')" ] || e2e_fail "text below the wheel: '$(below)'"
expect_black_around "the natal wheel"
wheel="$(head -22 "$screen")"

keys F12
for ((i = 0; i < 100; i++)); do
  [ -s "$E2E_WORK/run/miradone-screen-01.png" ] && break
  sleep 0.1
done
e2e_expect_picture "$E2E_WORK/run/miradone-screen-01.png" 640 480 6
title="$(tm display-message -p -t e2e '#{pane_title}')"
[ "$title" = "Miradone - screen saved as $E2E_WORK/run/miradone-screen-01.png" ] || e2e_fail "pane title: $title"
sleep 0.5
capture
[ "$(head -22 "$screen")" = "$wheel" ] || e2e_fail "F12 changed the wheel screen"
keys x  # F12 did not end the wheel: this key does
wait_for "QUENTHAL'S MIRADONE MENU" "│  9. Exit Miradone."
keys 9
for ((i = 0; i < 100; i++)); do
  [ -s "$E2E_WORK/status" ] && break
  sleep 0.1
done
[ "$(cat "$E2E_WORK/status" 2>/dev/null)" = 0 ] || e2e_fail "exit status $(cat "$E2E_WORK/status" 2>/dev/null)"
pictures="$(cd "$E2E_WORK/run" && ls ./*.png | tr '\n' ' ')"
[ "$pictures" = "./miradone-screen-01.png " ] || e2e_fail "pictures in the working directory: $pictures"
echo "symbols in tmux: the name prompt readable, F12 saved the wheel"

#!/usr/bin/env bash
# Ctrl-C in tmux while the terminal front end is busy writing a long report (searching a huge
# interpretation file, reading no keys): the program ends at once as on Ctrl-Break, the terminal
# is as it was, no unfinished file is left and the earlier report is kept.
source "$(dirname "$0")/lib.sh" "$@"
source "$E2E_HERE/interrupt_lib.sh"
e2e_need tmux
e2e_workdir
unset TMUX
export LANG=C.UTF-8
export CUPS_SERVER="$E2E_WORK/no-cups-server"
e2e_long_report_setup
before="$(e2e_listing .)"

e2e_tmux_config
cat >"$E2E_WORK/pane.sh" <<EOF
cd $(printf '%q' "$E2E_WORK/run")
stty -g >../stty.before
SHELL=/bin/sh sh -c 'echo \$\$ >../pid; exec "\$0" --terminal' $(printf '%q' "$MIRADONE")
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
wait_for() {  # text: 10 s at most
  local i
  for ((i = 0; i < 100; i++)); do
    capture
    grep -qF -- "$1" "$screen" && return 0
    sleep 0.1
  done
  cat "$screen" >&2
  e2e_fail "the pane does not show '$1'"
}

for ((i = 0; i < 100; i++)); do
  [ -s "$E2E_WORK/pid" ] && break
  sleep 0.1
done
pid="$(cat "$E2E_WORK/pid")"
e2e_on_exit "kill -9 $pid"

wait_for "Press any key to continue"  # the title, its text below the symbols
keys x
wait_for "*8*  DATE: DD MON YEAR=   ?"
keys -l "$E2E_DATE"
keys Enter
wait_for "Type (5) if you want to SAVE natal data to names file."
keys Enter
keys -l "$(printf 'x%.0s' $(seq "$E2E_WINDOWS"))"  # one key per aspect window of the first day
wait_for "QUENTHAL'S MIRADONE MENU"
keys 4
wait_for "Name of the disk file for the report"
keys -l report.txt
keys Enter
e2e_wait_long_report "$pid" . "$before"

keys C-c
e2e_expect_quick_end "$pid" C-c
for ((i = 0; i < 100; i++)); do
  [ -e "$E2E_WORK/status" ] && break
  sleep 0.1
done
[ "$(cat "$E2E_WORK/status" 2>/dev/null)" = 130 ] || e2e_fail "exit status $(cat "$E2E_WORK/status" 2>/dev/null) after Ctrl-Break, not 130"
cmp -s "$E2E_WORK/stty.before" "$E2E_WORK/stty.after" || e2e_fail "terminal settings changed by the program"
wait_for "Miradone has ended."
modes="$(tm display-message -p -t e2e '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')"
[ "$modes" = "0 1 0 0" ] || e2e_fail "terminal modes (alternate screen, cursor, keypad x2) after the end: $modes"
keys -l "typed after the end"
keys Enter
for ((i = 0; i < 100; i++)); do
  [ -s "$E2E_WORK/readback" ] && break
  sleep 0.1
done
[ "$(cat "$E2E_WORK/readback" 2>/dev/null)" = "typed after the end" ] || e2e_fail "the terminal does not read a line"
e2e_expect_report_kept . "$before" "$E2E_WORK/earlier-report.txt" "Ctrl-C"
echo "terminal break: Ctrl-C ended the busy program"

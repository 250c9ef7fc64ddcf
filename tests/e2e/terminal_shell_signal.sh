#!/usr/bin/env bash
# SIGTERM while menu item 7's command shell runs in the terminal: the interactive shell (which
# ignores SIGTERM) is ended with its process group, the program ends at once with 143 and the
# terminal is its own again, reading lines for the shell that started the program.
source "$(dirname "$0")/lib.sh" "$@"
source "$E2E_HERE/interrupt_lib.sh"
e2e_need tmux bash
e2e_workdir
unset TMUX
export LANG=C.UTF-8
export CUPS_SERVER="$E2E_WORK/no-cups-server"
windows="$("$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" >/dev/null &&
  e2e_first_day_aspects "$E2E_WORK/export/report.txt")"

# An interactive bash without the user's start-up files.
printf '#!/bin/sh\nexec bash --norc --noprofile -i\n' >"$E2E_WORK/inner-shell"
chmod +x "$E2E_WORK/inner-shell"

e2e_tmux_config
cat >"$E2E_WORK/pane.sh" <<EOF
cd $(printf '%q' "$E2E_WORK/run")
stty -g >../stty.before
SHELL=$(printf '%q' "$E2E_WORK/inner-shell") PS1='inner-shell$ ' sh -c 'echo \$\$ >../pid; exec "\$0" --terminal' $(printf '%q' "$MIRADONE")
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
wait_file() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "no $1"
}

wait_file "$E2E_WORK/pid"
pid="$(cat "$E2E_WORK/pid")"
e2e_on_exit "kill -9 $pid"

wait_for "Press any key to continue"
keys x
wait_for "*8*  DATE: DD MON YEAR=   ?"
keys -l "$E2E_DATE"
keys Enter
wait_for "Type (5) if you want to SAVE natal data to names file."
keys Enter
keys -l "$(printf 'x%.0s' $(seq "$windows"))"
wait_for "QUENTHAL'S MIRADONE MENU"
keys 7
wait_for "inner-shell$"
shell="$(pgrep -P "$pid" -x bash)" || e2e_fail "no command shell runs under the program"
e2e_on_exit "kill -9 $shell"
keys -l "sleep 300 &"
keys Enter
sleep 0.3
job="$(pgrep -P "$shell" -x sleep)" || e2e_fail "the shell started no job"
e2e_on_exit "kill -9 $job"

kill -TERM "$pid"
E2E_END_LIMIT_MS=$((E2E_END_LIMIT_MS + 2000))  # the shell may take its grace time
e2e_expect_quick_end "$pid" "SIGTERM in the command shell"
wait_file "$E2E_WORK/status"
[ "$(cat "$E2E_WORK/status")" = 143 ] || e2e_fail "exit status $(cat "$E2E_WORK/status") after SIGTERM, not 143"
sleep 0.2
e2e_running "$shell" && e2e_fail "the command shell outlived the program"
e2e_running "$job" && e2e_fail "the shell's job outlived the program"
cmp -s "$E2E_WORK/stty.before" "$E2E_WORK/stty.after" || e2e_fail "terminal settings changed by the program"
wait_for "Miradone has ended."
keys -l "typed after the end"
keys Enter
wait_file "$E2E_WORK/readback"
[ "$(cat "$E2E_WORK/readback")" = "typed after the end" ] || e2e_fail "the terminal does not read a line"
echo "terminal shell signal: SIGTERM ended the command shell and the program"

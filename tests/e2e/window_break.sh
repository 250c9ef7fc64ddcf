#!/usr/bin/env bash
# The window front end under Xvfb while it is busy writing a long report (searching a huge
# interpretation file, reading no events): Ctrl-C ends it at once as Ctrl-Break, SIGTERM at once
# with status 143; either way no unfinished file is left and the earlier report is kept.
source "$(dirname "$0")/lib.sh" "$@"
source "$E2E_HERE/interrupt_lib.sh"
e2e_need Xvfb xdotool
e2e_workdir
export CUPS_SERVER="$E2E_WORK/no-cups-server"
export SHELL=/bin/sh SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
# Sanitizer builds: the D-Bus library that SDL loads keeps one buffer to the end.
export LSAN_OPTIONS="suppressions=$E2E_HERE/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
e2e_long_report_setup
before="$(e2e_listing .)"

e2e_start_xvfb

# Starts the program and types the keys up to the report's file name (they wait in the queue);
# sets `program` and `window`.
start_report() {
  "$MIRADONE" --window >"$E2E_WORK/miradone.log" 2>&1 &
  program=$!
  e2e_on_exit "kill -9 $program"
  window=""
  for ((i = 0; i < 100; i++)); do
    window="$(xdotool search --name '^Miradone' 2>/dev/null | head -1)" && [ -n "$window" ] && break
    e2e_running "$program" || e2e_fail "the program ended at start: $(cat "$E2E_WORK/miradone.log")"
    sleep 0.1
  done
  [ -n "$window" ] || e2e_fail "no Miradone window"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  local line first=1
  while IFS= read -r line; do
    [ "$first" = 1 ] || xdotool key --delay 40 Return
    first=0
    [ -n "$line" ] && xdotool type --delay 40 "$line"
  done <<<"${E2E_REPORT_KEYS%$'\n'}"
  xdotool key Return
}

finish() {  # expected-status what
  local status=0
  wait "$program" || status=$?
  [ "$status" -eq "$1" ] || e2e_fail "$2: exit status $status: $(cat "$E2E_WORK/miradone.log")"
  grep -E "^miradone:|Sanitizer" "$E2E_WORK/miradone.log" >&2 && e2e_fail "$2: error messages"
  e2e_expect_report_kept . "$before" "$E2E_WORK/earlier-report.txt" "$2"
}

start_report
e2e_wait_long_report "$program" . "$before"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+c
e2e_expect_quick_end "$program" "Ctrl-C"
finish 130 "Ctrl-C"

start_report
e2e_wait_long_report "$program" . "$before"
kill -TERM "$program"
e2e_expect_quick_end "$program" SIGTERM
finish 143 SIGTERM
echo "window break: Ctrl-C and SIGTERM ended the busy program"

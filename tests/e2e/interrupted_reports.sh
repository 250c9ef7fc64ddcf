#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP while a long report is written, headless (menu item 4) and by the
# batch export: the program ends at once with status 128 + signal, leaves no unfinished file
# beside the report and keeps the earlier report.
source "$(dirname "$0")/lib.sh" "$@"
source "$E2E_HERE/interrupt_lib.sh"
e2e_workdir
export CUPS_SERVER="$E2E_WORK/no-cups-server"
e2e_long_report_setup
printf '%s9' "$E2E_REPORT_KEYS" >keys.txt
# The export's earlier output, made before the interpretation files became huge.
exported="$E2E_WORK/export"
cp "$exported/report.txt" "$E2E_WORK/earlier-export.txt"

# Jobs of their own: a background job of a script would start with SIGINT ignored.
set -m
interrupt() {  # signal dir earlier-copy what command...
  local sig="$1" dir="$2" earlier="$3" what="$4" before pid status=0
  shift 4
  before="$(e2e_listing "$dir")"
  "$@" >"$E2E_WORK/program.log" 2>&1 &
  pid=$!
  e2e_on_exit "kill -9 $pid"
  e2e_wait_long_report "$pid" "$dir" "$before"
  kill "-$sig" "$pid"
  e2e_expect_quick_end "$pid" "SIG$sig ($what)"
  wait "$pid" || status=$?
  [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || e2e_fail "$what, SIG$sig: exit status $status: $(cat "$E2E_WORK/program.log")"
  e2e_expect_report_kept "$dir" "$before" "$earlier" "$what, SIG$sig"
}

for sig in TERM INT HUP; do
  interrupt "$sig" . "$E2E_WORK/earlier-report.txt" headless "$MIRADONE" --headless --keys keys.txt
  interrupt "$sig" "$exported" "$E2E_WORK/earlier-export.txt" export \
    "$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$exported"
done
set +m

# SIGKILL at random moments of exports over an earlier one: every file is the earlier one or the
# new one whole, never cut; the next export removes the temporary files the killed ones left.
mkdir "$E2E_WORK/killed"
cd "$E2E_WORK/killed"
cp "$DATA_DIR"/NAMES.FIL "$DATA_DIR"/*.TXT .
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out whole --svg --json >whole.list
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out out --svg --json >/dev/null
start="$(date +%s%N)"
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out timed --svg --json >/dev/null
took_us=$((($(date +%s%N) - start) / 1000))
for ((round = 0; round < 30; round++)); do
  "$MIRADONE" export --person 1 --date "$E2E_DATE" --out out --svg --json >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v us=$(((RANDOM * 32768 + RANDOM) % (took_us + 1))) 'BEGIN { printf "%.6f", us / 1e6 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for f in out/*; do
    cmp -s "$f" "whole/${f#out/}" || e2e_fail "SIGKILL, round $round: $f is not whole ($(stat -c %s "$f") bytes)"
  done
done
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out out --svg --json >/dev/null
[ "$(ls -A out)" = "$(ls -A whole)" ] || e2e_fail "files left beside the export after SIGKILLs: $(ls -A out | tr '\n' ' ')"
cd "$E2E_WORK/run"
echo "interrupted reports: headless and export, SIGTERM, SIGINT and SIGHUP; export files whole under SIGKILL"

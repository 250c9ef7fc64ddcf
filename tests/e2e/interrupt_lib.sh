# Shared by the tests that stop a busy program (sourced after lib.sh): a report that takes long,
# the process's state, and the checks after the program ended.

# How long the program may take to end after Ctrl-Break or a signal: a second, five seconds in
# a sanitizer build.
E2E_END_LIMIT_MS=1000
[ -n "${MIRADONE_E2E_SANITIZED:-}" ] && E2E_END_LIMIT_MS=5000

# Makes item 4's report long in the run directory: the interpretation files of the planets that
# have no aspect on the first day become huge (8 GiB, sparse, holding no text), so the start-up
# transit list (the first day) is quick and the report, reaching those planets on a later day,
# searches them for a long time. Sets E2E_WINDOWS (the aspect windows of the first day) and
# E2E_REPORT_KEYS (the key script from the title to the report's file name, as for --keys), and
# writes an earlier report.txt whose copy is $E2E_WORK/earlier-report.txt.
e2e_long_report_setup() {
  "$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" >/dev/null
  local report="$E2E_WORK/export/report.txt" first planet huge=""
  E2E_WINDOWS="$(e2e_first_day_aspects "$report")"
  [ "$E2E_WINDOWS" -ge 1 ] || e2e_fail "the report lists no aspect on the first day"
  first="$(awk '/^     [0-9][0-9]\/[0-9][0-9]\/[0-9][0-9]\r?$/ { days++; next }
                days == 1 && /^     [A-Z]+ (Conjunct|Sextile|Square|Trine|Opposite) / { print $1 }' "$report")"
  for planet in SUN MERCURY VENUS MARS JUPITER; do
    grep -qx "$planet" <<<"$first" && continue
    grep -qE "^     $planet (Conjunct|Sextile|Square|Trine|Opposite) " "$report" && huge+=" $planet"
    rm -f "$planet.TXT"
    truncate -s 8G "$planet.TXT"
  done
  [ -n "$huge" ] || e2e_fail "the report has no aspect of a planet missing from its first day"
  E2E_REPORT_KEYS=" $E2E_DATE"$'\n\n'"$(printf 'x%.0s' $(seq "$E2E_WINDOWS"))4report.txt"$'\n'
  printf 'An earlier report.\r\n' >report.txt
  cp report.txt "$E2E_WORK/earlier-report.txt"
}

# The files of a directory (screenshots of the terminal front end left out).
e2e_listing() { ls -A "$1" | grep -v '^miradone-screen-[0-9]*\.png$' || true; }

# Whether the process runs (it has not ended, nor is it a zombie).
e2e_running() {
  local state
  state="$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# The CPU time (clock ticks) that the process has used.
e2e_cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }'; }

# Waits (60 s at most) until the program writes the report into `dir`: a new file appears there
# (the unfinished report) and the program keeps the CPU busy for 0.3 s after that.
e2e_wait_long_report() {  # pid dir listing-before
  local i ticks start
  for ((i = 0; i < 600; i++)); do
    e2e_running "$1" || e2e_fail "the program ended before it wrote the report"
    [ "$(e2e_listing "$2")" != "$3" ] && break
    sleep 0.1
  done
  [ "$(e2e_listing "$2")" != "$3" ] || e2e_fail "no unfinished report appeared in $2"
  ticks="$(getconf CLK_TCK)"
  start="$(e2e_cpu_ticks "$1")"
  for ((i = 0; i < 1200; i++)); do
    e2e_running "$1" || e2e_fail "the program ended while it wrote the report"
    [ $(($(e2e_cpu_ticks "$1") - start)) -ge $((ticks * 3 / 10)) ] && return 0
    sleep 0.05
  done
  e2e_fail "the program is not busy with the report"
}

# Waits for the program to end, which must take at most E2E_END_LIMIT_MS from the call.
e2e_expect_quick_end() {  # pid what-stopped-it
  local start now
  start="$(date +%s%N)"
  while e2e_running "$1"; do
    now="$(date +%s%N)"
    [ $(((now - start) / 1000000)) -le "$E2E_END_LIMIT_MS" ] ||
      e2e_fail "the program still runs $E2E_END_LIMIT_MS ms after $2"
    sleep 0.02
  done
  echo "$2: ended after $((($(date +%s%N) - start) / 1000000)) ms"
}

# The directory holds what it held before the interrupted report (no file left behind) and the
# earlier report unchanged.
e2e_expect_report_kept() {  # dir listing-before earlier-copy what
  local after
  after="$(e2e_listing "$1")"
  [ "$after" = "$2" ] || e2e_fail "$4: the files beside the report changed: $(diff <(echo "$2") <(echo "$after") | grep '^[<>]' | tr '\n' ' ')"
  cmp -s "$1/report.txt" "$3" || e2e_fail "$4: the earlier report was not kept"
}

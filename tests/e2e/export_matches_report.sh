#!/usr/bin/env bash
# The batch export against the interactive program: the report that `miradone export` writes
# for the first person and a date must be byte for byte the report that menu item 4 writes in a
# headless session with that person and date, and its three wheel pictures the wheels that items
# 0, 1 and 2 show.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir

"$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" || e2e_fail "export: exit status $?"
for f in report.txt natal.png transit.png dual.png; do
  [ -s "$E2E_WORK/export/$f" ] || e2e_fail "export wrote no $f"
done
e2e_expect "$E2E_WORK/export/report.txt" "$E2E_PERSON" "exported report"
e2e_expect "$E2E_WORK/export/report.txt" "TRANSITING PLANET ASPECTS TO NATAL PLANETS" "exported report"

# The transit list at start-up shows one window per aspect of the first day; one key each leaves it
# on that day (no M), so the wheels and the report that follow start from the date of interest.
n="$(e2e_first_day_aspects "$E2E_WORK/export/report.txt")"
[ "$n" -ge 1 ] || e2e_fail "the exported report lists no aspect on the first day"
skip_list="$(printf 'x%.0s' $(seq "$n"))"
printf '%s' " $E2E_DATE"$'\n\n'"${skip_list}0x1x2x4interactive.txt"$'\n'"9" >keys.txt
"$MIRADONE" --headless --keys keys.txt --screens screens || e2e_fail "headless session: exit status $?"

# The count taken from the report matches the screens: n transit windows, then the menu.
first=$((2 + ${#E2E_DATE} + 2))
for ((k = 0; k < n; k++)); do
  e2e_expect "$(printf 'screens/%04d.txt' $((first + k)))" "Hit 'M' for more dates" "transit window $((k + 1))"
done
e2e_expect "$(printf 'screens/%04d.txt' $((first + n)))" "QUENTHAL'S MIRADONE MENU" "menu after $n transit windows"

[ -s interactive.txt ] || e2e_fail "menu item 4 wrote no report"
cmp interactive.txt "$E2E_WORK/export/report.txt" >&2 || {
  diff <(tr -d '\r' <interactive.txt) <(tr -d '\r' <"$E2E_WORK/export/report.txt") >&2 || true
  e2e_fail "the exported report differs from the one written by menu item 4"
}

# Items 0, 1 and 2: each wheel is saved at its wait for a key, right after the menu.
wheel=$((first + n + 1))
for name in natal transit dual; do
  shown="$(printf 'screens/%04d.png' "$wheel")"
  [ -s "$shown" ] || e2e_fail "no $name wheel screen $shown"
  cmp -s "$shown" "$E2E_WORK/export/$name.png" || e2e_fail "export's $name.png differs from the $name wheel shown ($shown)"
  wheel=$((wheel + 2))
done

# Without NAMES.FIL in the current directory the export takes the sample (from the build tree,
# the data/ folder copied here), as the interactive program does.
mkdir "$E2E_WORK/empty"
(cd "$E2E_WORK/empty" && "$MIRADONE" export --person 1 --date "$E2E_DATE" --out ../from-sample >/dev/null) ||
  e2e_fail "export without a NAMES.FIL in the current directory failed"
cmp -s "$E2E_WORK/from-sample/report.txt" "$E2E_WORK/export/report.txt" ||
  e2e_fail "the export from the sample persons file differs"
[ -z "$(ls -A "$E2E_WORK/empty")" ] || e2e_fail "the export wrote into the current directory: $(ls -A "$E2E_WORK/empty")"

# Files of 20 and 25 persons (the list's page prompts): the last record is taken directly and
# gives the report and wheels of the same person in the sample; one past it is refused.
for n in 20 25; do
  many="$E2E_WORK/many$n"
  mkdir "$many"
  cp ./*.TXT "$many/"
  { for ((k = 1; k < n; k++)); do printf 'PERSON %d,%02d JAN 1950,1.3,A,5,74.00,40.43\r\n' "$k" "$k"; done
    head -n 1 NAMES.FIL; } >"$many/NAMES.FIL"
  (cd "$many" && "$MIRADONE" export --person "$n" --date "$E2E_DATE" --out out >/dev/null) ||
    e2e_fail "export --person $n of $n persons: exit status $?"
  for f in report.txt natal.png transit.png dual.png; do
    cmp -s "$many/out/$f" "$E2E_WORK/export/$f" || e2e_fail "export --person $n of $n persons: $f differs"
  done
  status=0
  (cd "$many" && "$MIRADONE" export --person $((n + 1)) --date "$E2E_DATE" --out past 2>"$many/past.err") || status=$?
  [ "$status" -eq 1 ] || e2e_fail "export --person $((n + 1)) of $n persons: exit status $status, not 1"
  grep -q "holds $n persons; there is no record $((n + 1))" "$many/past.err" ||
    e2e_fail "export --person $((n + 1)) of $n persons: $(cat "$many/past.err")"
  [ ! -e "$many/past" ] || e2e_fail "export --person $((n + 1)) of $n persons created its output folder"
done

# Bad arguments: a message and a non-zero status, nothing written.
bad() {
  local out status=0
  out="$("$MIRADONE" export "$@" 2>&1)" || status=$?
  [ "$status" -ne 0 ] || e2e_fail "export $* succeeded"
  grep -q "^miradone export: " <<<"$out" || e2e_fail "export $*: no message ($out)"
}
bad --person 0 --date "$E2E_DATE" --out bad
bad --person "$(($(grep -c . NAMES.FIL) + 1))" --date "$E2E_DATE" --out bad  # past the last person
bad --person 1 --date "32 MAR 2024" --out bad
bad --person 1 --date "$E2E_DATE"
# A repeated or unknown option is a usage error (status 2), whichever value would have won.
usage_error() {  # expected-message args...
  local expected="$1" out status=0
  shift
  out="$("$MIRADONE" export "$@" 2>&1)" || status=$?
  [ "$status" -eq 2 ] || e2e_fail "export $*: exit status $status, not 2"
  grep -qF "miradone export: $expected" <<<"$out" || e2e_fail "export $*: $out"
  grep -q "^Usage" <<<"$out" || e2e_fail "export $*: no usage text ($out)"
}
usage_error "--person is given more than once" --person 1 --person 2 --date "$E2E_DATE" --out bad
usage_error "--date is given more than once" --person 1 --date "$E2E_DATE" --date "$E2E_DATE" --out bad
usage_error "--out is given more than once" --person 1 --date "$E2E_DATE" --out bad --out bad
usage_error "unknown argument --colour" --person 1 --date "$E2E_DATE" --out bad --colour red
# Dates and record numbers: one rule for every command; an impossible date names the option.
usage_error "--date: \"31 FEB 2024\" is not a day of the calendar" --person 1 --date "31 FEB 2024" --out bad
usage_error "--date: \"10 OCT 1582\" did not exist" --person 1 --date "10 OCT 1582" --out bad
usage_error "--date takes a date such as" --person 1 --date "2024/03/18" --out bad
for n in " 1" "1 " "+1" "1.0" "0x1" ""; do
  usage_error "--person takes a record number from 1 to" --person "$n" --date "$E2E_DATE" --out bad
done
for d in "2024-03-18" "3.18.2024" "18 mar 2024" "18 MAR 2024"; do
  (cd "$many" && "$MIRADONE" export --person 1 --date "$d" --out "date-$d" >/dev/null) || e2e_fail "export --date \"$d\" refused"
  cmp -s "$many/date-$d/report.txt" "$many/date-2024-03-18/report.txt" || e2e_fail "export --date \"$d\" gives another report"
done
[ ! -e bad ] || e2e_fail "a refused export created its output folder"
echo "export matches the interactive report and wheels ($n aspect window(s) on the first day)"

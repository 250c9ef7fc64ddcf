#!/usr/bin/env bash
# --dir DIR: the program works in DIR, made with its parents when missing, for the interactive
# program and for export alike; relative paths after it are taken there. A DIR that cannot be
# made or entered ends with status 1, a wrong use of the option with status 2.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir
printf '{F12}' >keys.txt
mkdir start
cd start

"$MIRADONE" --dir ../made/a/b --headless --keys "$E2E_WORK/run/keys.txt" --screens shots ||
  e2e_fail "--dir first with a headless run: exit status $?"
[ -f ../made/a/b/miradone-screen-01.png ] || e2e_fail "the screenshot is not in --dir"
[ -f ../made/a/b/shots/0001.png ] || e2e_fail "--screens is not taken in --dir"
"$MIRADONE" --headless --dir=../later --keys "$E2E_WORK/run/keys.txt" || e2e_fail "--dir= among the options: exit status $?"
[ -f ../later/miradone-screen-01.png ] || e2e_fail "the screenshot is not in --dir= given among the options"
"$MIRADONE" --dir ../exported export --person 1 --date "$E2E_DATE" --out out >/dev/null ||
  e2e_fail "--dir before export: exit status $?"
# The sample NAMES.FIL is read where none is in DIR, and the report lands in DIR.
e2e_expect ../exported/out/report.txt "$E2E_PERSON" "the report exported in --dir"
[ -z "$(ls -A .)" ] || e2e_fail "files written outside --dir: $(ls -A .)"

touch ../plainfile
# arguments | exit status | message
while IFS='|' read -r args want message; do
  status=0
  # shellcheck disable=SC2086
  out="$("$MIRADONE" $args 2>&1 </dev/null)" || status=$?
  [ "$status" -eq "$want" ] || e2e_fail "miradone $args: exit status $status, not $want ($out)"
  grep -qF -- "$message" <<<"$out" || e2e_fail "miradone $args said: $out"
done <<'CASES'
--dir ../plainfile/sub --headless --keys /dev/null|1|cannot work in ../plainfile/sub
--dir ../plainfile export --person 1 --date 18.3.2024 --out o|1|cannot work in ../plainfile
--dir|2|--dir needs a value
--dir=|2|--dir needs a value
--headless --keys /dev/null --dir|2|--dir needs a value
--dir ../x --headless --keys /dev/null --dir ../y|2|--dir is given more than once
CASES
[ ! -e ../x ] && [ ! -e ../y ] || e2e_fail "a refused command line made its --dir"
echo "--dir: made and used by the headless program and export; refused when it cannot be used"

#!/usr/bin/env bash
# Many persons in one export run: --all and --person lists write DIR/N/ per record, each byte for
# byte what the export of that one person writes; refused records are named and left out.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir

count="$(grep -c . NAMES.FIL)"
[ "$count" -ge 4 ] || e2e_fail "the sample NAMES.FIL holds only $count persons"
for ((n = 1; n <= count; n++)); do
  "$MIRADONE" export --person "$n" --date "$E2E_DATE" --out "single/$n" --svg --json >/dev/null ||
    e2e_fail "export --person $n: exit status $?"
done

# The same files, one folder a person, whatever else the run exported before.
same_as_single() {  # DIR RECORD...
  local dir="$1" n f
  shift
  for n in "$@"; do
    [ -d "$dir/$n" ] || e2e_fail "$dir/$n was not written"
    diff -r "single/$n" "$dir/$n" >&2 || e2e_fail "$dir/$n differs from the export of person $n alone"
  done
}

"$MIRADONE" export --all --date "$E2E_DATE" --out all --svg --json >all.txt || e2e_fail "export --all: exit status $?"
same_as_single all $(seq "$count")
[ "$(find all -mindepth 1 -maxdepth 1 | wc -l)" -eq "$count" ] || e2e_fail "export --all wrote $(ls all) for $count persons"
[ "$(wc -l <all.txt)" -eq $((count * 8)) ] || e2e_fail "export --all listed $(wc -l <all.txt) files for $count persons"
grep -qx "all/$count/chart.json" all.txt || e2e_fail "export --all did not list all/$count/chart.json"

"$MIRADONE" export --person "4,1-2,2" --date "$E2E_DATE" --out list --svg --json >list.txt || e2e_fail "export --person 4,1-2,2: exit status $?"
same_as_single list 4 1 2
[ ! -e list/3 ] || e2e_fail "export --person 4,1-2,2 wrote person 3"
head -n 1 list.txt | grep -qx "list/4/report.txt" || e2e_fail "export --person 4,1-2,2 did not begin with person 4: $(head -n 1 list.txt)"
# A range of one is a list: its folder is DIR/N/.
"$MIRADONE" export --person 3-3 --date "$E2E_DATE" --out range --svg --json >/dev/null || e2e_fail "export --person 3-3: exit status $?"
same_as_single range 3

# A record the entry form does not take (no month in its birth date) is named and left out.
{ head -n 2 NAMES.FIL; printf 'NO MONTH,12 345 1972,3.2,P,3,58.27,-34.36\r\n'; sed -n 3,4p NAMES.FIL; } >mixed.fil
mkdir mixed && cp mixed.fil mixed/NAMES.FIL && cp ./*.TXT mixed/
status=0
(cd mixed && "$MIRADONE" export --all --date "$E2E_DATE" --out out --svg --json >out.txt 2>err.txt) || status=$?
[ "$status" -eq 1 ] || e2e_fail "export --all with a refused record: exit status $status, not 1"
grep -q "^miradone export: record 3 of NAMES.FIL" mixed/err.txt || e2e_fail "the refused record is not named: $(cat mixed/err.txt)"
[ ! -e mixed/out/3 ] || e2e_fail "the refused record got a folder"
for n in 1 2; do diff -r "single/$n" "mixed/out/$n" >&2 || e2e_fail "mixed/out/$n differs"; done
for n in 4 5; do diff -r "single/$((n - 1))" "mixed/out/$n" >&2 || e2e_fail "mixed/out/$n differs"; done

# Refused command lines: a message, and nothing written.
refused() {  # STATUS EXPECTED-MESSAGE ARGS...
  local want="$1" expected="$2" out status=0
  shift 2
  out="$("$MIRADONE" export "$@" 2>&1)" || status=$?
  [ "$status" -eq "$want" ] || e2e_fail "export $*: exit status $status, not $want ($out)"
  grep -q "^miradone export: " <<<"$out" && grep -qF -- "$expected" <<<"$out" || e2e_fail "export $*: $out"
}
refused 2 "choose one of --person and --all" --all --person 1 --date "$E2E_DATE" --out bad
refused 2 "--all is given more than once" --all --all --date "$E2E_DATE" --out bad
refused 2 "--with does not go with --all" --all --with 2 --date "$E2E_DATE" --out bad
refused 2 "--with does not go with --all" --with 2 --all --date "$E2E_DATE" --out bad
refused 2 "--person: the range 5-3 runs backwards" --person 5-3 --date "$E2E_DATE" --out bad
refused 2 "--person takes a record number from 1 to" --person 1,,2 --date "$E2E_DATE" --out bad
refused 2 "--person takes a record number from 1 to" --person 1-x --date "$E2E_DATE" --out bad
refused 1 "holds $count persons; there is no record $((count + 1))" --person "1,$((count + 1))" --date "$E2E_DATE" --out bad
mkdir empty && : >empty/NAMES.FIL
status=0
(cd empty && "$MIRADONE" export --all --date "$E2E_DATE" --out out 2>err.txt) || status=$?
[ "$status" -eq 1 ] && grep -q "NAMES.FIL holds no persons" empty/err.txt ||
  e2e_fail "export --all of an empty NAMES.FIL: exit status $status, $(cat empty/err.txt)"
[ ! -e bad ] && [ ! -e empty/out ] || e2e_fail "a refused export wrote $(find bad empty/out 2>/dev/null)"
echo "batch export of $count persons matches their single exports"

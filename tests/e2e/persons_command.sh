#!/usr/bin/env bash
# `miradone persons` as a user runs it: the sample read where there is no NAMES.FIL, a first add
# that starts a one-record file, refusals with their exit status and an unchanged file, edits and
# deletes that say the new numbers, imports and exports in AAF and CSV that come back whole, a
# code page 437 file kept in its encoding, a file of 10,000 persons, and the writers' lock.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir

persons() { "$MIRADONE" persons "$@"; }
# Runs the command, expecting the exit status $1; its output in out.txt and err.txt.
expect_status() {
  local want="$1" got=0
  shift
  "$MIRADONE" persons "$@" >out.txt 2>err.txt || got=$?
  [ "$got" -eq "$want" ] || { cat out.txt err.txt >&2; e2e_fail "persons $*: exit status $got, not $want"; }
}
same_file() { cmp -s "$1" "$2" || e2e_fail "$3: the persons file changed"; }

expect_status 0 --help
e2e_expect out.txt ".NAMES.FIL.lock" "--help"
for args in "" "frobnicate" "show x" "show 1 2" "show 0" "add --name A" "add --name A --born 32.1.1990 --time 10:00 --zone 0 --longitude 00.00 --latitude 00.00" \
            "import people.csv --format xml" "export --format xml" "edit 1" "delete" "list extra"; do
  # shellcheck disable=SC2086
  expect_status 2 $args
done

# Without NAMES.FIL: the installed sample is listed and read only; the first add starts a file.
mkdir fresh && cd fresh
expect_status 0 list
[ "$(grep -c '^ *[0-9]' out.txt)" -eq 8 ] || e2e_fail "the sample's 8 persons are not listed"
e2e_expect out.txt "ELENA VARGAS" "list of the sample"
expect_status 1 edit 1 --name X
expect_status 1 delete 1
[ ! -e NAMES.FIL ] || e2e_fail "edit or delete made a NAMES.FIL"
expect_status 0 add --name "Zoë Ångström" --born 1990-06-27 --time 16:30 --zone -2 --longitude -18.04 --latitude 59.20
e2e_expect out.txt "as person 1 of a new NAMES.FIL" "first add"
[ "$(cat NAMES.FIL)" = $'Zoë Ångström,27 JUN 1990,4.3,P,-2,-18.04,59.20\r' ] || e2e_fail "first add: $(cat -A NAMES.FIL)"
cp NAMES.FIL before
expect_status 1 add --name "Zoë Ångström" --born "27 jun 1990" --time 4.30 --pm --zone -2 --longitude -18.04 --latitude 59.20
e2e_expect err.txt "the same person is record 1" "duplicate add"
same_file NAMES.FIL before "duplicate add"
expect_status 0 add --name "Zoë Ångström" --born 6.27.1990 --time 4:30 --pm --zone -2 --longitude -18.04 --latitude 59.20 --allow-duplicates
[ "$(grep -c 'Zoë' NAMES.FIL)" -eq 2 ] || e2e_fail "--allow-duplicates did not add"
cd ..

# Export and import: both formats give the same records back.
expect_status 0 export --out sample.csv
expect_status 0 export --format aaf --out sample.aaf
e2e_expect sample.aaf "#A93:VARGAS,ELENA,*,14.7.1972g,15:20,*,*" "AAF export"
ln -s NAMES.FIL people.csv
cp NAMES.FIL before
expect_status 1 export --out people.csv
same_file NAMES.FIL before "export through a link to NAMES.FIL"
for f in sample.csv sample.aaf; do
  mkdir "in-$f" && (cd "in-$f" && "$MIRADONE" persons import "../$f" >out.txt 2>err.txt) || e2e_fail "import $f"
  e2e_expect "in-$f/out.txt" "Added 8 of 8 persons as records 1 to 8 of a new NAMES.FIL" "import $f"
  cmp "in-$f/NAMES.FIL" NAMES.FIL || e2e_fail "import of $f does not give the sample's records back"
done

# An import with refused records adds the others; a damaged one changes nothing.
cp NAMES.FIL before
printf '%s\n' '#A93:Good,One,*,1.1.1990,10:00,*,*' '#B93:*,48n24,10e00,1he00,0' \
  '#A93:Unknown,Time,*,1.1.1990,*,*,*' '#B93:*,48n24,10e00,1he00,0' '#A93:No,Place,*,1.1.1990,10:00,*,*' >mixed.aaf
expect_status 1 import mixed.aaf --dry-run
e2e_expect out.txt "mixed.aaf: line 1: would add One Good, 01 JAN 1990, 10.00 A, zone -1, -10.00 48.24" "dry run"
e2e_expect out.txt "line 3: refused (Time Unknown): the birth time is unknown" "dry run"
same_file NAMES.FIL before "dry run"
expect_status 1 import mixed.aaf
e2e_expect out.txt "Added 1 of 3 persons as records 9 to 9 of NAMES.FIL; 2 refused" "mixed import"
e2e_expect err.txt "line 5: refused" "mixed import"
[ "$(tail -n 1 NAMES.FIL)" = $'One Good,01 JAN 1990,10,A,-1,-10.00,48.24\r' ] || e2e_fail "the good record was not added"
cp NAMES.FIL before
printf '%s\r\n' "name,date,time,am_pm,zone,longitude,latitude" "A,1990-01-01,10:00,,0,00.00,00.00" "B,1990-01-01,10:00,,0" >damaged.csv
expect_status 1 import damaged.csv
e2e_expect err.txt "line 3: the row has 5 fields, not 7 (nothing imported)" "damaged import"
same_file NAMES.FIL before "damaged import"
expect_status 1 import missing.csv
printf 'hello\n' >unknown.txt
expect_status 1 import unknown.txt
e2e_expect err.txt "line 1: unknown format" "unknown format"
same_file NAMES.FIL before "failed imports"

# Delete and edit say the new numbers; the records not touched keep their bytes.
expect_status 0 delete 2 4
e2e_expect out.txt "Records 5 to 9 are now 3 to 7" "delete"
expect_status 0 show 2
e2e_expect out.txt "AMARA OKONKWO" "show after delete"
expect_status 0 edit 2 --name "AMARA O." --latitude 06.28
e2e_expect out.txt "Record 2 of NAMES.FIL is now AMARA O., 21 JAN 1983, 6.40 A, zone -1, -03.24 06.28" "edit"
expect_status 2 edit 2 --zone 13
expect_status 1 show 99
[ "$(sed -n 3p NAMES.FIL)" = "$(sed -n 5p "$DATA_DIR/NAMES.FIL")" ] || e2e_fail "an untouched record changed"

# A code page 437 file stays one: a name it cannot hold is refused.
mkdir cp437 && cd cp437
printf 'Jos\x82 N\xa3\xa4ez,14 JUL 1972,3.2,P,3,58.27,-34.36\r\n' >NAMES.FIL
expect_status 1 add --name "Łódź" --born 1990-01-01 --time 10:00 --zone 0 --longitude 00.00 --latitude 00.00
e2e_expect err.txt "code page 437" "a name code page 437 lacks"
expect_status 0 add --name "Zoë" --born 1990-01-01 --time 10:00 --zone 0 --longitude 00.00 --latitude 00.00
[ "$(tail -n 1 NAMES.FIL | od -An -tx1 | tr -d ' \n' | head -c 10)" = "5a6f892c30" ] || e2e_fail "not appended in code page 437"
expect_status 0 list
e2e_expect out.txt "José Núñez" "list of a code page 437 file"
cd ..

# 10,000 persons: all listed; one more is refused with the reason.
mkdir big && cd big
awk 'BEGIN { for (k = 1; k <= 10000; k++) printf "PERSON %d,14 JUL 1972,3.2,P,3,58.27,-34.36\r\n", k }' >NAMES.FIL
expect_status 0 list
[ "$(grep -c '^ *[0-9]' out.txt)" -eq 10000 ] || e2e_fail "the list of 10,000 persons is not whole"
e2e_expect out.txt "10000  PERSON 10000" "the last of 10,000"
expect_status 1 add --name X --born 1990-01-01 --time 10:00 --zone 0 --longitude 00.00 --latitude 00.00
e2e_expect err.txt "NAMES.FIL holds 10000 persons; it can hold 10000 at most" "the record limit"
cd ..

# The lock: while another Miradone holds it, a writer gives up and changes nothing.
if command -v flock >/dev/null 2>&1; then
  cp NAMES.FIL before
  flock .NAMES.FIL.lock sleep 12 &
  holder=$!
  e2e_on_exit "kill $holder"
  sleep 0.3
  expect_status 1 delete 1
  e2e_expect err.txt "NAMES.FIL is in use by another Miradone" "the lock held"
  same_file NAMES.FIL before "the lock held"
  kill "$holder"
fi
echo "PASS"

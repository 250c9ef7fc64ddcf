#!/usr/bin/env bash
# A new person typed through the headless front end, the zone, longitude and latitude taken from
# the atlas with F2 at the time-zone field; the review shows the three answers, item 5 stores
# them in NAMES.FIL and the session goes on to the transit list and the menu.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir
records=$(grep -c . NAMES.FIL)

person="ATLAS TEST"
keys=" $E2E_DATE"$'\n'"9"                        # title, the first person's date of interest, start over
keys+="$person"$'\n14 JUL 1972\n3.20\nP\n'      # name, birth date, time, P.M.
keys+="{F2}new york"$'\n1\n'                   # the finder: query, the first place
keys+="$E2E_DATE"$'\n'"5"                        # date of interest, save
printf '%s' "$keys" >keys.txt
# Up to the review after the save; the keys running out end the program there.
"$MIRADONE" --headless --keys keys.txt --screens screens >/dev/null 2>&1 || true

expected="$person,14 JUL 1972,3.2,P,4,74.00,40.43"
[ "$(grep -c . NAMES.FIL)" -eq $((records + 1)) ] || e2e_fail "no record was added to NAMES.FIL"
last="$(tail -n 1 NAMES.FIL | tr -d '\r')"
[ "$last" = "$expected" ] || e2e_fail "NAMES.FIL ends in '$last', not '$expected'"

# The finder's window listed New York first; the review shows the three answers it filled.
grep -lF "1. New York, New York, United States of America" screens/*.txt >/dev/null ||
  e2e_fail "the finder did not list New York"
review="$(ls screens/*.txt | tail -n 1)"
e2e_expect "$review" "     TIME ZONE (IN HOURS) ? 4 " "zone filled"
e2e_expect "$review" "*6*  LONGITUDE: DDD.MM=   ? 74.00" "longitude filled"
e2e_expect "$review" "*7*  LATITUDE: DD.MM=     ? 40.43" "latitude filled"
e2e_expect "$review" "Type (5) if you want to SAVE natal data to names file." "review menu"

# The stored record reads back: the batch export computes its chart, and a session that ends at
# the menu shows as many aspect windows on the first day as its report lists.
"$MIRADONE" export --person $((records + 1)) --date "$E2E_DATE" --out export >/dev/null ||
  e2e_fail "the export cannot use the stored record"
n="$(e2e_first_day_aspects export/report.txt)"
skip_list="$(printf 'x%.0s' $(seq "$n"))"
printf '%s' "$keys"$'\n'"$skip_list"9 >keys2.txt
head -n "$records" NAMES.FIL >NAMES.KEPT
mv NAMES.KEPT NAMES.FIL
"$MIRADONE" --headless --keys keys2.txt --screens screens2 >/dev/null || e2e_fail "exit status $?"
e2e_expect "$(ls screens2/*.txt | tail -n 1)" "QUENTHAL'S MIRADONE MENU" "the menu after the transit list"
[ "$(tail -n 1 NAMES.FIL | tr -d '\r')" = "$expected" ] || e2e_fail "the full session stored another record"
echo "PASS"

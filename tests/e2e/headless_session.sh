#!/usr/bin/env bash
# A full session through the headless front end, every menu item from 0 to 9, with the screen
# saved at every wait for a key (--screens); the saved screens are checked one by one.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir
# No printer: print jobs go to a CUPS server that does not exist.
export CUPS_SERVER="$E2E_WORK/no-cups-server"

# How many aspect windows the transit list shows on the first day, from the batch report.
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" >/dev/null
n="$(e2e_first_day_aspects "$E2E_WORK/export/report.txt")"
[ "$n" -ge 1 ] || e2e_fail "the report lists no aspect on the first day"
skip_list="$(printf 'x%.0s' $(seq "$n"))"
report_name=report.txt

start=" $E2E_DATE"$'\n\n'"$skip_list"  # title, date of interest, review menu, transit list
keys="$start"
keys+="6$skip_list"                     # the transit list again, from the same day
keys+="0x1x2x5x"                        # three wheels and the natal data, a key each
keys+="3x"                              # printer: a message and a key
keys+="4$report_name"$'\n'              # disk file: no key afterwards
keys+="7"                               # the shell: nothing to run headless
keys+="8$start"                         # start over: title, form, transit list
keys+="9"
printf '%s' "$keys" >keys.txt

"$MIRADONE" --headless --keys keys.txt --screens screens || e2e_fail "exit status $?"

# One screen per key: every key was read at a wait, and the program ended at the last one (9).
screens=(screens/*)
[ "${#screens[@]}" -eq "${#keys}" ] || e2e_fail "${#screens[@]} screens for ${#keys} keys"

s=1  # the screen being checked
text() { printf 'screens/%04d.txt' "$s"; }
picture() { printf 'screens/%04d.png' "$s"; }

check_start() {  # title, entry form with the first person, date typed, review menu, transit list
  e2e_expect_picture "$(picture)" 640 480 4
  s=$((s + 1))
  e2e_expect "$(text)" "*1*  NAME:                ? $E2E_PERSON" "entry form"
  e2e_expect "$(text)" "DETAIL: Type in the date of interest" "date of interest help"
  s=$((s + ${#E2E_DATE} + 1))
  e2e_expect "$(text)" "*8*  DATE: DD MON YEAR=   ? $E2E_DATE" "review menu"
  e2e_expect "$(text)" "Type (5) if you want to SAVE natal data to names file." "review menu"
  s=$((s + 1))
  check_transit_list
}
check_transit_list() {  # n aspect windows of the date of interest
  local k
  for ((k = 0; k < n; k++)); do
    e2e_expect "$(text)" "║ TRANSITING PLANET ASPECTS TO NATAL PLANETS ║" "transit list heading"
    e2e_expect "$(text)" "     $E2E_DATE_SHOWN" "transit list date"
    e2e_expect "$(text)" "║ Hit 'M' for more dates OR any key to continue ║" "transit list prompt"
    s=$((s + 1))
  done
}
check_menu() {
  local file item
  file="$(text)"
  e2e_expect "$file" "QUENTHAL'S MIRADONE MENU" "menu title"
  e2e_expect "$file" "Please select from the following item numbers:" "menu prompt"
  for item in "0. Display natal chartwheel." "1. Display transit chartwheel." "2. Dual chartwheels." \
    "5. Display natal data on screen." "6. Transit interpretations by Dovrenne." "9. Exit Miradone."; do
    e2e_expect "$file" "│  $item" "menu item"
  done
  for item in 3 4 7 8; do grep -qE "│  $item\. [A-Z]" "$file" || e2e_fail "menu item $item missing in $file"; done
  s=$((s + 1))
}

check_start
check_menu
check_transit_list  # item 6
check_menu

# 0, 1, 2: the natal, transit and dual wheels on the graphics screen, each followed by the menu.
wheels=()
for item in 0 1 2; do
  e2e_expect_picture "$(picture)" 640 480 6
  wheels+=("$(picture)")
  s=$((s + 1))
  check_menu
done
cmp -s "${wheels[0]}" "${wheels[1]}" && e2e_fail "the natal and the transit wheel are the same picture"
cmp -s "${wheels[1]}" "${wheels[2]}" && e2e_fail "the transit and the dual wheel are the same picture"

# 5: the natal data, then the menu.
natal="$(text)"
e2e_expect "$natal" "$E2E_PERSON" "natal data header"
e2e_expect "$natal" "14 JUL 1972" "natal data header"
e2e_expect "$natal" "Natal positions                    Transit Positions ($E2E_DATE_SHOWN)" "natal data tables"
# Mid-July the Sun stands in Cancer.
grep -qE '^[ 0-9]{2} CAN [ 0-9]{2}   SUN' "$natal" || e2e_fail "the natal Sun of 14 July 1972 is not in Cancer"
s=$((s + 1))
check_menu

# 3: no printer; a clear message, a key, the menu.
grep -qE "The printer cannot be used\.|The report could not be printed\." "$(text)" ||
  e2e_fail "no message about the printer in $(text)"
e2e_expect "$(text)" "Press any key to return to the menu." "printer message"
s=$((s + 1))
check_menu

# 4: the file name is asked (a screen per key typed), the report is written, the menu again.
e2e_expect "$(text)" "Name of the disk file for the report" "file name prompt"
s=$((s + ${#report_name} + 1))
check_menu
[ -s "$report_name" ] || e2e_fail "item 4 wrote no $report_name"
e2e_expect "$report_name" "TRANSITING PLANET ASPECTS TO NATAL PLANETS" "report file"
# The natal positions on the screen (left column) are those of the file.
diff <(sed -n '6,15p' "$natal" | cut -c1-30 | sed 's/ *$//') \
  <(tr -d '\r' <"$report_name" | sed -n '6,15p' | sed 's/ *$//') >&2 ||
  e2e_fail "the natal positions on the screen and in the report differ"

# 7: headless, no shell to run; the menu at once. 8: everything from the title again. 9 ends.
check_menu
check_start
check_menu
[ "$((s - 1))" -eq "${#screens[@]}" ] || e2e_fail "the session ended at screen ${#screens[@]}, expected $((s - 1))"

# Keys that run out end the run normally; the Ctrl-Break key ends it as an interrupt does (130).
printf 'x' >run-out.keys
"$MIRADONE" --headless --keys run-out.keys || e2e_fail "keys that ran out: exit status $?"
printf 'x{Ctrl-Break}9' >break.keys
status=0
"$MIRADONE" --headless --keys break.keys || status=$?
[ "$status" -eq 130 ] || e2e_fail "the Ctrl-Break key: exit status $status, not 130"
# The key script is read as a stream of at most 16 MiB: a pipe works, a device or a directory is
# refused at once, as is a longer script.
rm -rf piped && mkdir piped
"$MIRADONE" --headless --keys <(printf '%s' "$keys") --screens piped || e2e_fail "keys from a pipe: exit status $?"
cmp -s piped/0003.txt screens/0003.txt || e2e_fail "keys from a pipe: the session differs"
head -c $((16 * 1024 * 1024 + 1)) /dev/zero | tr '\0' x >long.keys
for source in /dev/zero /dev/urandom screens long.keys; do
  status=0
  timeout 20 "$MIRADONE" --headless --keys "$source" >/dev/null 2>"$E2E_WORK/keys.err" || status=$?
  [ "$status" -eq 2 ] || e2e_fail "--keys $source: exit status $status, not 2"
  e2e_expect "$E2E_WORK/keys.err" "cannot read the key script $source" "--keys $source"
done
echo "headless session: ${#screens[@]} screens checked, $n aspect window(s) on the first day"

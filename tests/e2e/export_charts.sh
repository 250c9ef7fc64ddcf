#!/usr/bin/env bash
# The export's further charts for the sample persons and for persons given on the command line:
# synastry, progressions and both returns add their files and leave the export's other files
# byte for byte as a plain export writes them; each new SVG rasterises to its PNG; a person with
# themself makes every body conjunct its own place, exact; the option errors have their messages
# and exit statuses.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir
e2e_need rsvg-convert xmllint

charts=(synastry progressed solar-return lunar-return)
persons="$(grep -c . NAMES.FIL)"
for ((p = 1; p <= persons; p++)); do
  m=$((p % persons + 1))
  "$MIRADONE" export --person "$p" --date "$E2E_DATE" --out "plain$p" --svg >/dev/null || e2e_fail "plain export $p: $?"
  "$MIRADONE" export --person "$p" --date "$E2E_DATE" --out "more$p" --svg --json --with "$m" --progressed \
    --solar-return 2025 --lunar-return >"more$p.list" || e2e_fail "export --person $p with the further charts: $?"
  for f in report.txt natal.png transit.png dual.png natal.svg transit.svg dual.svg; do
    cmp -s "plain$p/$f" "more$p/$f" || e2e_fail "person $p: $f differs with the further charts"
  done
  for name in "${charts[@]}"; do
    for f in "$name.png" "$name.svg" "$name.txt"; do
      grep -qx "more$p/$f" "more$p.list" || e2e_fail "person $p: $f not in the list of files written"
    done
    xmllint --noout "more$p/$name.svg" || e2e_fail "person $p: $name.svg is not well-formed XML"
    rsvg-convert -o "more$p/$name-svg.png" "more$p/$name.svg" || e2e_fail "person $p: rsvg-convert $name.svg failed"
    "$IMAGE_CHECK" lit "more$p/$name.png" "more$p/$name-svg.png" 99 >lit.txt ||
      e2e_fail "person $p: $name.svg shows too few of the PNG's pixels ($(cat lit.txt))"
  done
  for member in synastry progressed solar_return lunar_return; do
    grep -q "^  \"$member\": {" "more$p/chart.json" || e2e_fail "person $p: chart.json has no $member"
  done
  grep -q '"format_version": 1,' "more$p/chart.json" || e2e_fail "person $p: chart.json's format_version changed"
  second="$(sed -n "${m}p" NAMES.FIL | cut -d, -f1)"
  grep -qF "Inner ring: $second  " "more$p/synastry.txt" || e2e_fail "person $p: synastry.txt does not name $second"
done

# A person with themself: all ten bodies on their own places, exact.
"$MIRADONE" export --person 3 --with 3 --date "$E2E_DATE" --out self >/dev/null || e2e_fail "--person 3 --with 3: $?"
own=0
for body in SUN MOON MERCURY VENUS MARS JUPITER SATURN URANUS NEPTUNE PLUTO; do
  grep -qx "     $body Conjunct $body (0.0 degree exact)"$'\r' self/synastry.txt && own=$((own + 1))
done
[ "$own" -eq 10 ] || e2e_fail "synastry of a person with themself: $own of 10 bodies conjunct their own place"

# Both persons on the command line, the returns at a place of the atlas.
"$MIRADONE" export --name "ANA" --born 1990-04-02 --time 14:30 --zone 3 --longitude 058.27 --latitude -34.36 \
  --with-name "BEN" --with-born "7 AUG 1988" --with-time 6.15 --with-am --with-zone -1 --with-longitude -13.24 \
  --with-latitude 52.31 --date "$E2E_DATE" --out typed --solar-return 2024 --lunar-return --at berlin >/dev/null ||
  e2e_fail "export of command-line persons: $?"
grep -qF "Outer ring: ANA  02 APR 1990  2.30 P.M." typed/synastry.txt || e2e_fail "synastry.txt: $(head -4 typed/synastry.txt)"
grep -qF "Inner ring: BEN  07 AUG 1988  6.15 A.M." typed/synastry.txt || e2e_fail "synastry.txt: $(head -4 typed/synastry.txt)"
grep -qF "(Berlin, " typed/solar-return.txt || e2e_fail "solar-return.txt does not name Berlin"
grep -qF "zone -2.00 hours behind Greenwich (the place's time zone at the instant)" typed/solar-return.txt ||
  e2e_fail "solar-return.txt: Berlin's summer time not taken: $(grep Local typed/solar-return.txt)"
[ ! -e typed/progressed.txt ] || e2e_fail "progressed.txt written without --progressed"

export_error() {  # status expected-message args...
  local want="$1" expected="$2" out status=0
  shift 2
  out="$("$MIRADONE" export "$@" 2>&1)" || status=$?
  [ "$status" -eq "$want" ] || e2e_fail "export $*: exit status $status, not $want"
  grep -qF "miradone export: $expected" <<<"$out" || e2e_fail "export $*: $out"
}
export_error 1 "NAMES.FIL holds $persons persons; there is no record 99 for --with" --person 1 --with 99 --date "$E2E_DATE" --out bad
export_error 2 "--solar-return takes a year from 1 to 9999" --person 1 --solar-return 0 --date "$E2E_DATE" --out bad
export_error 2 "--solar-return takes a year from 1 to 9999" --person 1 --solar-return 10000 --date "$E2E_DATE" --out bad
export_error 2 "--solar-return takes a year from 1 to 9999" --person 1 --solar-return 20x4 --date "$E2E_DATE" --out bad
export_error 2 "--solar-return is given more than once" --person 1 --solar-return 2024 --solar-return 2025 \
  --date "$E2E_DATE" --out bad
export_error 2 "--at goes with --solar-return or --lunar-return" --person 1 --at berlin --date "$E2E_DATE" --out bad
export_error 1 "no place of the atlas is named \"Qxqzzy\"" --person 1 --lunar-return --at Qxqzzy --date "$E2E_DATE" --out bad
export_error 2 "--with M and the --with- birth data exclude each other" --person 1 --with 2 --with-name X \
  --date "$E2E_DATE" --out bad
export_error 2 "the birth data needs --with-born" --person 1 --with-name X --with-time 10:00 --with-zone 0 \
  --with-longitude 000.00 --with-latitude 51.30 --date "$E2E_DATE" --out bad
export_error 2 "--person N and the birth data exclude each other" --person 1 --name X --date "$E2E_DATE" --out bad
[ ! -e bad ] || e2e_fail "a refused export created its directory"
echo "further charts for $persons persons and command-line persons: other files unchanged, SVGs show their PNGs"

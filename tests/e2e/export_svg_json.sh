#!/usr/bin/env bash
# The export's --svg and --json for every person of the sample NAMES.FIL: the PNG wheels and the
# report stay byte for byte those of a plain export; each SVG is well-formed XML and, rasterised
# by rsvg-convert, shows at least 99 % of its PNG's lit pixels; chart.json names the person.
# Outside the export both options are usage errors.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir

for args in "--svg" "--json" "--headless --keys keys.txt --svg" "--terminal --json"; do
  status=0
  # shellcheck disable=SC2086
  out="$("$MIRADONE" $args 2>&1)" || status=$?
  [ "$status" -eq 2 ] || e2e_fail "miradone $args: exit status $status, not 2"
  grep -q "goes with miradone export" <<<"$out" || e2e_fail "miradone $args: $out"
done

e2e_need rsvg-convert xmllint
persons="$(grep -c . NAMES.FIL)"
for ((p = 1; p <= persons; p++)); do
  "$MIRADONE" export --person "$p" --date "$E2E_DATE" --out "plain$p" >/dev/null || e2e_fail "export --person $p: exit status $?"
  "$MIRADONE" export --person "$p" --date "$E2E_DATE" --out "more$p" --svg --json >"more$p.list" ||
    e2e_fail "export --person $p --svg --json: exit status $?"
  for f in report.txt natal.png transit.png dual.png; do
    cmp -s "plain$p/$f" "more$p/$f" || e2e_fail "person $p: $f differs with --svg --json"
  done
  for f in natal.svg transit.svg dual.svg chart.json; do
    grep -qx "more$p/$f" "more$p.list" || e2e_fail "person $p: $f not in the list of files written"
  done
  for name in natal transit dual; do
    xmllint --noout "more$p/$name.svg" || e2e_fail "person $p: $name.svg is not well-formed XML"
    rsvg-convert -o "more$p/$name-svg.png" "more$p/$name.svg" || e2e_fail "person $p: rsvg-convert $name.svg failed"
    "$IMAGE_CHECK" lit "more$p/$name.png" "more$p/$name-svg.png" 99 >"lit.txt" ||
      e2e_fail "person $p: $name.svg shows too few of the PNG's pixels ($(cat lit.txt))"
  done
  name="$(sed -n "${p}p" NAMES.FIL | cut -d, -f1)"
  grep -qF "\"name\": \"$name\"" "more$p/chart.json" || e2e_fail "person $p: chart.json does not name $name"
done
echo "--svg and --json for $persons persons: PNGs and reports unchanged, every SVG shows its PNG"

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

# Every output that is not a regular file is refused at once; so is every one that reaches the
# persons file or an interpretation file (a symbolic link, a dangling one, a hard link), and
# those files stay as they were.
cp NAMES.FIL "$E2E_WORK/names.before"
cp SUN.TXT "$E2E_WORK/sun.before"
refuse() {  # what file
  local status=0
  timeout 20 "$MIRADONE" export --person 1 --date "$E2E_DATE" --out refused --svg --json >"$E2E_WORK/refused.log" 2>&1 ||
    status=$?
  [ "$status" -eq 1 ] || e2e_fail "export with $1 as $2: exit status $status, not 1: $(cat "$E2E_WORK/refused.log")"
  cmp -s NAMES.FIL "$E2E_WORK/names.before" || e2e_fail "export with $1 as $2 changed NAMES.FIL"
  cmp -s SUN.TXT "$E2E_WORK/sun.before" || e2e_fail "export with $1 as $2 changed SUN.TXT"
}
for file in report.txt natal.png natal.svg dual.svg chart.json; do
  rm -rf refused && mkdir refused
  mkfifo "refused/$file"
  refuse "a FIFO" "$file"
  [ -p "refused/$file" ] || e2e_fail "the FIFO $file was replaced"
  for target in ../NAMES.FIL ../SUN.TXT ../names.fil; do
    rm -rf refused && mkdir refused
    ln -s "$target" "refused/$file"
    refuse "a link to $target" "$file"
  done
  rm -rf refused && mkdir refused
  ln NAMES.FIL "refused/$file"
  refuse "a hard link to NAMES.FIL" "$file"
done
rm -rf refused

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

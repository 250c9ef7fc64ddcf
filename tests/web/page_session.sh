#!/usr/bin/env bash
# Runs page_session.js against the page built in SITE, with the native program's export of the
# same person and date to compare with. Skips (77) without node, chromium or a built page.
#   bash page_session.sh MIRADONE IMAGE_CHECK DATA_DIR SITE
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2" "$3"
site="$(realpath -m "$4")"
e2e_need node
chromium="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium" ] || e2e_skip "chromium is not installed"
[ -s "$site/index.html" ] && [ -s "$site/index.wasm" ] || e2e_skip "the web page was not built (emscripten missing)"
e2e_workdir
"$MIRADONE" export --person 1 --date "$E2E_DATE" --out "$E2E_WORK/export" --svg --json >/dev/null || e2e_fail "native export failed"
n="$(e2e_first_day_aspects "$E2E_WORK/export/report.txt")"
[ "$n" -ge 1 ] || e2e_fail "the report lists no aspect on the first day"
# The native program's second report of the session, which the page prints (menu item 3).
mkdir "$E2E_WORK/native"
cp "$DATA_DIR"/NAMES.FIL "$DATA_DIR"/*.TXT "$E2E_WORK/native/"
printf '%s' " $E2E_DATE"$'\n\n'"$(printf 'x%.0s' $(seq "$n"))0x1x2x4first.txt"$'\n'"4second.txt"$'\n'"9" >"$E2E_WORK/native/keys.txt"
(cd "$E2E_WORK/native" && "$MIRADONE" --headless --keys keys.txt) || e2e_fail "native session failed"
cmp -s "$E2E_WORK/native/first.txt" "$E2E_WORK/export/report.txt" || e2e_fail "the native session's report is not the export's"
# The text screens of the page's session up to the report and of items 5 and 6, natively (a
# second report in the place of the page's printing, which moves the transit date on as well).
mkdir "$E2E_WORK/mirror"
cp "$DATA_DIR"/NAMES.FIL "$DATA_DIR"/*.TXT "$E2E_WORK/mirror/"
printf '%s' " $E2E_DATE"$'\n\n'"$(printf 'x%.0s' $(seq "$n"))0x1x2x4report.txt"$'\n'"4second.txt"$'\n'"5x6x9" >"$E2E_WORK/mirror/keys.txt"
(cd "$E2E_WORK/mirror" && "$MIRADONE" --headless --keys keys.txt --screens screens) || e2e_fail "native mirror session failed"
# The transit calendar of person 1 over a month, as the page's calendar downloads it.
cal_from="$(date -u -d "$E2E_DATE" +%F)" cal_to="$(date -u -d "$E2E_DATE + 30 days" +%F)"
"$MIRADONE" transits --person 1 --from "$cal_from" --to "$cal_to" --outer --ics "$E2E_WORK/export/transits.ics" \
  --csv "$E2E_WORK/export/transits.csv" >/dev/null || e2e_fail "native transits failed"
export CAL_FROM="$cal_from" CAL_TO="$cal_to"
# The page's accessibility check.
axe="$E2E_HERE/../web/node_modules/axe-core/axe.min.js"
[ -s "$axe" ] || e2e_fail "axe-core is not installed (npm ci --prefix tests/web)"
# Every other person of the sample: the export.
persons="$(grep -c . "$DATA_DIR/NAMES.FIL")"
others=""
for ((k = 2; k <= persons; k++)); do
  "$MIRADONE" export --person "$k" --date "$E2E_DATE" --out "$E2E_WORK/export-$k" >/dev/null || e2e_fail "native export of person $k failed"
  others+="$k "
done
AXE="$axe" node "$E2E_HERE/../web/page_session.js" "$site" "$chromium" "$MIRADONE" "$E2E_WORK" "$E2E_DATE" "$n" $others

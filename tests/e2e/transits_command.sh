#!/usr/bin/env bash
# miradone transits: a month with the outer planets for every sample person, its CSV read with
# Python's csv module and its iCalendar file with python3-icalendar (round trip, the same exact
# moments as the CSV); command-line birth data give what the same record of NAMES.FIL gives; two
# runs with SOURCE_DATE_EPOCH are byte-equal; refused arguments exit 2; Ctrl-C exits 130 and
# leaves an earlier file as it was.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir
# Debian's Python, where python3-icalendar installs, before any other on the PATH.
PYTHON=""
for py in /usr/bin/python3 python3; do
  if "$py" -c 'import icalendar' 2>/dev/null; then PYTHON="$py"; break; fi
done
[ -n "$PYTHON" ] || e2e_skip "python3-icalendar is not installed"

cat >check.py <<'PY'
import csv, sys, icalendar
csv_path, ics_path = sys.argv[1], sys.argv[2]
with open(csv_path, newline="", encoding="utf-8") as f:
    raw = f.read()
assert "\n" not in raw.replace("\r\n", ""), "bare line feed in the CSV"
rows = list(csv.reader(raw.splitlines(keepends=True)))
header = "utc,local,transiting,aspect,natal,event,transiting_longitude,natal_longitude,retrograde".split(",")
assert rows[0] == header, rows[0]
words = {"exact", "enters orb", "leaves orb", "in orb at start", "in orb at end"}
bodies = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"}
exact = []
for r in rows[1:]:
    assert len(r) == 9, r
    assert r[5] in words and r[2] in bodies and r[4] in bodies, r
    assert r[3] in {"Conjunct", "Sextile", "Square", "Trine", "Opposite"}, r
    assert r[8] in {"", "R"}, r
    for lon in r[6:8]:
        assert 0 <= float(lon) < 360 and len(lon.split(".")[1]) == 4, r
    assert len(r[0]) == (10 if r[2] == "Pluto" else 16), r
    if r[5] == "exact":
        exact.append((r[0].replace("-", "").replace(" ", "T").replace(":", ""), f"{r[2]} {r[3]} natal {r[4]}"))
assert [r[0] for r in rows[1:] if r[2] != "Pluto"] == sorted(r[0] for r in rows[1:] if r[2] != "Pluto")
with open(ics_path, "rb") as f:
    data = f.read()
assert all(len(line) <= 75 for line in data.split(b"\r\n")), "a line longer than 75 octets"
cal = icalendar.Calendar.from_ical(data)
again = icalendar.Calendar.from_ical(cal.to_ical())
def events(c):
    out = []
    for e in c.walk("VEVENT"):
        start = e.decoded("DTSTART")
        text = start.strftime("%Y%m%dT%H%M") if hasattr(start, "hour") else start.strftime("%Y%m%d")
        out.append((text, str(e["SUMMARY"]), str(e["UID"]), str(e["DESCRIPTION"])))
    return out
read = events(cal)
assert read == events(again), "round trip changed the events"
assert sorted((t, s) for t, s, _, _ in read) == sorted(exact), (len(read), len(exact))
assert len({u for _, _, u, _ in read}) == len(read), "UIDs repeat"
print(len(rows) - 1, len(read))
PY

persons="$(grep -c . NAMES.FIL)"
for ((p = 1; p <= persons; p++)); do
  SOURCE_DATE_EPOCH=1700000000 "$MIRADONE" transits --person "$p" --from "1 MAR 2024" --to 2024-03-31 --outer \
    --csv "p$p.csv" --ics "p$p.ics" >"p$p.txt" || e2e_fail "transits --person $p: exit status $?"
  counts="$("$PYTHON" check.py "p$p.csv" "p$p.ics" 2>&1)" || e2e_fail "person $p: $counts"
  name="$(sed -n "${p}p" NAMES.FIL | cut -d, -f1)"
  grep -qF "Transits to $name, 2024-03-01 to 2024-03-31" "p$p.txt" || e2e_fail "person $p: the table's heading"
  rows="$(($(wc -l <"p$p.txt") - 3))"
  [ "$rows" -eq "${counts% *}" ] || e2e_fail "person $p: $rows table lines, CSV says $counts"
done
SOURCE_DATE_EPOCH=1700000000 "$MIRADONE" transits --person 1 --from 3.1.2024 --to 2024-03-31 --outer --ics again.ics \
  >/dev/null || e2e_fail "second run"
cmp -s p1.ics again.ics || e2e_fail "two runs with SOURCE_DATE_EPOCH differ"

# The same person from the command line and from the persons file.
echo "TEST PERSON,02 SEP 1990,2.45,P,5,74.00,40.43" >>NAMES.FIL
"$MIRADONE" transits --name "TEST PERSON" --born 1990-09-02 --time 14:45 --zone 5 --longitude 74.00 --latitude 40.43 \
  --from 2024-01-01 --to 2024-12-31 --csv given.csv >given.txt || e2e_fail "birth data: exit status $?"
"$MIRADONE" transits --person "$((persons + 1))" --from 2024-01-01 --to 2024-12-31 --csv listed.csv >listed.txt ||
  e2e_fail "the same person from NAMES.FIL: exit status $?"
cmp -s given.csv listed.csv || e2e_fail "command-line birth data and the same record give different calendars"
cmp -s given.txt listed.txt || e2e_fail "command-line birth data and the same record give different tables"

refused=(
  "--person 1 --from 2024-03-31 --to 2024-03-01"
  "--person 1 --from 1900-01-01 --to 2100-01-01"
  "--person 1 --from 2024-02-30 --to 2024-03-01"
  "--person 1 --from 2024-03-01"
  "--from 2024-03-01 --to 2024-03-02"
  "--person 1 --name X --from 2024-03-01 --to 2024-03-02"
  "--person 0 --from 2024-03-01 --to 2024-03-02"
  "--person 1 --person 2 --from 2024-03-01 --to 2024-03-02"
  "--person 1 --from 2024-03-01 --to 2024-03-02 --bogus"
  "--name X --born 1990-09-02 --time 25:00 --zone 5 --longitude 74.00 --latitude 40.43 --from 2024-03-01 --to 2024-03-02"
  "--name X --born 1990-09-02 --time 14:45 --zone 5 --longitude 74.00 --from 2024-03-01 --to 2024-03-02"
)
for args in "${refused[@]}"; do
  status=0
  # shellcheck disable=SC2086
  "$MIRADONE" transits $args >out.txt 2>err.txt || status=$?
  [ "$status" -eq 2 ] || e2e_fail "transits $args: exit status $status, not 2"
  grep -q "^miradone transits: " err.txt || e2e_fail "transits $args: no message ($(cat err.txt))"
done
"$MIRADONE" transits --person 1 --from 1900-01-01 --to 2099-12-31 >/dev/null || e2e_fail "a span of 200 years is refused"

# Ctrl-C in a long run: exit 130, the earlier files kept, no temporary file left.
echo old >keep.ics
echo old >keep.csv
set -m  # a job of its own: a background job of a script would start with SIGINT ignored
"$MIRADONE" transits --person 1 --from 1900-01-01 --to 2099-12-31 --outer --csv keep.csv --ics keep.ics >/dev/null &
pid=$!
e2e_on_exit "kill -9 $pid"
sleep 0.3
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 130 ] || e2e_fail "interrupted run: exit status $status, not 130"
[ "$(cat keep.ics keep.csv)" = "$(printf 'old\nold')" ] || e2e_fail "an interrupted run changed an earlier file"
ls -a | grep -q '^\.keep' && e2e_fail "an interrupted run left a temporary file: $(ls -a)"
echo "transits: $persons sample persons, command-line birth data, ${#refused[@]} refused command lines, Ctrl-C"

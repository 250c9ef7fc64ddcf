#!/usr/bin/env bash
# Checks the Debian package as a user gets it: unpacked into a scratch root (dpkg -x), its menu
# entry, icons, metainfo, copyright file and man page are present and pass their validators,
# lintian finds no error, the program runs from there in a fresh --dir with the package's own
# data, the launcher works in the documents folder's Miradone, and --window without a display
# ends at once with the message.
#   tests/package/check_package.sh miradone_VERSION_ARCH.deb
set -euo pipefail
deb="$(realpath "$1")"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dpkg-deb desktop-file-validate appstreamcli lintian; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps --test)"
done
work="$(mktemp -d "${TMPDIR:-/tmp}/miradone-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"
cd "$work"

# The menu entry, its launcher and icon, and the metainfo that names them.
entries=("$root"/usr/share/applications/*.desktop)
[ -f "${entries[0]}" ] || fail "no desktop entry in usr/share/applications"
entry="${entries[0]}"
id="$(basename "$entry" .desktop)"
desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
exec_path="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "$root$exec_path" ] || fail "the entry's Exec $exec_path is not in the package"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ "$icon" = "$id" ] || fail "the entry's icon $icon is not named after $id"
hicolor="$root/usr/share/icons/hicolor"
grep -q '<svg' "$hicolor/scalable/apps/$icon.svg" || fail "no scalable icon $icon.svg"
for size in 16 24 32 48 64 128 256; do
  png="$hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no $size x $size icon"
  # The PNG's width and height, from its header.
  dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')"
  [ "$dims" = "${size}x${size}" ] || fail "$png is $dims, not ${size}x${size}"
done
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo $id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
version="$(dpkg-deb -f "$deb" Version)"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# The copyright file in the machine-readable form, the changelog and the man page compressed.
doc="$root/usr/share/doc/miradone"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable form"
for text in "License: GPL-3+" "GeoNames" "CC BY 4.0" "default8x16" "Uni2-VGA8"; do
  grep -qF "$text" "$doc/copyright" || fail "the copyright file does not name $text"
done
gzip -t "$doc/changelog.gz" || fail "no compressed changelog"
man="$root/usr/share/man/man1/miradone.1.gz"
gzip -t "$man" || fail "the man page is not compressed"
for section in ENVIRONMENT "EXIT STATUS" COPYRIGHT; do
  zcat "$man" | grep -qx "\.SH \"\?$section\"\?" || fail "the man page has no $section section"
done
lintian "$deb" >lintian.txt 2>&1 || true
if grep -q '^E:' lintian.txt; then
  cat lintian.txt >&2
  fail "lintian finds errors"
fi

# The program from the unpacked root, in a fresh --dir: the package's data is read (a person
# added to its sample is found), the files land in the directory made for them.
miradone="$root/usr/bin/miradone"
"$miradone" --version | grep -qx "miradone $version" || fail "miradone --version"
sample="$root/usr/share/miradone/NAMES.FIL"
[ -f "$sample" ] || fail "no sample NAMES.FIL in usr/share/miradone"
persons="$(grep -c . "$sample")"
printf 'PACKAGE PERSON,01 JAN 1990,6.3,A,0,0.10,51.30\r\n' >>"$sample"
mkdir elsewhere
(cd elsewhere && "$miradone" --dir "$work/fresh/dir" export --person $((persons + 1)) --date "18 MAR 2024" --out out >/dev/null) ||
  fail "export from the unpacked root"
grep -q "PACKAGE PERSON" fresh/dir/out/report.txt || fail "the export did not take the package's NAMES.FIL"
[ -z "$(ls -A elsewhere)" ] || fail "files written outside --dir: $(ls -A elsewhere)"
# A first save where there is no NAMES.FIL starts one with just the person saved.
printf ' 18 MAR 2024\n5' >"$work/save-keys.txt"
"$miradone" --dir "$work/fresh/save" --headless --keys "$work/save-keys.txt" >/dev/null 2>&1 ||
  fail "a first save from the unpacked root: exit status $?"
[ "$(grep -c . "$work/fresh/save/NAMES.FIL" 2>/dev/null)" = 1 ] ||
  fail "the first save did not give a one-record NAMES.FIL: $(cat "$work/fresh/save/NAMES.FIL" 2>&1)"

# The launcher: the documents folder's Miradone, else ~/Documents/Miradone, else ~/Miradone. A
# headless run saves its title screen there.
printf '{F12}' >"$work/keys.txt"
launch() {  # HOME  XDG_ANSWER (empty: xdg-user-dir fails)  WANTED_DIR
  local home="$1" answer="$2" wanted="$3"
  mkdir -p "$home" "$work/fakebin"
  if [ -n "$answer" ]; then
    printf '#!/bin/sh\necho "%s"\n' "$answer" >"$work/fakebin/xdg-user-dir"
  else
    printf '#!/bin/sh\nexit 1\n' >"$work/fakebin/xdg-user-dir"
  fi
  chmod +x "$work/fakebin/xdg-user-dir"
  (cd / && HOME="$home" PATH="$work/fakebin:$PATH" "$root$exec_path" --headless --keys "$work/keys.txt") ||
    fail "the launcher with HOME=$home, xdg-user-dir '$answer': exit status $?"
  [ -f "$wanted/miradone-screen-01.png" ] || fail "the launcher with xdg-user-dir '$answer' did not work in $wanted"
}
launch "$work/home1" "$work/home1/Papers" "$work/home1/Papers/Miradone"
mkdir -p "$work/home2/Documents"
launch "$work/home2" "$work/home2" "$work/home2/Documents/Miradone"
launch "$work/home3" "" "$work/home3/Miradone"

# --window without a display and without SDL_VIDEODRIVER: a message and exit status 1, at once.
status=0
DISPLAY=:999 timeout 10 env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$miradone" --dir "$work/nowindow" --window \
  </dev/null >/dev/null 2>window.txt || status=$?
[ "$status" -eq 1 ] || fail "--window with DISPLAY=:999: exit status $status, not 1 ($(cat window.txt))"
grep -q '^miradone: cannot open a window: .*; use --terminal$' window.txt || fail "--window with DISPLAY=:999 said: $(cat window.txt)"

echo "package $(basename "$deb"): entry, icons, metainfo, copyright and man page valid; lintian: $(grep -c '^W:' lintian.txt || true) warnings, no errors; runs from the unpacked root"

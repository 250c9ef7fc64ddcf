# Shared by the end-to-end test scripts (sourced). Each script is run as
#   bash SCRIPT MIRADONE IMAGE_CHECK DATA_DIR
# and runs the program in a scratch directory that starts as a copy of the sample data.
set -euo pipefail

E2E_SKIP=77
E2E_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
MIRADONE="$(realpath "$1")"
IMAGE_CHECK="$(realpath "$2")"
DATA_DIR="$(realpath "$3")"

# The date of interest of every session and the first person of the sample NAMES.FIL.
E2E_DATE="18 MAR 2024"
E2E_DATE_SHOWN="03/18/24"
E2E_PERSON="ELENA VARGAS"

E2E_CLEANUPS=()
e2e_on_exit() { E2E_CLEANUPS+=("$*"); }
e2e_cleanup() {
  local i
  for ((i = ${#E2E_CLEANUPS[@]} - 1; i >= 0; i--)); do eval "${E2E_CLEANUPS[i]}" >/dev/null 2>&1 || true; done
  [ -n "${E2E_WORK:-}" ] && rm -rf "$E2E_WORK"
  return 0
}
trap e2e_cleanup EXIT
trap 'echo "FAIL: stopped by a signal (or the watchdog)" >&2; exit 130' INT TERM
# A watchdog ends a hung test itself, cleaning up, before CTest's timeout would kill it.
e2e_watchdog() {
  sleep "$1" &
  local s=$!
  trap 'kill $s; exit 0' TERM
  wait $s
  kill -TERM $$
}
e2e_watchdog "${E2E_DEADLINE:-180}" </dev/null >/dev/null 2>&1 &
e2e_on_exit "kill $!"

e2e_skip() {
  echo "SKIP: $*"
  exit "$E2E_SKIP"
}
e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}
e2e_need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"; done
}

# A fresh run directory holding NAMES.FIL and the interpretation files; it becomes the current one.
e2e_workdir() {
  E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/miradone-e2e.XXXXXX")"
  mkdir "$E2E_WORK/run"
  cp "$DATA_DIR"/NAMES.FIL "$DATA_DIR"/*.TXT "$E2E_WORK/run/"
  cd "$E2E_WORK/run"
}

# Fails unless the file holds the fixed string; shows the file on failure.
e2e_expect() {
  local file="$1" text="$2" what="$3"
  grep -qF -- "$text" "$file" && return 0
  echo "--- $file" >&2
  cat "$file" >&2
  e2e_fail "$what: '$text' not found"
}

# The number of aspects that the report lists for its first day (the aspect windows the
# transit list shows on that day): the aspect lines between the first and the second date line.
e2e_first_day_aspects() {
  awk '/^     [0-9][0-9]\/[0-9][0-9]\/[0-9][0-9]\r?$/ { days++; next }
       days == 1 && /^     (SUN|MERCURY|VENUS|MARS|JUPITER) (Conjunct|Sextile|Square|Trine|Opposite) [A-Z]+ \(/ { n++ }
       END { print n + 0 }' "$1"
}

# Checks a screenshot: its size and that it is not blank (at least `min` colours).
e2e_expect_picture() {
  local file="$1" width="$2" height="$3" min="$4" info
  [ -s "$file" ] || e2e_fail "no screenshot $file"
  info="$("$IMAGE_CHECK" colours "$file")" || e2e_fail "$file cannot be read"
  [ "$(head -1 <<<"$info")" = "size $width $height" ] || e2e_fail "$file: $(head -1 <<<"$info"), expected $width x $height"
  local colours
  colours="$(grep -c '^colour' <<<"$info")"
  [ "$colours" -ge "$min" ] || e2e_fail "$file looks blank: $colours colour(s)"
}

# Starts Xvfb on a display number of its own choosing and exports DISPLAY; stopped at exit.
e2e_start_xvfb() {  # [WIDTHxHEIGHT, 1024x768 unless given]
  local i
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1:-1024x768}x24" 3>"$E2E_WORK/display" 2>"$E2E_WORK/xvfb.log" &
  local xvfb=$!
  e2e_on_exit "kill $xvfb; wait $xvfb"
  for ((i = 0; i < 100; i++)); do
    [ -s "$E2E_WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
  export DISPLAY=":$(head -1 "$E2E_WORK/display")"
}

# tmux on a server of the test's own (socket and settings in the work directory).
tm() { tmux -u -S "$E2E_WORK/tmux.sock" -f "$E2E_WORK/tmux.conf" "$@"; }
e2e_tmux_config() {
  printf 'set -g default-terminal screen\nset -g remain-on-exit on\nset -g history-limit 0\n' >"$E2E_WORK/tmux.conf"
}

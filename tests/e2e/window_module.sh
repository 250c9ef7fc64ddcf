#!/usr/bin/env bash
# SDL2 is mapped only when a window opens: the program does not link it, headless and export runs
# never load it, and --window loads the window's module (with SDL2) from the build tree. Without
# the module, --window says why.
source "$(dirname "$0")/lib.sh" "$@"
e2e_workdir
e2e_need readelf

readelf -d "$MIRADONE" | grep NEEDED >needed.txt
grep -q libc.so needed.txt || e2e_fail "readelf shows no libraries needed: $(cat needed.txt)"
! grep -qi sdl needed.txt || e2e_fail "the program links SDL2: $(grep -i sdl needed.txt)"

# The objects the dynamic loader opened during a run.
loaded() {  # LOG
  sed -n 's/^ *[0-9]*:[[:space:]]*file=\([^ ]*\) .*generating link map/\1/p' "$1"
}
: >keys.txt
LD_DEBUG=files "$MIRADONE" --headless --keys keys.txt 2>headless.log || e2e_fail "headless run: exit status $?"
LD_DEBUG=files "$MIRADONE" export --person 1 --date "$E2E_DATE" --out out >/dev/null 2>export.log ||
  e2e_fail "export: exit status $?"
for run in headless export; do
  loaded $run.log >$run.loaded
  grep -q libpng $run.loaded || e2e_fail "the $run run's log names no libraries: $(head -c 300 $run.log)"
  ! grep -qiE 'sdl|miradone-window' $run.loaded || e2e_fail "the $run run loaded $(grep -iE 'sdl|miradone-window' $run.loaded)"
done

# A window with SDL's dummy video driver: it waits for keys until it is ended.
window_run() {  # MIRADONE LOG [ARGS...]
  local bin="$1" log="$2" pid status=0
  shift 2
  SDL_VIDEODRIVER=dummy LD_DEBUG=files "$bin" "$@" >/dev/null 2>"$log" </dev/null &
  pid=$!
  sleep "$([ -n "${MIRADONE_E2E_SANITIZED:-}" ] && echo 6 || echo 2)"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || status=$?
  return "$status"
}
status=0
window_run "$MIRADONE" window.log --window || status=$?
[ "$status" -eq 143 ] || e2e_fail "the window run ended with status $status before SIGTERM: $(grep -v '^ *[0-9]*:' window.log)"
loaded window.log >window.loaded
grep -q 'miradone-window.so$' window.loaded || e2e_fail "the window run did not load the window's module"
grep -q 'libSDL2' window.loaded || e2e_fail "the window run did not load SDL2"

# A copy of the program outside the build tree looks for the installed module.
cp "$MIRADONE" ./miradone-copy
status=0
window_run ./miradone-copy copy.log --window || status=$?
if [ "$status" -eq 143 ]; then
  echo "an installed window module is present: its absence is not tried"
else
  [ "$status" -eq 1 ] || e2e_fail "--window without its module: exit status $status, not 1"
  grep -q "^miradone: cannot load the window front end: .*miradone-window.so" copy.log ||
    e2e_fail "--window without its module: $(grep -v '^ *[0-9]*:' copy.log)"
fi
echo "SDL2 only with a window: $(wc -l <headless.loaded) objects headless, $(wc -l <window.loaded) with the window"

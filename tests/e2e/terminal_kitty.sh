#!/usr/bin/env bash
# Sessions in kitty (software OpenGL on Xvfb): the program finds the kitty graphics protocol and
# draws the wheels as images that kitty scales to fill the window; in 80 x 24 cells the text
# screens are images too.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need kitty
source "$E2E_HERE/terminal_pictures_lib.sh"
export LIBGL_ALWAYS_SOFTWARE=1
kitty_start() {
  pictures_start kitty --config NONE -o font_size=10 -o initial_window_width="$1" -o initial_window_height="$2" \
    -o remember_window_size=no -o window_padding_width=0 --
}
kitty_start 900 620
pictures_session
kitty_start 80c 24c
small_terminal_session
echo "kitty sessions: three wheels shown as saved, filling the window; the text screen in 80 x 24"

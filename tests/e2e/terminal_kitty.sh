#!/usr/bin/env bash
# A session in kitty (software OpenGL on Xvfb): the program finds the kitty graphics protocol and
# draws the wheels as images.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need kitty
source "$E2E_HERE/terminal_pictures_lib.sh"
export LIBGL_ALWAYS_SOFTWARE=1
pictures_start kitty --config NONE -o font_size=10 -o initial_window_width=800 -o initial_window_height=620 \
  -o remember_window_size=no -o window_padding_width=0 --
pictures_session
echo "kitty session: three wheels shown as saved"

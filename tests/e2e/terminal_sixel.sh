#!/usr/bin/env bash
# A session in xterm as a VT340 (sixel): the program finds sixel from the terminal's answer and
# draws the wheels in the PC's colours.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need xterm
source "$E2E_HERE/terminal_pictures_lib.sh"
pictures_start xterm -ti vt340 -geometry 120x40+0+0 -e
pictures_session
echo "sixel session in xterm: three wheels shown as saved"

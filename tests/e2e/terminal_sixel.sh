#!/usr/bin/env bash
# Sessions in xterm as a VT340 (sixel): the program finds sixel from the terminal's answer and
# draws the wheels in the PC's colours, scaled to fill the window; in 80 x 24 cells the text
# screens are pictures too.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need xterm
source "$E2E_HERE/terminal_pictures_lib.sh"
pictures_start xterm -ti vt340 -b 0 -geometry 130x40+0+0 -e
pictures_session
pictures_start xterm -ti vt340 -b 0 -geometry 80x24+0+0 -e
small_terminal_session
echo "sixel sessions in xterm: three wheels shown as saved, filling the window; the text screen in 80 x 24"

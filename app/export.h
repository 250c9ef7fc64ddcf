// `miradone export`: the complete disk-file report and the three wheels of one person of
// NAMES.FIL, without any interaction.
#pragma once

namespace miradone {

struct PcFonts;

// argv[0] is "export". Returns the process exit status; messages go to stderr.
int RunExport(int argc, char** argv, const PcFonts& fonts);

inline constexpr const char* EXPORT_USAGE =
    "Usage: miradone export --person N --date DATE --out DIR [--svg] [--json]\n"
    "\n"
    "Takes record N (from 1) of NAMES.FIL in the current directory (the installed sample when\n"
    "there is none) and the date of interest, and writes, exactly as the interactive program\n"
    "makes them:\n"
    "  DIR/report.txt   the complete report (menu item 4)\n"
    "  DIR/natal.png    the natal chart wheel (menu item 0)\n"
    "  DIR/transit.png  the transit chart wheel (menu item 1)\n"
    "  DIR/dual.png     the dual chart wheel (menu item 2)\n"
    "With --svg also the three wheels as scalable pictures of the same screens:\n"
    "  DIR/natal.svg, DIR/transit.svg, DIR/dual.svg\n"
    "With --json also the chart data for other programs (UTF-8; its format: chart-json.md):\n"
    "  DIR/chart.json   birth data, both charts, the wheels' aspect lists and the transit list\n"
    "The wheels show the date of interest; the report's transit list covers seven days from it.\n"
    "DATE is DD MON YYYY (02 SEP 1990, in any case), M.D.YYYY (9.2.1990) or YYYY-MM-DD.\n"
    "DIR is created when it does not exist; files of these names in it are replaced.\n";

}  // namespace miradone

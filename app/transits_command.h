// `miradone transits`: the transit calendar of one person over a span of days, as a table and
// optionally as CSV and iCalendar files.
#pragma once

#include <string>

namespace miradone {

// argv[0] is "transits". Returns the process exit status; messages go to stderr. A break (Ctrl-C)
// comes out as CtrlBreak, with no output file left half-written.
int RunTransits(int argc, char** argv);

// The usage and options, for --help.
std::string TransitsUsage();

}  // namespace miradone

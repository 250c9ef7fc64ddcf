// `miradone persons`: the persons file NAMES.FIL of the current directory listed, shown,
// added to, edited, deleted from, imported into and exported, as AAF or CSV.
#pragma once

namespace miradone {

// argv[0] is "persons". Returns the process exit status: 0 done, 1 something refused or a file
// that cannot be used (the persons file then unchanged), 2 a usage error. Messages go to stderr.
int RunPersons(int argc, char** argv);

}  // namespace miradone

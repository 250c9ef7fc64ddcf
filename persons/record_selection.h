// Which records of the persons file a command takes: a list of record numbers and ranges.
#pragma once

#include <string_view>
#include <vector>

namespace miradone {

// "N", "A-B" (A to B, both included) or a comma list of them ("3,7,10-12"), each number as
// ParseRecordNumber takes it. The records in the order given, each once. A range that runs
// backwards, an empty item or a refused number throws CommandLineError naming `option`.
std::vector<int> ParseRecordSelection(std::string_view text, std::string_view option);

}  // namespace miradone

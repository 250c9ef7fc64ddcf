// Where the program's data files (interpretation texts, the sample persons file) are read from.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

namespace miradone {

// The path to read a data file such as "SUN.TXT" from: the file itself when it exists (a name
// with a directory is always taken as it is); for a bare name missing from the current
// directory, the copy in `directory` (when empty: the installed data directory, or the source
// tree's data/ when the program runs from the build tree). When no copy exists the name itself
// is returned, so that opening it reports the missing file.
std::string DataFilePath(const std::string& fileName, const std::string& directory = "");

// DataFilePath's answer with what stat said of the file at that path on the way.
struct DataFileLocation {
  std::string path;
  std::optional<FileStatus> status;  // nothing when stat found no file there (or could not look)
};
DataFileLocation LocateDataFile(const std::string& fileName, const std::string& directory = "");

}  // namespace miradone

// Where the program's data files (interpretation texts, the sample persons file) are read from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The interpretation files, one for each transiting planet.
inline constexpr std::string_view INTERPRETATION_FILE_NAMES[] = {"SUN.TXT", "MERCURY.TXT", "VENUS.TXT", "MARS.TXT",
                                                                 "JUPITER.TXT"};

// Whether writing to `path` would overwrite one of the program's own data files: the persons file
// `personsFileName` or an interpretation file, where DataFilePath finds them (the interpretation
// files from `interpretationDirectory`). A file is refused when the name given or the name its
// links lead to is one of theirs (in any case), or when it is the same file as one of them
// (device and inode), so that no symbolic or hard link passes.
bool IsOwnDataFile(const std::string& path, const std::string& personsFileName,
                   const std::string& interpretationDirectory = "");

}  // namespace miradone

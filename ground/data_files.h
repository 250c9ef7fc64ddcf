// Where the program's data files (interpretation texts, the sample persons file) are read from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace miradone {

// The path to read a data file such as "SUN.TXT" from: the file itself when it exists (a name
// with a directory is always taken as it is); for a bare name missing from the current
// directory, the first copy in DataDirectories(directory). When no copy exists the name itself
// is returned, so that opening it reports the missing file.
std::string DataFilePath(const std::string& fileName, const std::string& directory = "");

// Where data files missing from the current directory are looked for, in order: `directory`
// alone when given; else the source tree's data/ when the program runs from the build tree;
// else the data directory beside the program (so that a package unpacked anywhere finds its
// own) and then the one it was built for.
std::vector<std::string> DataDirectories(const std::string& directory = "");

// The data directory of a program installed at the absolute path `executable`:
// "/opt/root/usr/bin/miradone" gives "/opt/root/usr/share/miradone". Empty for a relative path.
std::string DataDirectoryBeside(const std::string& executable);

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

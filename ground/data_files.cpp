#include "ground/data_files.h"

#include <filesystem>
#include <system_error>

namespace miradone {

namespace {

bool RunningFromBuildTree() {
  static const bool fromBuildTree = [] {
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::string buildTree = std::string(MIRADONE_BUILD_TREE) + "/";
    return !error && executable.compare(0, buildTree.size(), buildTree) == 0;
  }();
  return fromBuildTree;
}

}  // namespace

DataFileLocation LocateDataFile(const std::string& fileName, const std::string& directory) {
  DataFileLocation location;
  location.status = StatFile(fileName);
  location.path = fileName;
  // Only a file that is not there is looked for elsewhere: one that cannot be examined (a loop of
  // links) is kept, so that opening it reports why.
  if (location.status || fileName.find('/') != std::string::npos || !PathMissing(fileName)) return location;
  const std::string dir = !directory.empty()      ? directory
                          : RunningFromBuildTree() ? std::string(MIRADONE_BUILD_DATA_DIR)
                                                   : std::string(MIRADONE_INSTALLED_DATA_DIR);
  const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + fileName;
  if (std::optional<FileStatus> status = StatFile(candidate); status && status->IsRegular()) {
    location.path = candidate;
    location.status = status;
  }
  return location;
}

std::string DataFilePath(const std::string& fileName, const std::string& directory) {
  return LocateDataFile(fileName, directory).path;
}

}  // namespace miradone

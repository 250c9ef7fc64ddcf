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
  location.found = stat(fileName.c_str(), &location.status) == 0;
  if (location.found || fileName.find('/') != std::string::npos) {
    location.path = fileName;
    return location;
  }
  const std::string dir = !directory.empty()      ? directory
                          : RunningFromBuildTree() ? std::string(MIRADONE_BUILD_DATA_DIR)
                                                   : std::string(MIRADONE_INSTALLED_DATA_DIR);
  const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + fileName;
  if (stat(candidate.c_str(), &location.status) == 0 && S_ISREG(location.status.st_mode)) {
    location.path = candidate;
    location.found = true;
  } else {
    location.path = fileName;
    location.found = false;
  }
  return location;
}

std::string DataFilePath(const std::string& fileName, const std::string& directory) {
  return LocateDataFile(fileName, directory).path;
}

}  // namespace miradone

#include "ground/data_files.h"

#include <filesystem>
#include <system_error>

namespace miradone {

namespace {

// The running program's own path; empty when the system does not say.
const std::string& ExecutablePath() {
  static const std::string executable = [] {
    std::error_code error;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    return error ? std::string() : path;
  }();
  return executable;
}

bool RunningFromBuildTree() {
  const std::string buildTree = std::string(MIRADONE_BUILD_TREE) + "/";
  return !ExecutablePath().empty() && ExecutablePath().compare(0, buildTree.size(), buildTree) == 0;
}

}  // namespace

std::string DataDirectoryBeside(const std::string& executable) {
  if (executable.empty() || executable.front() != '/') return "";
  const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
  return (bin.parent_path() / "share" / "miradone").string();
}

std::vector<std::string> DataDirectories(const std::string& directory) {
  if (!directory.empty()) return {directory};
  if (RunningFromBuildTree()) return {MIRADONE_BUILD_DATA_DIR};
  std::vector<std::string> directories;
  if (std::string beside = DataDirectoryBeside(ExecutablePath()); !beside.empty()) directories.push_back(beside);
  if (directories.empty() || directories.front() != MIRADONE_INSTALLED_DATA_DIR)
    directories.push_back(MIRADONE_INSTALLED_DATA_DIR);
  return directories;
}

DataFileLocation LocateDataFile(const std::string& fileName, const std::string& directory) {
  DataFileLocation location;
  location.status = StatFile(fileName);
  location.path = fileName;
  if (location.status || fileName.find('/') != std::string::npos) return location;
  for (const std::string& dir : DataDirectories(directory)) {
    const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + fileName;
    if (std::optional<FileStatus> status = StatFile(candidate); status && status->IsRegular()) {
      location.path = candidate;
      location.status = status;
      break;
    }
  }
  return location;
}

std::string DataFilePath(const std::string& fileName, const std::string& directory) {
  return LocateDataFile(fileName, directory).path;
}

}  // namespace miradone

#include "ground/data_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "ground/text_encoding.h"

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
  if (location.status || fileName.find('/') != std::string::npos) return location;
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

bool IsOwnDataFile(const std::string& path, const std::string& personsFileName,
                   const std::string& interpretationDirectory) {
  std::vector<std::string> names = {UpperCaseAscii(std::filesystem::path(personsFileName).filename().string())};
  for (std::string_view name : INTERPRETATION_FILE_NAMES) names.emplace_back(name);
  const auto hasOwnName = [&names](const std::string& file) {
    const std::string base = UpperCaseAscii(std::filesystem::path(file).filename().string());
    for (const std::string& name : names)
      if (base == name) return true;
    return false;
  };
  if (hasOwnName(path)) return true;
  const FileResult<WriteTarget> target = ResolveWriteTarget(path);
  if (!target) return false;  // opening it will say why
  if (hasOwnName(target->path)) return true;
  if (!target->status) return false;
  // The persons file read, or the sample read in its place.
  std::vector<DataFileLocation> own = {LocateDataFile(personsFileName)};
  for (std::string_view name : INTERPRETATION_FILE_NAMES)
    own.push_back(LocateDataFile(std::string(name), interpretationDirectory));
  for (const DataFileLocation& file : own) {
    if (file.status && file.status->device == target->status->device && file.status->inode == target->status->inode)
      return true;
  }
  return false;
}

}  // namespace miradone

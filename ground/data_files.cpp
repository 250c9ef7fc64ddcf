/*
 * Finds the copy of a data file to read, and tells whether writing to a path would hit one of
 * those files. LocateDataFile tries the name as given, then the directories from DataDirectories,
 * which depend on where the running program lies. IsOwnDataFile uses the same search, so it
 * compares against the files that reading would find.
 */
#include "ground/data_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "ground/text_encoding.h"

namespace miradone {

namespace {

// The running program's own path; empty when the system does not say.
const std::string& ExecutablePath() {
  // Read once, at the first call, and kept; the error_code overload lets a failed read end in an
  // empty path instead of an exception.
  static const std::string executable = [] {
    std::error_code error;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    return error ? std::string() : path;
  }();
  return executable;
}

bool RunningFromBuildTree() {
  // The closing slash keeps a sibling out: "/src/build" must not match "/src/build2/miradone".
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
  // Leaves out the built-in directory when it is the one just added, so that it is not searched
  // twice.
  if (directories.empty() || directories.front() != MIRADONE_INSTALLED_DATA_DIR)
    directories.push_back(MIRADONE_INSTALLED_DATA_DIR);
  return directories;
}

DataFileLocation LocateDataFile(const std::string& fileName, const std::string& directory) {
  DataFileLocation location;
  location.status = StatFile(fileName);
  location.path = fileName;
  // Only a file that is not there is looked for elsewhere: one that cannot be examined (a loop of
  // links) is kept, so that opening it reports why.
  if (location.status || fileName.find('/') != std::string::npos || !PathMissing(fileName)) return location;
  for (const std::string& dir : DataDirectories(directory)) {
    const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + fileName;
    // A directory or device of that name is passed over, and the search goes on.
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
  // The name alone is enough, in whatever directory and even if no file exists yet.
  if (hasOwnName(path)) return true;
  const FileResult<WriteTarget> target = ResolveWriteTarget(path);
  if (!target) return false;  // opening it will say why
  if (hasOwnName(target->path)) return true;
  // A target that does not exist yet has no device and inode to compare.
  if (!target->status) return false;
  // The persons file read, or the sample read in its place.
  std::vector<DataFileLocation> own = {LocateDataFile(personsFileName)};
  for (std::string_view name : INTERPRETATION_FILE_NAMES)
    own.push_back(LocateDataFile(std::string(name), interpretationDirectory));
  for (const DataFileLocation& file : own) {
    // Inode numbers are unique only within one device, so both must agree; this finds hard links
    // under other names.
    if (file.status && file.status->device == target->status->device && file.status->inode == target->status->inode)
      return true;
  }
  return false;
}

}  // namespace miradone

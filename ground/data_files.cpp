#include "ground/data_files.h"

#include <filesystem>
#include <system_error>

namespace miradone {

namespace {

bool RunningFromBuildTree() {
  std::error_code error;
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const std::string buildTree = std::string(MIRADONE_BUILD_TREE) + "/";
  return !error && executable.compare(0, buildTree.size(), buildTree) == 0;
}

}  // namespace

std::string DataFilePath(const std::string& fileName, const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists(fileName, error) || fs::path(fileName).has_parent_path()) return fileName;
  const fs::path dir = !directory.empty()      ? fs::path(directory)
                       : RunningFromBuildTree() ? fs::path(MIRADONE_BUILD_DATA_DIR)
                                                : fs::path(MIRADONE_INSTALLED_DATA_DIR);
  const fs::path candidate = dir / fileName;
  return fs::is_regular_file(candidate, error) ? candidate.string() : fileName;
}

}  // namespace miradone

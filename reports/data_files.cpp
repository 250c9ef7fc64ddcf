#include "reports/data_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace miradone {

namespace {

bool RunningFromBuildTree() {
  std::error_code error;
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const std::string buildTree = std::string(MIRADONE_BUILD_TREE) + "/";
  return !error && executable.compare(0, buildTree.size(), buildTree) == 0;
}

}  // namespace

std::string InterpretationFilePath(const ProgramState& state, const std::string& fileName) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_regular_file(fileName, error)) return fileName;
  std::vector<fs::path> directories;
  if (!state.interpretationDirectory.empty()) {
    directories.emplace_back(state.interpretationDirectory);
  } else if (RunningFromBuildTree()) {
    directories.emplace_back(MIRADONE_BUILD_DATA_DIR);
  } else {
    directories.emplace_back(MIRADONE_INSTALLED_DATA_DIR);
  }
  for (const fs::path& directory : directories) {
    const fs::path candidate = directory / fileName;
    if (fs::is_regular_file(candidate, error)) return candidate.string();
  }
  return fileName;
}

}  // namespace miradone

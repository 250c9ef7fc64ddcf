/*
 * Picks the path of an interpretation file: the current directory first, then a single data
 * directory chosen from the state or from where the executable lies. File system errors count as
 * "not there" instead of throwing.
 */
#include "reports/data_files.h"

#include <filesystem>
#include <system_error>

namespace miradone {

namespace {

bool RunningFromBuildTree() {
  std::error_code error;
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const std::string buildTree = std::string(MIRADONE_BUILD_TREE) + "/";
  // The slash added above keeps a neighbour from matching: for a tree /a/build, /a/build2/x is
  // outside.
  return !error && executable.compare(0, buildTree.size(), buildTree) == 0;
}

}  // namespace

std::string InterpretationFilePath(const ProgramState& state, const std::string& fileName) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_regular_file(fileName, error)) return fileName;
  const fs::path directory = !state.interpretationDirectory.empty() ? fs::path(state.interpretationDirectory)
                             : RunningFromBuildTree()               ? fs::path(MIRADONE_BUILD_DATA_DIR)
                                                                    : fs::path(MIRADONE_INSTALLED_DATA_DIR);
  const fs::path candidate = directory / fileName;
  return fs::is_regular_file(candidate, error) ? candidate.string() : fileName;
}

}  // namespace miradone

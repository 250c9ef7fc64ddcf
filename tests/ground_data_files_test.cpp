/*
 * Checks how the data folder is found, from the executable's path and then as a list of
 * directories with or without one named by the caller.
 */
#include "ground/data_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace miradone {
namespace {

TEST(DataDirectoryBeside, TheShareFolderBesideTheProgramsBinFolder) {
  struct Case {
    const char* executable;
    const char* directory;
  };
  // The program's own folder is swapped for share/miradone beside it. At the root the parent is
  // the root again, hence /share/miradone; a relative or empty path gives "".
  const Case cases[] = {
      {"/usr/bin/miradone", "/usr/share/miradone"},
      {"/tmp/root/usr/bin/miradone", "/tmp/root/usr/share/miradone"},
      {"/usr/local/bin/miradone", "/usr/local/share/miradone"},
      {"/opt/Mira Done/bin/miradone", "/opt/Mira Done/share/miradone"},
      {"/miradone", "/share/miradone"},
      {"bin/miradone", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DataDirectoryBeside(c.executable), c.directory) << c.executable;
}

TEST(DataDirectories, AGivenDirectoryAloneElseTheSourceDataFromTheBuildTree) {
  EXPECT_EQ(DataDirectories("/some/where"), std::vector<std::string>{"/some/where"});
  // The tests run from the build tree.
  EXPECT_EQ(DataDirectories(), std::vector<std::string>{std::string(MIRADONE_SOURCE_DIR) + "/data"});
}

}  // namespace
}  // namespace miradone

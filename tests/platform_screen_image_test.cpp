// Screenshot file names: a new run never replaces an earlier run's pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/screen_image.h"

namespace miradone {
namespace {

TEST(ScreenshotNames, ExistingPicturesAreSkipped) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("miradone-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::ofstream("miradone-screen-01.png") << "earlier run";
  std::ofstream("miradone-screen-03.png") << "earlier run";
  int counter = 0;
  EXPECT_EQ(NextScreenshotName(counter), "miradone-screen-02.png");
  EXPECT_EQ(counter, 2);
  std::ofstream("miradone-screen-02.png") << "this run";
  EXPECT_EQ(NextScreenshotName(counter), "miradone-screen-04.png");
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace miradone

// Screenshot file names: a new run never replaces an earlier run's pictures. PNG files: the
// bytes libpng writes when it packs the pixels itself.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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

// The PNG of `image` as libpng writes it from one byte a pixel with its own packing, the palette
// indices masked to 0..15; the palette is left black, which the comparison ignores.
std::string PngPackedByLibpng(const IndexedImage& image) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, image.width, image.height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16] = {};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_set_packing(png);
  std::vector<uint8_t> masked(image.pixels);
  for (uint8_t& p : masked) p &= 15;
  for (int y = 0; y < image.height; ++y) png_write_row(png, &masked[static_cast<size_t>(y) * image.width]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// The bytes from the first chunk after PLTE (the image data) to the end.
std::string AfterPalette(const std::string& png) {
  const size_t plte = png.find("PLTE");
  if (plte == std::string::npos) return "";
  const size_t length = (static_cast<uint8_t>(png[plte - 4]) << 24) | (static_cast<uint8_t>(png[plte - 3]) << 16) |
                        (static_cast<uint8_t>(png[plte - 2]) << 8) | static_cast<uint8_t>(png[plte - 1]);
  return png.substr(plte + 4 + length + 4);
}

TEST(PngFiles, TheImageDataIsThatOfLibpngsOwnPacking) {
  struct Case {
    int width, height;
    int maxIndex;  // pixels drawn from 0..maxIndex; above 15 only the low four bits count
  };
  const Case cases[] = {{1, 1, 15}, {5, 3, 15}, {2, 2, 255}, {7, 4, 255}, {640, 480, 15}, {640, 400, 3}};
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("miradone-png-" + std::to_string(::getpid()) + ".png");
  std::mt19937 random(1990);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    IndexedImage image{c.width, c.height, std::vector<uint8_t>(static_cast<size_t>(c.width) * c.height)};
    std::uniform_int_distribution<int> index(0, c.maxIndex);
    for (uint8_t& p : image.pixels) p = static_cast<uint8_t>(index(random));
    if (c.width == 640) {  // a screen: mostly black, with runs
      for (size_t i = 0; i < image.pixels.size(); ++i)
        if (i % 640 > 40 + i / 3000) image.pixels[i] = 0;
    }
    std::string error;
    ASSERT_TRUE(WritePng(file.string(), image, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected = PngPackedByLibpng(image);
    ASSERT_FALSE(AfterPalette(expected).empty());
    EXPECT_EQ(written.substr(0, written.find("PLTE")), expected.substr(0, expected.find("PLTE")));
    EXPECT_TRUE(AfterPalette(written) == AfterPalette(expected));
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace miradone

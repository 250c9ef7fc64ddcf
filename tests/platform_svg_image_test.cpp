// The SVG picture of the graphics screen: a recording replays to the screen, and the SVG,
// rasterised by rsvg-convert, shows the screen's pixels (exactly for straight lines, blocks and
// text; circles are the SVG's own) for every wheel of the sample persons.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/svg_image.h"
#include "test_pc.h"
#include "program/menu.h"
#include "reports/interpretation_file.h"
#include "tests/sample_person_support.h"

namespace miradone {
namespace {

constexpr int W = GraphicsScreen::WIDTH, H = GraphicsScreen::HEIGHT;

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct TempDir {
  TempDir() {
    char name[] = "/tmp/miradone-svg-XXXXXX";
    if (mkdtemp(name) != nullptr) path = name;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// The SVG rasterised at 640 x 480 as 0xRRGGBB per pixel; nothing when rsvg-convert fails.
std::optional<std::vector<uint32_t>> Rasterise(const std::string& svg, const std::string& directory) {
  const std::string svgPath = directory + "/screen.svg", pngPath = directory + "/screen.png";
  std::ofstream(svgPath, std::ios::binary) << svg;
  std::filesystem::remove(pngPath);
  if (std::system(("rsvg-convert -o '" + pngPath + "' '" + svgPath + "'").c_str()) != 0) return std::nullopt;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, pngPath.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (png.width != W || png.height != H || !png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr))
    return std::nullopt;
  std::vector<uint32_t> rgb(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  return rgb;
}

bool WellFormedXml(const std::string& svg, const std::string& directory) {
  const std::string path = directory + "/check.svg";
  std::ofstream(path, std::ios::binary) << svg;
  return std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
}

// The pixels that blocks and text show at the end: those a block changed or a text cell covered,
// unless a point, line or circle drew over them later. `strokes` marks the pixels whose last
// drawing was a point, line or circle.
std::vector<uint8_t> BlockAndTextPixels(const GraphicsRecording& recording) {
  using Kind = GraphicsOperation::Kind;
  std::vector<uint8_t> mask(static_cast<size_t>(W) * H, 0);
  GraphicsScreen screen, strokes;
  auto unmarkStroke = [&](int x, int y) {
    GraphicsOperation point;
    point.x = x, point.y = y, point.color = 0;
    strokes.Apply(point);
    mask[static_cast<size_t>(y) * W + x] = 1;
  };
  for (const GraphicsOperation& op : recording.operations) {
    if (op.kind == Kind::Block) {
      const int left = std::max(op.x, 0), top = std::max(op.y, 0);
      const int right = std::min(op.x + op.image[0], W), bottom = std::min(op.y + op.image[1], H);
      std::vector<uint8_t> before;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) before.push_back(screen.Pixel(x, y));
      screen.Apply(op);
      size_t k = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
          if (before[k++] != screen.Pixel(x, y)) unmarkStroke(x, y);
    } else if (op.kind == Kind::Text) {
      screen.Apply(op);
      for (int y = std::max(op.y, 0); y < std::min(op.y + op.cellHeight, H); ++y)
        for (int x = std::max(op.x, 0); x < std::min<long long>(op.x + 8LL * op.text.size(), W); ++x)
          unmarkStroke(x, y);
    } else {
      screen.Apply(op);
      GraphicsOperation marked = op;
      marked.color = 1;
      strokes.Apply(marked);
    }
  }
  const uint8_t* stroked = strokes.Pixels().data();
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = mask[i] != 0 && stroked[i] == 0;
  return mask;
}

std::string Where(size_t i) { return "(" + std::to_string(i % W) + "," + std::to_string(i / W) + ")"; }

// A block image of width x height pixels, all in one colour.
BlockImage SolidBlock(int color, int width, int height) {
  BlockImage image{};
  image[0] = static_cast<int16_t>(width);
  image[1] = static_cast<int16_t>(height);
  for (int row = 0; row < height; ++row)
    for (int plane = 0; plane < 4; ++plane)
      if (color >> plane & 1) image[static_cast<size_t>(2 + row * 4 + plane)] = static_cast<int16_t>(0x80FF);
  return image;
}

struct SvgImage : ::testing::Test {
  void SetUp() override {
    if (SharedPcFonts() == nullptr) GTEST_SKIP() << "console fonts not installed";
    if (!HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) not installed";
    ASSERT_FALSE(dir.path.empty());
  }
  TempDir dir;
};

// Overlapping blocks over lines of the same colour (exclusive-or to black and to other colours),
// text over both, points, straight and diagonal lines, parts off the screen, a line and a circle
// of one point: every pixel exact.
TEST_F(SvgImage, StraightLinesBlocksAndTextAreThePixelsOfTheScreen) {
  TestPc test;
  GraphicsScreen& g = test.pc.graphics;
  GraphicsRecording recording;
  g.SetRecording(&recording);
  g.Text8(1, 1, "dropped by the clear");
  g.Clear();
  g.Line(10, 20, 200, 20, 14);
  g.Line(30, 5, 30, 100, 9);
  g.Line(40, 40, 140, 140, 12);
  g.Line(300, 300, 200, 200.4, 10);
  g.PutXor(20, 15, SolidBlock(14, 9, 9));   // 14 ^ 14: black over the line
  g.PutXor(25, 18, SolidBlock(3, 9, 9));    // over the line, the first block and black
  g.PutXor(635, 475, SolidBlock(5, 9, 9));  // cut by the screen's edges
  g.PSet(21, 16, 0);
  g.PSet(22, 16, 13);
  g.Text8(3, 3, "Text", 11);
  g.Text16(20, 76, "beyond the edge", 15);
  g.PutXor(18, 17, SolidBlock(7, 9, 9));  // over the text
  g.Line(-50, 470, 700, 470, 2);
  g.Line(100, 300, 100, 300, 6);  // a line of one point
  g.Circle(120, 300, 0, 4);       // a circle of one point
  ASSERT_EQ(recording.operations.front().kind, GraphicsOperation::Kind::Line);

  const std::string svg = RenderSvg(recording);
  const auto picture = Rasterise(svg, dir.path);
  ASSERT_TRUE(picture.has_value());
  for (size_t i = 0; i < picture->size(); ++i) {
    ASSERT_EQ((*picture)[i], PC_PALETTE[g.Pixels()[i]]) << "pixel " << Where(i);
  }
}

// The wheels of every sample person: the recording replays to the screen; rasterised, the SVG
// shows every block and text pixel as the screen does and at least 99 % of its lit pixels.
TEST_F(SvgImage, EveryWheelOfTheSamplePersonsMatchesTheScreen) {
  const bool checkXml = HaveTool("xmllint");
  long lit = 0, litMatching = 0;
  for (int record = 1; record <= sample_test::SAMPLE_PERSONS; ++record) {
    ProgramState state;
    TestPc test;
    InterpretationTexts texts;
    sample_test::LoadSamplePerson(state, test, record);
    GraphicsRecording recording;
    test.pc.graphics.SetRecording(&recording);
    for (int choice : {0, 1, 2}) {
      SCOPED_TRACE("person " + std::to_string(record) + ", wheel " + std::to_string(choice));
      state.menuChoice = static_cast<int16_t>(choice);
      test.fe.AddKeys("\n\n");
      DispatchChoice(state, test.pc, texts);
      const std::vector<uint8_t>& shown = test.pc.graphics.Pixels();

      GraphicsScreen replay;
      for (const GraphicsOperation& op : recording.operations) replay.Apply(op);
      ASSERT_TRUE(replay.Pixels() == shown) << "the recording does not replay to the screen";

      const std::string svg = RenderSvg(recording);
      if (checkXml) {
        EXPECT_TRUE(WellFormedXml(svg, dir.path));
      }
      const auto picture = Rasterise(svg, dir.path);
      ASSERT_TRUE(picture.has_value());
      const std::vector<uint8_t> exact = BlockAndTextPixels(recording);
      const uint32_t* rgb = picture->data();
      long wheelLit = 0, wheelMatching = 0;
      for (size_t i = 0; i < shown.size(); ++i) {
        const bool same = rgb[i] == PC_PALETTE[shown[i]];
        if (exact[i] != 0 && !same) FAIL() << "block or text pixel " << Where(i);
        if (shown[i] != 0) {
          ++wheelLit;
          wheelMatching += same ? 1 : 0;
        }
      }
      EXPECT_GE(wheelMatching * 100, wheelLit * 99) << wheelMatching << " of " << wheelLit << " lit pixels";
      lit += wheelLit;
      litMatching += wheelMatching;
    }
  }
  RecordProperty("lit_pixels", std::to_string(lit));
  RecordProperty("lit_pixels_matching", std::to_string(litMatching));
  std::printf("lit pixels matching: %ld of %ld\n", litMatching, lit);
}

}  // namespace
}  // namespace miradone

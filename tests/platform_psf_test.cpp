#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "platform/psf_font.h"

namespace miradone {
namespace {

void Put16(std::vector<uint8_t>& d, int v) {
  d.push_back(v & 0xFF);
  d.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int k = 0; k < 4; ++k) d.push_back((v >> (8 * k)) & 0xFF);
}

// A PSF1 font of 256 glyphs, 4 rows high; glyph g has every row equal to g. Glyph 7 is
// mapped to U+2554 (double top-left corner, CP437 0xC9) and glyph 65 to 'A'.
std::vector<uint8_t> MakePsf1() {
  std::vector<uint8_t> d = {0x36, 0x04, 0x02, 4};
  for (int g = 0; g < 256; ++g)
    for (int y = 0; y < 4; ++y) d.push_back(static_cast<uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    if (g == 7) Put16(d, 0x2554);
    if (g == 65) { Put16(d, 'A'); Put16(d, 0xFFFE); Put16(d, 'B'); Put16(d, 0x0301); }  // sequence: ignored
    if (g == 66) Put16(d, 0x2591);
    Put16(d, 0xFFFF);
  }
  return d;
}

// A PSF2 font 10 pixels wide, 3 high, two glyphs; glyph 1 is U+2500 (CP437 0xC4).
std::vector<uint8_t> MakePsf2() {
  std::vector<uint8_t> d = {0x72, 0xB5, 0x4A, 0x86};
  Put32(d, 0); Put32(d, 32); Put32(d, 1); Put32(d, 2); Put32(d, 6); Put32(d, 3); Put32(d, 10);
  for (int k = 0; k < 6; ++k) d.push_back(0);  // glyph 0 empty
  d.insert(d.end(), {0x00, 0x00, 0xFF, 0xC0, 0x00, 0x00});  // glyph 1: middle row full
  d.push_back(' '); d.push_back(0xFF);
  d.insert(d.end(), {0xE2, 0x94, 0x80, 0xFF});  // U+2500 in UTF-8
  return d;
}

std::vector<uint8_t> Gzip(const std::vector<uint8_t>& plain) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(plain.size() + 1024);
  z.next_in = const_cast<Bytef*>(plain.data());
  z.avail_in = static_cast<uInt>(plain.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(PsfFont, Psf1GlyphsComeThroughTheUnicodeTable) {
  for (bool gz : {false, true}) {
    std::vector<uint8_t> data = MakePsf1();
    PsfFont font = PsfFont::Parse(gz ? Gzip(data) : data, "test.psf");
    EXPECT_EQ(font.Width(), 8);
    EXPECT_EQ(font.Height(), 4);
    EXPECT_EQ(font.GlyphCount(), 256);
    EXPECT_EQ(font.Row(0xC9, 2), 7u);
    EXPECT_EQ(font.Row('A', 0), 65u);
    EXPECT_EQ(font.Row(0xB0, 3), 66u);
    EXPECT_TRUE(font.HasGlyph(0xC9));
    EXPECT_FALSE(font.HasGlyph('B'));  // only in a sequence
    EXPECT_FALSE(font.HasGlyph(0xDB));
    // The full block is drawn when the font lacks it; any other missing glyph is not blank.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(font.Row(0xDB, y), 0xFFu);
    uint32_t any = 0;
    for (int y = 0; y < 4; ++y) any |= font.Row('B', y);
    EXPECT_NE(any, 0u);
  }
}

TEST(PsfFont, Psf2WideGlyphsAndUtf8Table) {
  PsfFont font = PsfFont::Parse(MakePsf2(), "test.psfu");
  EXPECT_EQ(font.Width(), 10);
  EXPECT_EQ(font.Height(), 3);
  EXPECT_EQ(font.Row(0xC4, 1), 0x3FFu);  // ten pixels
  EXPECT_EQ(font.Row(0xC4, 0), 0u);
  EXPECT_EQ(font.Row(' ', 1), 0u);
  EXPECT_TRUE(font.HasGlyph(' '));
}

TEST(PsfFont, DamagedOrMissingFontsAreClearErrors) {
  std::vector<uint8_t> bad = {1, 2, 3, 4, 5};
  EXPECT_THROW(PsfFont::Parse(bad, "x"), FontError);
  std::vector<uint8_t> cut = MakePsf1();
  cut.resize(100);
  EXPECT_THROW(PsfFont::Parse(cut, "x"), FontError);
  try {
    PsfFont::Load("/nonexistent/default8x16.psf.gz");
    FAIL();
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("console-data"), std::string::npos) << e.what();
  }
  try {
    PsfFont::Load("/nonexistent/Uni2-VGA8.psf.gz");
    FAIL();
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("console-setup-linux"), std::string::npos) << e.what();
  }
}

TEST(PsfFont, InstalledConsoleFontsCoverTheFrames) {
  if (!std::filesystem::exists(FONT8_PATH) || !std::filesystem::exists(FONT16_PATH))
    GTEST_SKIP() << "console-data / console-setup-linux not installed";
  PcFonts fonts = LoadPcFonts();
  EXPECT_EQ(fonts.font8.Height(), 8);
  EXPECT_EQ(fonts.font16.Height(), 16);
  for (const PsfFont* f : {&fonts.font8, &fonts.font16}) {
    for (int c : {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xD5, 0xB8, 0xD6,
                      0xB7, 0x41, 0x7A, 0x2A})
      EXPECT_TRUE(f->HasGlyph(static_cast<uint8_t>(c))) << c;
    // The single horizontal line runs across the whole cell on some row; a blank has no pixel.
    bool fullRow = false;
    for (int y = 0; y < f->Height(); ++y) {
      fullRow |= f->Row(0xC4, y) == 0xFFu;
      EXPECT_EQ(f->Row(' ', y), 0u);
    }
    EXPECT_TRUE(fullRow);
  }
  for (int c = 0; c < 256; ++c) EXPECT_TRUE(fonts.font16.HasGlyph(static_cast<uint8_t>(c))) << c;
}

}  // namespace
}  // namespace miradone

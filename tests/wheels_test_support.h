// Helpers of the wheel tests: reading glyph cells back from the graphics screen, the golden wheel
// images, and the fixed chart pair of the shared helpers.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"
#include "platform/psf_font.h"
#include "tests/test_support.h"
#include "wheels/glyphs.h"

namespace miradone::wheels_test {

using test_support::LoadFixedCharts;
using test_support::PrepareChoice;

// Empty when the 9 x 9 cell at (x, y) shows exactly image `number` (1..66) on black, else a
// description of the first difference.
inline std::string CellDiff(const GraphicsScreen& g, int x, int y, int number) {
  const GlyphRows& glyph = GLYPH_ROWS[static_cast<std::size_t>(number)];
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const bool set = (glyph.rows[static_cast<std::size_t>(r)] >> (8 - c)) & 1;
      const int want = set ? glyph.color : 0;
      const int got = g.Pixel(x + c, y + r);
      if (got != want) {
        return "image " + std::to_string(number) + " at (" + std::to_string(x) + "," + std::to_string(y) +
               "): pixel +" + std::to_string(c) + ",+" + std::to_string(r) + " is " + std::to_string(got) +
               ", want " + std::to_string(want);
      }
    }
  }
  return "";
}

// Number of non-black pixels on the screen.
inline int LitPixels(const GraphicsScreen& g) {
  int n = 0;
  for (uint8_t p : g.Pixels()) n += p != 0 ? 1 : 0;
  return n;
}

// Number of set pixels of image `number`.
inline int GlyphPixels(int number) {
  int n = 0;
  for (uint16_t row : GLYPH_ROWS[static_cast<std::size_t>(number)].rows) n += __builtin_popcount(row);
  return n;
}

// Empty when the 8 x 8 text cells from (row, column) show `text` in `color` exactly as the
// screen's font draws it, else the first differing pixel. Needs the console fonts.
inline std::string TextDiff(const GraphicsScreen& g, int row, int column, std::string_view text, int color) {
  GraphicsScreen expected;
  expected.SetFonts(&SharedPcFonts()->font8, nullptr);
  expected.Text8(row, column, text, color);
  const int top = 8 * (row - 1), left = 8 * (column - 1);
  for (int y = top; y < top + 8; ++y) {
    for (int x = left; x < left + 8 * static_cast<int>(text.size()) && x < GraphicsScreen::WIDTH; ++x) {
      if (g.Pixel(x, y) != expected.Pixel(x, y)) {
        return "\"" + std::string(text) + "\" at row " + std::to_string(row) + " column " + std::to_string(column) +
               ": pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(g.Pixel(x, y)) +
               ", want " + std::to_string(expected.Pixel(x, y));
      }
    }
  }
  return "";
}

// True when no pixel of the rectangle is lit.
inline bool Dark(const GraphicsScreen& g, int x, int y, int width, int height) {
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) {
      if (g.Pixel(i, j) != 0) return false;
    }
  }
  return true;
}

// Reads an 8-bit palette PNG as written by WritePng: its colour indexes, row by row.
inline bool ReadPng(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
  png_read_update_info(png, info);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * width;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace miradone::wheels_test

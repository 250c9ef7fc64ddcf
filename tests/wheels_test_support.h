// Helpers of the wheel tests: reading glyph cells back from the graphics screen, the golden wheel
// images, and the fixed chart pair the golden images show.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compute/civil_time.h"
#include "compute/placement.h"
#include "ground/program_state.h"
#include "platform/graphics_screen.h"
#include "platform/psf_font.h"
#include "wheels/chart_screens.h"
#include "wheels/glyphs.h"

namespace miradone::wheels_test {

// A chart given by its numbers: cusps, longitudes, the retrograde bodies and the sidereal time;
// each body in the house HouseOf finds among the cusps, as the chart computation places it.
inline Chart FixedChart(const std::array<double, CUSP_COUNT + 1>& cusp, const std::array<double, BODY_COUNT + 1>& longitude,
                        std::initializer_list<int> retrograde, double hours, double minutes, double seconds) {
  Chart chart;
  chart.cusp = cusp;
  chart.longitude = longitude;
  for (int p : retrograde) chart.retrograde[static_cast<std::size_t>(p)] = true;
  for (int p = 1; p <= BODY_COUNT; ++p) {
    chart.house[static_cast<std::size_t>(p)] = HouseOf(chart.longitude[static_cast<std::size_t>(p)], chart.cusp);
  }
  chart.angles.siderealHours = hours, chart.angles.siderealMinutes = minutes, chart.angles.siderealSeconds = seconds;
  return chart;
}

// "Jane Example", born 14 FEB 1961 at 9:05 A.M., zone 8, 122.25 WEST 47.36 NORTH: her natal chart,
// the transit chart of the date of interest 01/01/00 (Julian day 2451545) and the settings.
inline void LoadFixedCharts(ProgramState& state) {
  InitializeState(state);
  BirthData& b = state.birthData;
  b.personName = "Jane Example";
  b.birthDateText = "14 FEB 1961";
  b.birthTime = 9.05f;
  b.birthAmPm = "A.M.";
  b.timeZone = 8;
  b.geoLongitude = 122.25f;
  b.geoLongitudeSide = "WEST";
  b.geoLatitude = 47.36f;
  b.geoLatitudeSide = "NORTH";
  state.natalChart =
      FixedChart({0, 283.45, 310.20, 339.75, 12.08, 41.50, 68.90, 103.45, 130.20, 159.75, 192.08, 221.50, 248.90, 0},
                 {0, 295.62, 312.10, 270.33, 15.75, 144.20, 340.05, 251.40, 268.90, 207.15, 88.47}, {MERCURY, JUPITER},
                 17, 42, 9);
  state.transitChart =
      FixedChart({0, 120.40, 148.10, 172.95, 197.30, 228.05, 259.60, 300.40, 328.10, 352.95, 17.30, 48.05, 79.60, 0},
                 {0, 100.52, 85.07, 130.90, 200.01, 299.95, 5.30, 12.75, 275.44, 210.80, 342.18}, {SATURN, URANUS}, 8,
                 5, 51);
  state.time.interestJulianDay = 2451545;
}

// The wheels as the main menu shows them: 0 the natal wheel, 1 the transit wheel, 2 the dual wheel.
inline void ShowMenuWheel(ProgramState& state, VirtualPc& pc, int choice) {
  const BirthData& b = state.birthData;
  const double orb = state.settingsTable[WHEEL_ASPECT_ORB];
  const std::string date = JulianDayToDateText(state.time.interestJulianDay);
  if (choice == 0) ShowChartWheel(state, pc, state.natalChart, {b.personName, b.birthDateText, orb});
  if (choice == 1) ShowChartWheel(state, pc, state.transitChart, {b.personName, "  " + date, orb}, "TRANSITS");
  if (choice == 2) {
    ShowDualWheel(state, pc, state.natalChart, state.transitChart,
                  {b.personName, "Natal", "Transits", "for " + date, true, 1.0});
  }
}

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

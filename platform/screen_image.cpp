/*
 * Turns the PC's screen into an image of palette numbers 0 to 15 and saves such images as PNG
 * files. RenderCurrentScreen picks the graphics pixels or has RenderTextScreen draw the cells.
 * SaveScreenshot joins the steps: a free name, the rendered screen, then WritePng, which builds
 * the whole file in memory before ReplaceFile puts it on disk.
 */
#include "platform/screen_image.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/psf_font.h"
#include "platform/virtual_pc.h"

namespace miradone {

// Cells are 8 x 16 pixels whatever the font's size: a wider glyph is cut at the right, a shorter
// one leaves background below. Without a font only the backgrounds and the cursor appear.
IndexedImage RenderTextScreen(const TextScreen& text, const PsfFont* font16, bool blinkOn, bool showCursor) {
  IndexedImage image;
  image.width = TextScreen::COLUMNS * 8;
  image.height = TextScreen::ROWS * 16;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  int fontWidth = font16 ? font16->Width() : 8;
  int fontHeight = font16 ? font16->Height() : 16;
  for (int r = 1; r <= TextScreen::ROWS; ++r) {
    for (int c = 1; c <= TextScreen::COLUMNS; ++c) {
      const TextScreen::Cell& cell = text.CellAt(r, c);
      // The low four bits are the foreground, the next three the background and the top bit
      // blinks: 9E is colour 14 on 1, blinking.
      uint8_t fg = cell.attribute & 15, bg = (cell.attribute >> 4) & 7;
      bool hidden = (cell.attribute & 0x80) && !blinkOn;
      bool cursorHere = showCursor && blinkOn && r == text.CursorRow() && c == text.CursorColumn();
      for (int y = 0; y < 16; ++y) {
        uint32_t bits = (font16 && y < fontHeight) ? font16->Row(cell.character, y) : 0;
        // Rows and columns count from 1, so the cell at row 2, column 3 starts at pixel row 16,
        // pixel column 16.
        uint8_t* out = &image.pixels[static_cast<size_t>((r - 1) * 16 + y) * image.width + (c - 1) * 8];
        for (int x = 0; x < 8; ++x) {
          bool on = !hidden && x < fontWidth && ((bits >> (fontWidth - 1 - x)) & 1);
          // The cursor is an underline in the bottom two rows, in the cell's foreground colour.
          if (cursorHere && y >= 14) on = true;
          out[x] = on ? fg : bg;
        }
      }
    }
  }
  return image;
}

IndexedImage RenderCurrentScreen(const VirtualPc& pc, bool blinkOn, bool showCursor) {
  // Blink and cursor belong to text mode, so both arguments are ignored here.
  if (pc.mode == ScreenMode::Graphics) {
    return IndexedImage{GraphicsScreen::WIDTH, GraphicsScreen::HEIGHT, pc.graphics.Pixels()};
  }
  return RenderTextScreen(pc.text, pc.graphics.Font16(), blinkOn, showCursor && pc.text.CursorVisible());
}

#ifndef __EMSCRIPTEN__
namespace {
struct PngFailure {
  char message[200];
};
// libpng requires that an error handler does not return. This one keeps the message, cut to 199
// characters if longer, and jumps back to the setjmp in WritePng.
void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// libpng's output into memory.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// The bytes go to a string, so there is nothing to flush.
void FlushNothing(png_structp) {}

}  // namespace

bool WritePng(const std::string& path, const IndexedImage& image, std::string& error, ReplacementBatch* batch) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    // This check also guards the packing below, which indexes pixels by width and height alone.
    error = "empty image";
    return false;
  }
  std::string bytes;
  PngFailure failure{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  // Two pixels a byte, the left one in the high nibble, as PNG packs 4-bit rows.
  const size_t rowBytes = (static_cast<size_t>(image.width) + 1) / 2;
  // A row of 5 pixels takes 3 bytes: two pairs, then the last pixel alone in a high nibble with
  // the low one zero.
  std::vector<uint8_t> packed(rowBytes * image.height);
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* pixel = &image.pixels[static_cast<size_t>(y) * image.width];
    uint8_t* row = &packed[static_cast<size_t>(y) * rowBytes];
    for (int x = 0; x + 1 < image.width; x += 2) row[x / 2] = static_cast<uint8_t>((pixel[x] & 15) << 4 | (pixel[x + 1] & 15));
    if (image.width % 2 == 1) row[rowBytes - 1] = static_cast<uint8_t>((pixel[image.width - 1] & 15) << 4);
    rows[y] = row;
  }
  // An error in the libpng calls below lands here a second time with a nonzero value. The strings
  // and vectors are built before this point, so the jump skips no destructor and they are freed on
  // return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = std::string("cannot write ") + path + ": " + failure.message;
    return false;
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // PC_PALETTE holds red, green and blue from the high byte down, and each cast keeps only the
    // low eight bits: AA5500 gives AA, 55 and 00.
    palette[i].red = static_cast<png_byte>(PC_PALETTE[i] >> 16);
    palette[i].green = static_cast<png_byte>(PC_PALETTE[i] >> 8);
    palette[i].blue = static_cast<png_byte>(PC_PALETTE[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Reached only after the image has been encoded without error, so a failed encoding leaves an
  // existing file alone.
  if (FileOutcome written = ReplaceFile(path, bytes, batch); !written) {
    error = written.Error().reason;
    return false;
  }
  return true;
}
#endif  // libpng; the web build has the browser make its PNGs

// Lets the front end skip redraws and early wake-ups when a new blink phase would look the same. A
// visible cursor settles it without looking through the cells.
bool ScreenBlinks(const VirtualPc& pc) {
  if (pc.mode != ScreenMode::Text) return false;
  if (pc.text.CursorVisible()) return true;
  for (int r = 1; r <= TextScreen::ROWS; ++r)
    for (int c = 1; c <= TextScreen::COLUMNS; ++c)
      if (pc.text.CellAt(r, c).attribute & 0x80) return true;
  return false;
}

std::string NextScreenshotName(int& counter, const std::string& directory) {
  std::string name;
  std::error_code ec;
  // The counter goes up before it is used, so 0 gives 01. It belongs to the caller, so the next
  // search starts after the last name given.
  do {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "miradone-screen-%02d.png", ++counter);
    name = directory.empty() ? std::string(buffer) : directory + "/" + buffer;
  } while (std::filesystem::exists(name, ec) && counter < 9999);
  return name;
}

std::string SaveScreenshot(const VirtualPc& pc, int& counter, std::string& error, const std::string& directory) {
  const std::string name = NextScreenshotName(counter, directory);
  error.clear();
  // Drawn in the lit phase so that blinking text is in the picture, and without the cursor.
  if (!WritePng(name, RenderCurrentScreen(pc, true, false), error)) return "screen not saved: " + error;
  std::error_code ec;
  // The full path tells the user where the file went even when the directory was left empty.
  return "screen saved as " + std::filesystem::absolute(name, ec).string();
}

}  // namespace miradone

// Pixel images of the PC's screens (palette indices) and PNG files of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace miradone {

class PsfFont;
class ReplacementBatch;
class TextScreen;
struct VirtualPc;

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // palette indices 0..15, row by row
};

// The text screen drawn with an 8 x 16 font at 640 x 400. With blinkOn false, blinking cells
// show only their background. The cursor, when shown, is an underline in the cell's colour.
IndexedImage RenderTextScreen(const TextScreen& text, const PsfFont* font16, bool blinkOn, bool showCursor);
// The screen the PC currently shows (text or graphics).
IndexedImage RenderCurrentScreen(const VirtualPc& pc, bool blinkOn = true, bool showCursor = false);
// True when the current screen changes with the blink phase: a text screen with the cursor shown
// or a blinking character.
bool ScreenBlinks(const VirtualPc& pc);

// The next name "miradone-screen-NN.png" (NN from counter + 1 on) that does not exist yet in
// `directory` (empty: the current directory), so that a run never replaces an earlier run's
// pictures; advances counter.
std::string NextScreenshotName(int& counter, const std::string& directory = "");

// Writes a paletted PNG in the standard 16 colours, replacing the file whole (ReplaceFile; with a
// batch, put in place by its Commit); false with a reason in `error`. In the web page the web
// host defines it: the browser encodes the picture and offers it as a download.
bool WritePng(const std::string& path, const IndexedImage& image, std::string& error,
              ReplacementBatch* batch = nullptr);

// Saves the current screen as the next screenshot (NextScreenshotName in `directory`) and returns
// what a title says of it: "screen saved as " and the absolute path, or "screen not saved: " and
// the reason, which is also left in `error` (empty when saved).
std::string SaveScreenshot(const VirtualPc& pc, int& counter, std::string& error, const std::string& directory = "");

}  // namespace miradone

// The graphics screen in a terminal: what the terminal can show, the picture scaled to it and
// encoded as escape text.
#pragma once

#include <string>
#include <vector>

#include "platform/screen_image.h"

namespace miradone {

// Asks the terminal on standard input and output whether it shows sixel images
// (MIRADONE_SIXEL=1 or 0 decides without asking).
bool DetectSixel();

// The graphics screen shrunk to fit the terminal's pixel size when it reports one (the last
// text row stays free); thin lines survive: a pixel takes the highest colour number of its box.
IndexedImage FitToTerminal(const IndexedImage& image);

// The image as sixel escape text, drawn from the top left corner.
std::string EncodeSixel(const IndexedImage& image);

// Writes all of `data` to standard output.
void WriteToTerminal(const std::string& data);

}  // namespace miradone

namespace miradone {

// For terminals without graphics: saves the image as the next miradone-screen-NN.png (counter
// as for NextScreenshotName) and returns the lines of the notice that tells where it went; a
// failure to save is in `error` as well.
std::vector<std::string> SaveForNotice(const IndexedImage& image, int& counter, std::string& error);

}  // namespace miradone

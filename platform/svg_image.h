// The graphics screen as a scalable SVG picture, from the drawing operations it recorded.
#pragma once

#include <string>

#include "platform/graphics_screen.h"

namespace miradone {

class ReplacementBatch;

// A 640 x 480 SVG (with a viewBox) on a black background: circles and lines as SVG elements in
// the palette's colours, points, block images and text as filled pixel squares. A block's pixels
// carry the colour the screen shows after its exclusive-or, and a text's cells their black
// background, so the picture is the screen's wherever these lie. The circles and lines are the
// SVG's own, so their pixels may differ from the screen's where a rasteriser chooses others.
std::string RenderSvg(const GraphicsRecording& recording);

// Writes RenderSvg's text, replacing the file whole (ReplaceFile; with a batch, put in place by
// its Commit); false with a reason in `error`.
bool WriteSvg(const std::string& path, const GraphicsRecording& recording, std::string& error,
              ReplacementBatch* batch = nullptr);

}  // namespace miradone

#include "platform/svg_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/files.h"

namespace miradone {

namespace {

constexpr int W = GraphicsScreen::WIDTH, H = GraphicsScreen::HEIGHT;

std::string Colour(int color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(PC_PALETTE[static_cast<size_t>(color & 15)]));
  return text;
}

// A pixel centre: a one-pixel stroke through it covers that pixel.
std::string Centre(int v) { return std::to_string(v) + ".5"; }

// One pixel.
std::string Square(int x, int y, int color) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"1\" height=\"1\" fill=\"" +
         Colour(color) + "\"/>\n";
}

// Pixel squares grouped by colour, each row's runs of one colour as one subpath.
class PixelPaths {
 public:
  void AddRun(int x, int y, int length, int color) {
    std::string& d = paths_[color & 15];
    d += "M" + std::to_string(x) + " " + std::to_string(y) + "h" + std::to_string(length) + "v1h-" +
         std::to_string(length) + "z";
  }
  // The pixels of the rectangle whose colour `color(x, y)` gives, leaving out those it maps to -1.
  template <typename ColorAt>
  void AddArea(int left, int top, int right, int bottom, ColorAt color) {
    for (int y = top; y < bottom; ++y) {
      int x = left;
      while (x < right) {
        const int c = color(x, y);
        int end = x + 1;
        while (end < right && color(end, y) == c) ++end;
        if (c >= 0) AddRun(x, y, end - x, c);
        x = end;
      }
    }
  }
  void WriteTo(std::string& svg) const {
    for (const auto& [color, d] : paths_) svg += "<path fill=\"" + Colour(color) + "\" d=\"" + d + "\"/>\n";
  }

 private:
  std::map<int, std::string> paths_;
};

}  // namespace

std::string RenderSvg(const GraphicsRecording& recording) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" viewBox=\"0 0 640 480\" "
      "shape-rendering=\"crispEdges\">\n"
      "<rect width=\"640\" height=\"480\" fill=\"#000000\"/>\n";
  // The screen as it stands before each operation, for the colours of exclusive-or and text.
  GraphicsScreen screen;
  std::vector<uint8_t> before;
  for (const GraphicsOperation& op : recording.operations) {
    using Kind = GraphicsOperation::Kind;
    switch (op.kind) {
      case Kind::Point:
        if (op.x >= 0 && op.y >= 0 && op.x < W && op.y < H) svg += Square(op.x, op.y, op.color);
        screen.Apply(op);
        break;
      case Kind::Circle:
        if (op.radius == 0) {
          svg += Square(op.x, op.y, op.color);
        } else {
          svg += "<circle cx=\"" + Centre(op.x) + "\" cy=\"" + Centre(op.y) + "\" r=\"" + std::to_string(op.radius) +
                 "\" fill=\"none\" stroke=\"" + Colour(op.color) + "\"/>\n";
        }
        screen.Apply(op);
        break;
      case Kind::Line:
        if (op.x == op.x2 && op.y == op.y2) {
          svg += Square(op.x, op.y, op.color);
          screen.Apply(op);
          break;
        }
        // Square caps end the stroke half a pixel beyond each end point, so both end pixels are drawn.
        svg += "<line x1=\"" + Centre(op.x) + "\" y1=\"" + Centre(op.y) + "\" x2=\"" + Centre(op.x2) + "\" y2=\"" +
               Centre(op.y2) + "\" stroke=\"" + Colour(op.color) + "\" stroke-linecap=\"square\"/>\n";
        screen.Apply(op);
        break;
      case Kind::Block: {
        // Exclusive-or changes exactly the pixels where the image is not 0: those get the
        // screen's new colour, black included.
        const int left = std::max(op.x, 0), top = std::max(op.y, 0);
        const int right = std::min(op.x + op.image[0], W), bottom = std::min(op.y + op.image[1], H);
        before.clear();
        for (int y = top; y < bottom; ++y)
          for (int x = left; x < right; ++x) before.push_back(screen.Pixel(x, y));
        screen.Apply(op);
        const int width = right - left;
        PixelPaths paths;
        paths.AddArea(left, top, right, bottom, [&](int x, int y) {
          const int now = screen.Pixel(x, y);
          return before[static_cast<size_t>((y - top) * width + (x - left))] != now ? now : -1;
        });
        paths.WriteTo(svg);
        break;
      }
      case Kind::Text: {
        // The cells are drawn whole: black where the font has no pixel.
        screen.Apply(op);
        PixelPaths paths;
        const int cells = static_cast<int>(op.text.size());
        const int left = std::max(op.x, 0), top = std::max(op.y, 0);
        const int right = static_cast<int>(std::min<long long>(op.x + 8LL * cells, W));
        const int bottom = std::min(op.y + op.cellHeight, H);
        if (left >= right || top >= bottom) break;
        svg += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
               std::to_string(right - left) + "\" height=\"" + std::to_string(bottom - top) + "\" fill=\"#000000\"/>\n";
        paths.AddArea(left, top, right, bottom, [&](int x, int y) {
          const int c = screen.Pixel(x, y);
          return c != 0 ? c : -1;
        });
        paths.WriteTo(svg);
        break;
      }
    }
  }
  svg += "</svg>\n";
  return svg;
}

bool WriteSvg(const std::string& path, const GraphicsRecording& recording, std::string& error,
              ReplacementBatch* batch) {
  if (FileOutcome written = ReplaceFile(path, RenderSvg(recording), batch); !written) {
    error = "cannot write " + path + ": " + written.Error().reason;
    return false;
  }
  return true;
}

}  // namespace miradone

// miradone_icon FILE.svg: writes the program's icon, a chart wheel drawn with the wheels' own
// glyphs: the twelve signs in their ring, counter-clockwise from Aries at the left as on the
// wheel screens, and the Sun in the centre, in the colours the screens give them.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/graphics_screen.h"
#include "platform/text_screen.h"
#include "wheels/glyphs.h"

namespace {

using miradone::GLYPH_ROWS;

constexpr double SIZE = 64, CENTRE = 32;
constexpr double TURN = 6.283185307179586;

std::string Colour(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(miradone::PC_PALETTE[static_cast<size_t>(index)]));
  return text;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

void Append(std::string& text, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) text.append(part);
}

// A 9 x 9 glyph as one path of pixel squares of side `pixel`, centred on (x, y).
std::string Glyph(int image, double x, double y, double pixel) {
  const miradone::GlyphRows& g = GLYPH_ROWS[static_cast<size_t>(image)];
  const double left = x - 4.5 * pixel, top = y - 4.5 * pixel;
  std::string d;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c)
      if ((g.rows[static_cast<size_t>(r)] >> (8 - c)) & 1)
        Append(d, {"M", Number(left + c * pixel), " ", Number(top + r * pixel), "h", Number(pixel), "v",
                   Number(pixel), "h-", Number(pixel), "z"});
  return "  <path fill=\"" + Colour(g.color) + "\" d=\"" + d + "\"/>\n";
}

std::string Circle(double radius, int colour, double width) {
  return "  <circle cx=\"" + Number(CENTRE) + "\" cy=\"" + Number(CENTRE) + "\" r=\"" + Number(radius) +
         "\" fill=\"none\" stroke=\"" + Colour(colour) + "\" stroke-width=\"" + Number(width) + "\"/>\n";
}

std::string Icon() {
  const double outer = 29.5, inner = 18.5, signs = (outer + inner) / 2;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
  svg += "  <rect width=\"" + Number(SIZE) + "\" height=\"" + Number(SIZE) + "\" rx=\"12\" fill=\"" + Colour(0) + "\"/>\n";
  svg += Circle(outer, miradone::LIGHT_GREEN, 1.5);
  svg += Circle(inner, miradone::LIGHT_MAGENTA, 1.5);
  svg += Circle(13.5, miradone::LIGHT_BLUE, 1.2);
  // Spokes between the signs.
  std::string spokes;
  for (int k = 0; k < 12; ++k) {
    const double a = TURN * (k + 0.5) / 12;
    Append(spokes, {"M", Number(CENTRE + inner * std::cos(a)), " ", Number(CENTRE - inner * std::sin(a)), "L",
                    Number(CENTRE + outer * std::cos(a)), " ", Number(CENTRE - outer * std::sin(a))});
  }
  svg += "  <path fill=\"none\" stroke=\"" + Colour(miradone::LIGHT_MAGENTA) + "\" stroke-width=\"1\" d=\"" + spokes + "\"/>\n";
  for (int sign = 1; sign <= 12; ++sign) {
    const double a = TURN / 2 + TURN * (sign - 1) / 12;
    svg += Glyph(miradone::SIGN_GLYPHS + sign, CENTRE + signs * std::cos(a), CENTRE - signs * std::sin(a), 0.8);
  }
  svg += Glyph(miradone::POINT_GLYPHS + miradone::SUN, CENTRE, CENTRE, 2.2);
  svg += "</svg>\n";
  return svg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: miradone_icon FILE.svg\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << Icon();
  out.close();
  if (!out) {
    std::fprintf(stderr, "miradone_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// PSF1/PSF2 console fonts (gzip-compressed or plain), indexed by code page 437 byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace miradone {

class PsfFont {
 public:
  // Loads a font file; throws FontError naming the file and, for the standard console fonts,
  // the Debian package that provides it.
  static PsfFont Load(const std::string& path);
  // Parses font data already in memory (gzip or plain).
  static PsfFont Parse(const std::vector<uint8_t>& data, const std::string& name);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row y of the glyph for a CP437 byte: bit (Width()-1-x) set when pixel x is lit.
  uint32_t Row(uint8_t cp437, int y) const;
  // True when the font has its own glyph for the character (otherwise a stand-in is shown).
  bool HasGlyph(uint8_t cp437) const { return present_[cp437]; }
  int GlyphCount() const { return glyphCount_; }

 private:
  int width_ = 8, height_ = 16, glyphCount_ = 0;
  std::vector<uint32_t> rows_;  // 256 glyphs in CP437 order, Height() rows each
  std::array<bool, 256> present_{};
};

// A font that cannot be used; what() names the file (and the package of a missing standard font).
struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The two fonts of the PC's screens.
struct PcFonts {
  PsfFont font8;   // 8 x 8 cells: wheels' text
  PsfFont font16;  // 8 x 16 cells: text screen and title
};

#ifdef __EMSCRIPTEN__
// The web build embeds the same fonts, decompressed when it is built.
inline constexpr const char* FONT8_PATH = "/fonts/Uni2-VGA8.psf";
inline constexpr const char* FONT16_PATH = "/fonts/default8x16.psf";
#else
inline constexpr const char* FONT8_PATH = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
inline constexpr const char* FONT16_PATH = "/usr/share/consolefonts/default8x16.psf.gz";
#endif

// Loads the standard fonts; throws FontError (with the package to install) when one is missing.
PcFonts LoadPcFonts();
// The standard fonts loaded once for the whole process, or nothing when they are not installed.
const PcFonts* SharedPcFonts();

}  // namespace miradone
